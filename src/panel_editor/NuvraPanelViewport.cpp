/*
 * Scrolls, zooms and hand-drags a panel's canvas. The pane's scrolling view owns a magnifier,
 * which owns the canvas. A zoom runs from the wheel to the pane and on to the magnifier, where the
 * scaled canvas reports new bounds and so resizes the magnifier; the view is scrolled after that,
 * to keep the point under the mouse in place. While the space bar is down, an overlay covers the
 * view and turns drags into scrolling.
 */
#include "panel_editor/NuvraPanelViewport.h"

#include "components/NuvraDrawingHelpers.h"
#include "ids/NuvraIdentifiers.h"
#include "panel_editor/NuvraPanelEditor.h"

// --- Magnifier ---

NuvraMagnifierComponent::NuvraMagnifierComponent(std::unique_ptr<NuvraPanelCanvas> canvasToOwn)
    : canvas(std::move(canvasToOwn))
{
    addAndMakeVisible(*canvas);
    // Adding a child reports no change of bounds, so a canvas that already has a size is measured
    // here.
    childBoundsChanged(canvas.get());
}

void NuvraMagnifierComponent::setScaleFactor(double factor)
{
    scaleFactor = factor;
    canvas->setTransform(juce::AffineTransform::scale((float) factor));
}

void NuvraMagnifierComponent::childBoundsChanged(juce::Component* child)
{
    const auto zoomed = child->getBoundsInParent();
    // The right and bottom edges include the canvas's offset: at x 10 and 400 wide, a factor of 2
    // gives a width of 820.
    setSize(zoomed.getRight(), zoomed.getBottom());
}

// --- Scrolling view ---

NuvraViewportImpl::NuvraViewportImpl(NuvraPanelViewport& panelViewport) : owner(panelViewport)
{
    setName({});
    setWantsKeyboardFocus(true);
}

void NuvraViewportImpl::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (!event.mods.isCtrlDown() && !event.mods.isAltDown())
    {
        juce::Viewport::mouseWheelMove(event, wheel);
        return;
    }

    // A purely sideways movement zooms out.
    const auto position = event.getEventRelativeTo(this).getPosition();
    // The two steps do not undo each other: 1.0 goes up to 1.1 and back down to 0.99.
    owner.setZoom(owner.getZoom() * (wheel.deltaY > 0 ? 1.1 : 0.9), position.x, position.y);
}

// --- Hand dragging ---

NuvraDraggerOverlayComp::NuvraDraggerOverlayComp(juce::Viewport& viewToScroll) : viewport(viewToScroll)
{
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    setAlwaysOnTop(true);
}

void NuvraDraggerOverlayComp::mouseDown(const juce::MouseEvent&)
{
    startPosition = viewport.getViewPosition();
}

void NuvraDraggerOverlayComp::mouseDrag(const juce::MouseEvent& event)
{
    // The viewport keeps the position inside the content.
    viewport.setViewPosition(startPosition - event.getOffsetFromDragStart());
}

// --- The pane ---

NuvraPanelViewport::NuvraPanelViewport(NuvraPanelEditor& editor, bool showScrollBars) : owner(editor)
{
    auto ownedMagnifier = std::make_unique<NuvraMagnifierComponent>(std::make_unique<NuvraPanelCanvas>(editor));
    magnifier = ownedMagnifier.get();

    viewport = std::make_unique<NuvraViewportImpl>(*this);
    addAndMakeVisible(*viewport);
    viewport->setViewedComponent(ownedMagnifier.release(), true);
    viewport->setScrollBarsShown(showScrollBars, showScrollBars);

    // This calls resized(), which needs the viewport to exist.
    setSize(512, 512);
}

NuvraPanelViewport::~NuvraPanelViewport()
{
    // The overlays refer to the viewport, so they go first; the viewport then deletes the
    // magnifier, and the canvas with it.
    removeOverlays();
    viewport.reset();
    magnifier = nullptr;
}

void NuvraPanelViewport::setZoom(double factor, int x, int y)
{
    if (factor < minZoom || factor > maxZoom || magnifier == nullptr)
        return;

    auto& canvas = magnifier->getCanvas();
    // Taken before the scale changes. With view and canvas at the origin, zooming from 1 to 2 at
    // (100, 50) finds (100, 50) here and (200, 100) on the magnifier afterwards, so the view
    // scrolls to (100, 50).
    const auto underPoint = canvas.getLocalPoint(viewport.get(), juce::Point<float>((float) x, (float) y));

    zoom = factor;
    magnifier->setScaleFactor(factor);

    const auto moved = magnifier->getLocalPoint(&canvas, underPoint);
    viewport->setViewPosition(juce::roundToInt(moved.x) - x, juce::roundToInt(moved.y) - y);
}

void NuvraPanelViewport::paint(juce::Graphics& g)
{
    g.fillAll(colourFromText(owner.getProperty(Ids::uiPanelViewPortBackgroundColour)));
}

void NuvraPanelViewport::resized()
{
    viewport->setBounds(getLocalBounds());

    for (auto* child : getChildren())
        if (dynamic_cast<NuvraDraggerOverlayComp*>(child) != nullptr)
            child->setBounds(getLocalBounds());
}

bool NuvraPanelViewport::keyStateChanged(bool)
{
    // The callback comes for other keys too, so the space bar is asked for directly.
    const bool spaceDown = juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::spaceKey);

    if (spaceDown && !dragging)
    {
        dragging = true;
        auto* overlay = new NuvraDraggerOverlayComp(*viewport);
        addAndMakeVisible(overlay);
        overlay->setBounds(getLocalBounds());
    }
    else if (!spaceDown && dragging)
    {
        dragging = false;
        removeOverlays();
    }

    return false;
}

void NuvraPanelViewport::removeOverlays()
{
    // Backwards, because each delete takes a child out of the list and shifts those after it.
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* overlay = dynamic_cast<NuvraDraggerOverlayComp*>(getChildComponent(i)))
            delete overlay;
}
