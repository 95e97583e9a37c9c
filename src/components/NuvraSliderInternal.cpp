#include "components/NuvraSliderInternal.h"

#include "components/NuvraComponent.h"

NuvraSliderInternal::NuvraSliderInternal(NuvraComponent& sliderOwner, SliderStyle style)
    : juce::Slider(style, NoTextBox), owner(sliderOwner)
{
    setName(owner.getName());
}

void NuvraSliderInternal::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (!isEnabled())
        return;

    // One fixed step per notch whatever the wheel's speed; the event stops here so the panel does not scroll.
    const double step = owner.getProperty(Ids::uiSliderMouseWheelInterval);
    const double newValue = wheel.deltaY < 0.0f ? getValue() - step : getValue() + step;
    setValue(snapValue(newValue, absoluteDrag), juce::sendNotificationAsync);
}

juce::String NuvraSliderInternal::getTextFromValue(double value)
{
    return owner.getTextForValue(value);
}

void NuvraSliderInternal::lookAndFeelChanged()
{
    if (dismantling)
        return;

    if (owner.isRestoring())
    {
        partsOutOfDate = true;
        return;
    }

    partsOutOfDate = false;
    juce::Slider::lookAndFeelChanged();
    lookOfParts = &getLookAndFeel();
    coloursOfParts = getProperties();
}

bool NuvraSliderInternal::partsMatchLookAndColours() const
{
    return !partsOutOfDate && lookOfParts == &getLookAndFeel() && coloursOfParts == getProperties();
}

void NuvraSliderInternal::colourChanged()
{
    // The framework's own reaction to a colour is to make the parts anew as well. A change of look tells of one
    // right after the look itself, when the parts were just made from the same colours.
    if (!partsMatchLookAndColours())
        lookAndFeelChanged();
}

void NuvraSliderInternal::resized()
{
    if (!partsOutOfDate)
        juce::Slider::resized();
    else if (!owner.isRestoring())
        lookAndFeelChanged(); // lays the new parts out
}

void NuvraSliderInternal::remakeOutOfDateParts()
{
    if (partsOutOfDate)
        lookAndFeelChanged();
}
