#pragma once

#include "components/NuvraTextDisplay.h"

/** A text in one of the built-in display fonts on a rounded panel it paints itself, green on black by default. It
    never hands its modulator a value, and its editor takes any input. */
class NuvraLCDLabel : public NuvraTextDisplay
{
public:
    explicit NuvraLCDLabel(NuvraModulator& owner);
    ~NuvraLCDLabel() override;

    void paint(juce::Graphics& g) override;
    void setComponentValue(double, bool) override {}

    juce::Label& getLabel() noexcept { return label; }

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void applyFont();

    juce::Label label{"nuvraLabel", "LCD TEST"};
};
