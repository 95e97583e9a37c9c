#pragma once

#include "shared/Juce.h"

class NuvraComponent;

/** The frame over a selected control: dragging its edges resizes the control, with no limits. */
class NuvraComponentResizableBorder : public juce::ResizableBorderComponent
{
public:
    explicit NuvraComponentResizableBorder(NuvraComponent& owner);

    void paint(juce::Graphics& g) override;

private:
    NuvraComponent& owner;
};
