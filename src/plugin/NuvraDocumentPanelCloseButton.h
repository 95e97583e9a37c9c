#pragma once

#include "shared/Juce.h"

/** The cross on a panel's tab. */
class NuvraDocumentPanelCloseButton : public juce::Button
{
public:
    NuvraDocumentPanelCloseButton();

    void resized() override;
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isPressed) override;

private:
    juce::Path strokes[2];
};
