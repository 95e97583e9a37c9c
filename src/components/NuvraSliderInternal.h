#pragma once

#include "shared/Juce.h"

class NuvraComponent;

/** The framework slider inside every slider widget: the wheel steps by the widget's own interval, and every text
    the slider shows (value box, bubble) is the widget's text for the value. */
class NuvraSliderInternal final : public juce::Slider
{
public:
    explicit NuvraSliderInternal(NuvraComponent& owner);

    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    juce::String getTextFromValue(double value) override;

private:
    NuvraComponent& owner;
};
