#pragma once

#include "shared/Juce.h"

#include <new>

class NuvraComponent;

/** The framework slider inside every slider widget: the wheel steps by the widget's own interval, and every text
    the slider shows (value box, bubble) is the widget's text for the value.

    The framework makes the value box and the buttons anew for every change of look, colour or style, and a widget
    sets dozens of those while it is made and restored. Until its widget has restored, the slider only notes that
    they are out of date; remakeOutOfDateParts makes them once, from the final state.
*/
class NuvraSliderInternal final : public juce::Slider
{
public:
    /** Starts without a value box: the widget asks for its text box among its first defaults, and the box is made
        once the widget has restored. */
    NuvraSliderInternal(NuvraComponent& owner, SliderStyle style);

    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    juce::String getTextFromValue(double value) override;

    void lookAndFeelChanged() override;
    void colourChanged() override;
    /** Parts that are out of date may not match the style (no buttons for IncDecButtons yet): they are laid out once
        made. */
    void resized() override;

    /** Makes the value box and buttons anew if a change was held back while the widget restored. */
    void remakeOutOfDateParts();

    bool hasOutOfDateParts() const noexcept { return partsOutOfDate; }

    NuvraComponent& getOwner() const noexcept { return owner; }

    /** For the widget's destructor: the looks it drops on the way out make nothing anew. */
    void stopRemakingParts() noexcept { dismantling = true; }

private:
    /** What the parts were last made from: the look and the slider's own colours. */
    bool partsMatchLookAndColours() const;

    /** A copy of the slider's own properties (its colours), compared as two NamedValueSets compare. A slider has a
        dozen at most, kept here: a copy of the set would take a block of the heap for every box made. */
    class PropertiesCopy
    {
    public:
        PropertiesCopy() = default;
        ~PropertiesCopy() { clear(); }
        PropertiesCopy(const PropertiesCopy&) = delete;
        PropertiesCopy& operator=(const PropertiesCopy&) = delete;

        void takeFrom(const juce::NamedValueSet& properties);
        bool isEqualTo(const juce::NamedValueSet& properties) const;

    private:
        using Entry = juce::NamedValueSet::NamedValue;
        static constexpr int numInPlace = 12;

        void clear() noexcept;
        const Entry& entry(int index) const noexcept
        {
            return std::launder(reinterpret_cast<const Entry*>(storage))[index];
        }

        alignas(Entry) unsigned char storage[numInPlace * sizeof(Entry)];
        int numKept = 0;
        bool inOverflow = false;
        juce::NamedValueSet overflow; // when there are more than fit in place
    };

    NuvraComponent& owner;
    bool partsOutOfDate = false, dismantling = false;
    const juce::LookAndFeel* lookOfParts = nullptr;
    PropertiesCopy coloursOfParts;
};
