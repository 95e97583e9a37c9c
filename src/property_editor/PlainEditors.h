#pragma once

#include "property_editor/NuvraPropertyChild.h"

#include <functional>

/** A number. What the user writes stays within the range, and text that is no number, a number outside the range
    or one that the row's rule refuses leaves the value as it was and says why. A stored value outside the range is
    shown as it is.
*/
class NuvraSliderPropertyComponent : public NuvraPropertyChild
{
public:
    struct Rules
    {
        /** The row's name, for the messages. */
        juce::String name;

        /** The range a value may take now; the one given to the constructor when empty. */
        std::function<juce::Range<double>()> range;

        /** Why a value in the range may not be written; empty when it may. */
        std::function<juce::String(double)> refusal;
    };

    NuvraSliderPropertyComponent(const juce::Value& value, double minimum, double maximum, double interval,
                                 Rules rules = {});

    void refresh() override;

    /** Whole numbers without a fraction. */
    static juce::String numberText(double number);

private:
    struct NumberSlider : juce::Slider
    {
        std::function<double(const juce::String&)> fromText;
        double getValueFromText(const juce::String& text) override { return fromText(text); }
    };

    juce::Range<double> allowedRange() const;
    double valueFromText(const juce::String& text);
    void sliderMoved();
    void showRange();
    double sliderInterval(juce::Range<double> range) const;
    void refuse(const juce::String& reason);

    const juce::Range<double> definedRange;
    const double interval;
    const Rules rules;
    NumberSlider slider;
};

/** Stores the chosen text or, when numeric, the choice value at the same position. Items keep the position of their
    text as their id, also where an empty text leaves no item, so both ways go by id.
*/
class NuvraChoicePropertyComponent : public NuvraPropertyChild
{
public:
    NuvraChoicePropertyComponent(const juce::Value& value, const juce::StringArray& choiceTexts,
                                 const juce::StringArray& choiceValues, bool numeric);

    void refresh() override;

private:
    void storeChoice();

    juce::Array<juce::var> choiceValues;
    const bool numeric;
    juce::ComboBox comboBox;
};

/** Writes true when clicked; the owner of the property acts on it. */
class NuvraButtonPropertyComponent : public NuvraPropertyChild
{
public:
    NuvraButtonPropertyComponent(const juce::Value& value, const juce::String& buttonText);

    void refresh() override {}

private:
    juce::TextButton button;
};

class NuvraBooleanPropertyComponent : public NuvraPropertyChild
{
public:
    /** The labels are "text when on/text when off", or one text for both. */
    NuvraBooleanPropertyComponent(const juce::Value& value, const juce::String& labels);

    void refresh() override;
    void paint(juce::Graphics& g) override;

private:
    const juce::String onText, offText;
    juce::ToggleButton toggle;
};
