#pragma once

#include "property_editor/NuvraPropertyChild.h"

class NuvraSliderPropertyComponent : public NuvraPropertyChild
{
public:
    NuvraSliderPropertyComponent(const juce::Value& value, double minimum, double maximum, double interval);

    void refresh() override;

private:
    juce::Slider slider;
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
