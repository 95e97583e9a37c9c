/*
 * Keeps the value of a control that has no widget and derives the modulator's range from the
 * control's type. The constructor and later changes to range properties both lead to updateRange,
 * which either writes a minimum and maximum to the modulator or hands a value map to the processor
 * and copies the result. setComponentValue stores a new value and, when asked, passes it on as a
 * whole number.
 */
#include "components/NuvraPlainControl.h"

#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"

namespace
{
bool affectsRange(const juce::Identifier& property)
{
    return property == Ids::uiSliderMin || property == Ids::uiSliderMax || property == Ids::uiButtonTrueValue ||
           property == Ids::uiButtonFalseValue || property.toString().endsWith("Content");
}
} // namespace

NuvraPlainControl::NuvraPlainControl(NuvraModulator& modulator, const juce::Identifier& controlType)
    : NuvraComponent(modulator), type(controlType)
{
    updateRange();
}

void NuvraPlainControl::setComponentValue(double newValue, bool sendChangeMessage)
{
    // Switching on goes to the panel's radio group check before the value is stored; switching off
    // does not involve the group.
    if (isToggleButton() && newValue != 0.0)
        owner.getOwnerPanel().checkRadioGroup(this, true);

    value = newValue;

    if (sendChangeMessage)
        owner.getProcessor().setValue({truncateTo<int>(newValue), changedByGUI}, isToggleButton());
}

double NuvraPlainControl::getComponentMaxValue()
{
    return getMaximum();
}

juce::String NuvraPlainControl::getComponentText()
{
    if (type == Ids::uiLabel || type == Ids::uiLCDLabel)
        return getProperty(Ids::uiLabelText);
    if (type == Ids::uiSlider || type == Ids::uiImageSlider)
        return juce::String(value);

    return valueMap.getTextForIndex(truncateTo<int>(value));
}

bool NuvraPlainControl::isToggleButton()
{
    if (type == Ids::uiButton)
        return componentTree.getProperty(Ids::uiButtonIsToggle, true);
    // An image button counts as a toggle in mode 0 with exactly two map entries, so a change of
    // its content can change the answer.
    if (type == Ids::uiImageButton)
        return (int) getProperty(Ids::uiImageButtonMode) == 0 && valueMap.getMap().size() == 2;

    return type == Ids::uiToggleButton;
}

void NuvraPlainControl::setToggleState(bool shouldBeOn, bool sendChangeMessage)
{
    if (!isToggleButton() || shouldBeOn == getToggleState())
        return;

    // The silent branch stores the value directly and so passes by the radio group check in
    // setComponentValue.
    if (sendChangeMessage)
        setComponentValue(shouldBeOn ? 1.0 : 0.0, true);
    else
        value = shouldBeOn ? 1.0 : 0.0;
}

void NuvraPlainControl::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree == componentTree && affectsRange(property))
        updateRange();
    else
        NuvraComponent::valueTreePropertyChanged(tree, property);
}

void NuvraPlainControl::updateRange()
{
    // Empty content leaves the present map in place.
    if (type == Ids::uiSlider || type == Ids::uiImageSlider)
        updateSliderRange();
    else if (const auto content = getContent(); content.isNotEmpty())
        valueMap.copyFrom(owner.getProcessor().setValueMap(content));
}

void NuvraPlainControl::updateSliderRange()
{
    const double minimum = componentTree.getProperty(Ids::uiSliderMin, 0);
    const double maximum = componentTree.getProperty(Ids::uiSliderMax, 127);

    // A maximum below the minimum is raised to it: minimum 10 and maximum 5 give 10 for both.
    owner.setProperty(Ids::modulatorMax, std::max(minimum, maximum));
    owner.setProperty(Ids::modulatorMin, minimum);
}

/** The text of the type's value map; empty for a type without one. */
juce::String NuvraPlainControl::getContent() const
{
    const auto read = [this](const juce::Identifier& property, const char* fallback = "")
    { return componentTree.getProperty(property, fallback).toString(); };

    if (type == Ids::uiFixedSlider || type == Ids::uiFixedImageSlider)
        return read(Ids::uiFixedSliderContent);
    if (type == Ids::uiCombo)
        return read(Ids::uiComboContent);
    if (type == Ids::uiListBox)
        return read(Ids::uiListBoxContent);
    if (type == Ids::uiButton || type == Ids::uiHyperlink)
        return read(Ids::uiButtonContent, "False\nTrue");
    if (type == Ids::uiImageButton)
        return read(Ids::uiImageButtonContent, "False\nTrue");
    // The off line comes first and the on line second, in step with the 0 and 1 that
    // setToggleState stores; with the fallbacks the text is =0 and =1 on two lines.
    if (type == Ids::uiToggleButton)
        return "=" + read(Ids::uiButtonFalseValue, "0") + "\n=" + read(Ids::uiButtonTrueValue, "1");

    return {};
}
