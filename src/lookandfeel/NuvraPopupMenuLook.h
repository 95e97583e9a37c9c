#pragma once

#include "shared/Juce.h"

/** The look of the panel canvas's menus: the older tick, a framed background and items measured in a fixed font. */
class NuvraPopupMenuLook : public juce::LookAndFeel_V4
{
public:
    juce::Path getTickShape(float height) override;
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                   int& idealWidth, int& idealHeight) override;
};
