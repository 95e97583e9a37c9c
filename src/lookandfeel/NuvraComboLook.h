#pragma once

#include "shared/Juce.h"

class NuvraComponent;

/** Draws a combo box widget's inner combo and its pop-up from the widget's properties, read afresh at every call,
    so that a property change shows at the next repaint. */
class NuvraComboLF : public juce::LookAndFeel_V4
{
public:
    explicit NuvraComboLF(NuvraComponent& owner);

    juce::Font getComboBoxFont(juce::ComboBox&) override;
    juce::Font getPopupMenuFont() override;
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;
    void drawComboBoxTextWhenNothingSelected(juce::Graphics& g, juce::ComboBox& box, juce::Label& label) override;
    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;

    /** The button's colour: more saturated with the keyboard focus, less without, and pushed 20 % towards black or
        white while pressed. */
    static juce::Colour comboButtonBaseColour(juce::Colour buttonColour, bool hasKeyboardFocus, bool isMouseOverButton,
                                              bool isButtonDown);

private:
    juce::Colour colour(const juce::Identifier& property) const;
    juce::Font font(const juce::Identifier& property) const;

    NuvraComponent& owner;
};
