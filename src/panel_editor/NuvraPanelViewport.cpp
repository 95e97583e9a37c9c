#include "panel_editor/NuvraPanelViewport.h"

#include "ids/NuvraIdentifiers.h"
#include "panel_editor/NuvraPanelEditor.h"

NuvraPanelViewport::NuvraPanelViewport(NuvraPanelEditor& editor, bool showScrollBars) : owner(editor), canvas(editor)
{
    magnifier.addAndMakeVisible(canvas);
    magnifier.childBoundsChanged(&canvas);

    scroller.setViewedComponent(&magnifier, false);
    scroller.setScrollBarsShown(showScrollBars, showScrollBars);
    addAndMakeVisible(scroller);
}

void NuvraPanelViewport::setZoom(double factor)
{
    if (factor >= minZoom && factor <= maxZoom)
        canvas.setTransform(juce::AffineTransform::scale((float) factor));
}

void NuvraPanelViewport::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour::fromString(owner.getProperty(Ids::uiPanelViewPortBackgroundColour).toString()));
}

void NuvraPanelViewport::resized()
{
    scroller.setBounds(getLocalBounds());
}

void NuvraPanelViewport::Magnifier::childBoundsChanged(juce::Component* child)
{
    const auto zoomed = child->getBoundsInParent();
    setSize(zoomed.getRight(), zoomed.getBottom());
}
