#include "panel_editor/NuvraComponentResizableBorder.h"

#include "components/NuvraComponent.h"

NuvraComponentResizableBorder::NuvraComponentResizableBorder(NuvraComponent& component)
    : juce::ResizableBorderComponent(&component, nullptr), owner(component)
{
}

void NuvraComponentResizableBorder::paint(juce::Graphics& g)
{
    if (owner.isRestoring())
        return;

    // Only the edges, so that the control stays visible inside.
    const auto inside = getBorderThickness().subtractedFrom(getLocalBounds());
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.drawRect(getLocalBounds(), 1);
    g.drawRect(inside.expanded(1), 1);
    g.excludeClipRegion(inside);
    g.setColour(juce::Colour(0x5542a2c8));
    g.fillRect(getLocalBounds().reduced(1));
}
