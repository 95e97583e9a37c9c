#pragma once

#include "shared/Juce.h"

#include <type_traits>

/** Draws an alert box as the framework's looks do, but with its icon inside the column that the box's layout keeps
    free for it. The framework draws a larger icon that reaches past that column, under the title and the text. A
    frame with rounded corners and an outline is the V4 look's; the older looks fill the box. */
void drawAlertBoxWithIconBeside(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                juce::TextLayout& textLayout, bool roundedFrame, int buttonHeight);

/** The icon of an alert box of that kind, as the framework's V4 look or its older ones colour it. */
void drawAlertIcon(juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<float> area, bool v4);

/** A framework look whose alert boxes keep their icon beside the text. */
template <typename Base>
class NuvraAlertLook : public Base
{
public:
    using Base::Base;

    void drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                      juce::TextLayout& textLayout) override
    {
        drawAlertBoxWithIconBeside(g, alert, textArea, textLayout, std::is_base_of_v<juce::LookAndFeel_V4, Base>,
                                   this->getAlertWindowButtonHeight());
    }
};
