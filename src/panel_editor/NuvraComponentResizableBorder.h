#pragma once

#include "components/NuvraListenerOnFirstMouse.h"

class NuvraComponent;

/** The frame over a selected control: dragging its edges resizes the control, with no limits. It has a look of its
    own, so that a panel's look cannot hide the frame; every frame shares the one look. The control hears the frame's
    mouse events, from the first one on. */
class NuvraComponentResizableBorder : public NuvraListenerOnFirstMouse<juce::ResizableBorderComponent>
{
public:
    explicit NuvraComponentResizableBorder(NuvraComponent& owner);
    ~NuvraComponentResizableBorder() override;

    void paint(juce::Graphics& g) override;

    /** Translucent orange edges with a line just outside the inner edge, so that the control stays visible. */
    struct FrameLook : juce::LookAndFeel_V2
    {
        void drawResizableFrame(juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border) override;
    };

private:
    NuvraComponent& owner;
    juce::SharedResourcePointer<FrameLook> frameLook;
};
