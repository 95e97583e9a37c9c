#pragma once

#include "shared/Juce.h"

class NuvraComponent;

/** The look of a tabs control's tabbed component. Each tab is drawn as a shape that is filled and outlined, then
    its text, so that the control's tab fonts and outline widths show: the current tab takes uiTabsFrontTabFont and
    uiTabsFrontTabOutline, the others uiTabsTabFont and uiTabsTabOutline, read from the owner at every paint. One
    look per control, which owns it. */
class NuvraTabsLF final : public juce::LookAndFeel_V4
{
public:
    explicit NuvraTabsLF(NuvraComponent& owner);

    void drawTabButton(juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;
    void drawTabButtonText(juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;
    void fillTabButtonShape(juce::TabBarButton& button, juce::Graphics& g, const juce::Path& path, bool isMouseOver,
                            bool isMouseDown) override;

    /** The transform that places the laid-out text of a tab whose text area is given, for the bar's orientation. */
    static juce::AffineTransform textTransform(juce::Rectangle<float> area, juce::TabbedButtonBar::Orientation o);

    /** How many lines a tab's text may take for a text area of that depth. */
    static int maximumLines(float depth) { return juce::jmax(1, (int) (depth / 12.0f)); }

private:
    NuvraComponent& owner;
};
