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

/** Stores the chosen text or, when numeric, the choice value at the same position. */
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
