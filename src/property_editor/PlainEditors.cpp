#include "property_editor/PlainEditors.h"

NuvraSliderPropertyComponent::NuvraSliderPropertyComponent(const juce::Value& boundValue, double minimum,
                                                           double maximum, double interval)
    : NuvraPropertyChild(boundValue)
{
    slider.setSliderStyle(juce::Slider::LinearBar);
    slider.setRange(minimum, maximum, interval);

    // Or scrolling through the rows would change every number that passes under the mouse.
    slider.setScrollWheelEnabled(false);
    slider.onValueChange = [this] { value = slider.getValue(); };
    addAndMakeVisible(slider);
}

void NuvraSliderPropertyComponent::refresh()
{
    slider.setValue(value.getValue(), juce::dontSendNotification);
}

NuvraChoicePropertyComponent::NuvraChoicePropertyComponent(const juce::Value& boundValue,
                                                           const juce::StringArray& texts,
                                                           const juce::StringArray& values, bool isNumeric)
    : NuvraPropertyChild(boundValue), numeric(isNumeric)
{
    for (int i = 0; i < texts.size(); ++i)
    {
        choiceValues.add(values.isEmpty() ? juce::var(i) : juce::var(values[i]));

        if (texts[i].isNotEmpty())
            comboBox.addItem(texts[i], i + 1);
    }

    comboBox.setJustificationType(juce::Justification::centredLeft);
    comboBox.setTextWhenNothingSelected(texts[0]);
    comboBox.setTextWhenNoChoicesAvailable("(no choices)");
    comboBox.onChange = [this] { storeChoice(); };
    addAndMakeVisible(comboBox);
}

void NuvraChoicePropertyComponent::refresh()
{
    if (numeric)
        comboBox.setSelectedId(choiceValues.indexOf(value.getValue()) + 1, juce::dontSendNotification);
    else
        comboBox.setText(value.toString(), juce::dontSendNotification);
}

void NuvraChoicePropertyComponent::storeChoice()
{
    if (!numeric)
        value = comboBox.getText();
    else if (comboBox.getSelectedId() != 0)
        value = choiceValues[comboBox.getSelectedId() - 1];
}

NuvraButtonPropertyComponent::NuvraButtonPropertyComponent(const juce::Value& boundValue, const juce::String& text)
    : NuvraPropertyChild(boundValue), button(text)
{
    button.onClick = [this] { value = true; };
    addAndMakeVisible(button);
}

NuvraBooleanPropertyComponent::NuvraBooleanPropertyComponent(const juce::Value& boundValue, const juce::String& labels)
    : NuvraPropertyChild(boundValue), onText(labels.upToFirstOccurrenceOf("/", false, false)),
      offText(labels.containsChar('/') ? labels.fromFirstOccurrenceOf("/", false, false) : labels)
{
    toggle.onClick = [this] { value = toggle.getToggleState(); };
    addAndMakeVisible(toggle);
}

void NuvraBooleanPropertyComponent::refresh()
{
    const bool on = value.getValue();
    toggle.setToggleState(on, juce::dontSendNotification);
    toggle.setButtonText(on ? onText : offText);
}

void NuvraBooleanPropertyComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::ComboBox::backgroundColourId));
    g.setColour(findColour(juce::ComboBox::outlineColourId));
    g.drawRect(getLocalBounds());
}
