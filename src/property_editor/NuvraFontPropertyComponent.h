#pragma once

#include "property_editor/NuvraPropertyChild.h"

#include <memory>

class NuvraFontManager;

/** A font on one row: typeface, bold, italic, underline, and knobs for size, horizontal scale and extra kerning. Every
    change writes the whole font in the font manager's text form. It is its own sliders' look.
*/
class NuvraFontPropertyComponent : public NuvraPropertyChild, public juce::LookAndFeel_V2
{
public:
    NuvraFontPropertyComponent(const juce::Value& value, NuvraFontManager& fontManager);
    ~NuvraFontPropertyComponent() override;

    void refresh() override;
    void resized() override;

    /** The font the controls describe. */
    juce::Font getFontFromControls() const;

    juce::Label* createSliderTextBox(juce::Slider&) override;

    /** The text box of the knobs. It leaves the wheel to its slider. */
    class SliderLabelComp : public juce::Label
    {
    public:
        void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    };

private:
    void store();

    NuvraFontManager& fontManager;
    juce::ComboBox typeface;
    std::unique_ptr<juce::DrawableButton> bold, italic, underline;
    juce::Slider size, horizontalScale, kerning;
};
