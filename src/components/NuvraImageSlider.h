#pragma once

#include "components/NuvraSlider.h"
#include "midi/NuvraModulatorExpression.h"

/** A knob or slider drawn as the frame of a film strip resource that matches its value; mouse, keys and wheel are
    the inner slider's. Without a strip it shows only its value box. */
class NuvraImageSlider final : public NuvraSlider
{
public:
    explicit NuvraImageSlider(NuvraModulator& owner);

    double getComponentValue() override { return truncateTo<int>(innerSlider->getValue()); }
    double getComponentMaxValue() override { return truncateTo<int>(innerSlider->getMaximum()); }
    juce::String getComponentText() override { return juce::String((int) getComponentValue()); }
};
