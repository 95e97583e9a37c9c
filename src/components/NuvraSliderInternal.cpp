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
    coloursOfParts.takeFrom(getProperties());
}

bool NuvraSliderInternal::partsMatchLookAndColours() const
{
    return !partsOutOfDate && lookOfParts == &getLookAndFeel() && coloursOfParts.isEqualTo(getProperties());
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

void NuvraSliderInternal::PropertiesCopy::clear() noexcept
{
    for (int i = numKept; --i >= 0;)
        std::launder(reinterpret_cast<Entry*>(storage))[i].~Entry();

    numKept = 0;
    inOverflow = false;
    overflow.clear();
}

void NuvraSliderInternal::PropertiesCopy::takeFrom(const juce::NamedValueSet& properties)
{
    clear();

    if (properties.size() > numInPlace)
    {
        overflow = properties;
        inOverflow = true;
        return;
    }

    for (const auto& property : properties)
    {
        new (storage + (size_t) numKept * sizeof(Entry)) Entry(property);
        ++numKept;
    }
}

bool NuvraSliderInternal::PropertiesCopy::isEqualTo(const juce::NamedValueSet& properties) const
{
    if (inOverflow)
        return overflow == properties;

    if (properties.size() != numKept)
        return false;

    // As NamedValueSet compares: in order while the names match, then each remaining one by name.
    for (int i = 0; i < numKept; ++i)
    {
        const auto& kept = entry(i);
        if (kept.name == properties.getName(i))
        {
            if (kept.value != properties.getValueAt(i))
                return false;
            continue;
        }

        for (int j = i; j < numKept; ++j)
        {
            const auto* current = properties.getVarPointer(entry(j).name);
            if (current == nullptr || !(entry(j).value == *current))
                return false;
        }
        return true;
    }

    return true;
}
