/*
 * Draws the frame through a look of the frame's own: the constructor sets it, paint asks the
 * look-and-feel to draw, and the destructor lets go of it.
 */
#include "panel_editor/NuvraComponentResizableBorder.h"

#include "components/NuvraComponent.h"

NuvraComponentResizableBorder::NuvraComponentResizableBorder(NuvraComponent& component)
    : NuvraListenerOnFirstMouse(component, &component, nullptr), owner(component)
{
    setLookAndFeel(&frameLook.get());
}

NuvraComponentResizableBorder::~NuvraComponentResizableBorder()
{
    // Members go before the base class, so the component must drop its pointer to the shared look
    // here.
    setLookAndFeel(nullptr);
}

void NuvraComponentResizableBorder::paint(juce::Graphics& g)
{
    if (owner.isRestoring())
        return;

    getLookAndFeel().drawResizableFrame(g, getWidth(), getHeight(), getBorderThickness());
}

void NuvraComponentResizableBorder::FrameLook::drawResizableFrame(juce::Graphics& g, int w, int h,
                                                                  const juce::BorderSize<int>& border)
{
    const int top = border.getTop(), left = border.getLeft(), bottom = border.getBottom(), right = border.getRight();

    g.setColour(juce::Colour(0xffffa500).withAlpha(0.4f));
    g.fillRect(0, 0, w, top);
    g.fillRect(0, 0, left, h);
    g.fillRect(0, h - bottom, w, bottom);
    g.fillRect(w - right, 0, right, h);
    // At a width of 100 with edges of 5, the line runs from x 4 to 95, 92 pixels wide.
    g.drawRect(left - 1, top - 1, w - left - right + 2, h - top - bottom + 2, 1);
}
