/*
 * Turns the position of a draggable point into the values of two other modulators, and their
 * values back into a position. The point's place is the only record of the pad's state: a press or
 * drag moves the point, its moved() calls pointMoved(), and that works out both values from the
 * point's centre and the cached usable area and sends them on. updateDestinations() goes the other
 * way after a restore or a change of destination. The right button opens a menu that writes the
 * flip and destination properties, and the tree listener then puts them into effect.
 */
#include "components/NuvraXYSurface.h"

#include "components/NuvraDrawingHelpers.h"
#include "lookandfeel/NuvraDefaultLooks.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResource.h"
#include "panel/NuvraPanelResourceManager.h"
#include "plugin/NuvraFontManager.h"

namespace
{
// The ids start at 1 because a popup menu gives 0 when it is dismissed. From firstDestinationItem
// on they are computed: a run for the X axis, then an equally long one for Y.
enum MenuItem
{
    flipXItem = 1,
    flipYItem = 2,
    firstDestinationItem = 3
};

// The one layout value that repeats the image; paint() hands other values to RectanglePlacement as
// its flags.
constexpr int tileLayout = 8192;

/** The grid cell: its top and left edges in the colour. */
juce::Image gridTile(int grain, juce::Colour colour)
{
    juce::Image tile(juce::Image::ARGB, grain, grain, true);

    // At 1 or 2 pixels the lines would leave next to nothing between them, so the tile stays
    // transparent and no grid shows.
    if (grain > 2)
    {
        juce::Graphics g(tile);
        g.setColour(colour);
        g.drawRect(0, 0, grain + 1, grain + 1, 1);
    }

    return tile;
}
} // namespace

// --- The point ---

void NuvraXYModulator::mouseEnter(const juce::MouseEvent&)
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void NuvraXYModulator::mouseDown(const juce::MouseEvent& event)
{
    // A right press is left to the surface, which hears it as the point's mouse listener and opens
    // the menu.
    if (!event.mods.isRightButtonDown())
        dragger.startDraggingComponent(this, event);
}

void NuvraXYModulator::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;

    // The pointer is tested in the surface's coordinates, since the event's own are relative to
    // the point, which moves along. Once the pointer reaches an edge or leaves, the point stays
    // where it was until the pointer is back inside.
    const auto onSurface = event.getEventRelativeTo(&surface).getPosition();
    if (onSurface.x <= 0 || onSurface.y <= 0 || onSurface.x >= surface.getWidth() || onSurface.y >= surface.getHeight())
        return;

    dragger.dragComponent(this, event, nullptr);
    // A drag event that leaves the point in place causes no moved(), so this call makes sure that
    // the values go out for it too.
    surface.pointMoved();
}

void NuvraXYModulator::paint(juce::Graphics& g)
{
    const auto& tree = surface.getObjectTree();
    const float thickness = (float) (double) tree[Ids::uiXYSurfaceModulatorOutlineThickness];
    // A stroke lies half on each side of its path, so the ellipse is drawn in by half the
    // thickness. For a 16 pixel point with an outline of 1 it runs from 0.5 to 15.5, and the
    // stroke just fits into the component.
    const float h = thickness * 0.5f;
    const juce::Rectangle<float> ellipse(h, h, (float) getWidth() - 2.0f * h, (float) getHeight() - 2.0f * h);

    gradientFromProperties(g, getBounds(), tree, Ids::uiXYSurfaceModulatorBgGradientType,
                           Ids::uiXYSurfaceModulatorBgColour1, Ids::uiXYSurfaceModulatorBgColour2);
    g.fillEllipse(ellipse);

    gradientFromProperties(g, getBounds(), tree, Ids::uiXYSurfaceModulatorOutlineGradientType,
                           Ids::uiXYSurfaceModulatorOutlineColour1, Ids::uiXYSurfaceModulatorOutlineColour2);
    g.drawEllipse(ellipse, thickness);
}

// JUCE calls this for a change of position whoever made it: a drag, a press on the surface or
// updateDestinations(). All of them therefore reach the destinations by the same way.
void NuvraXYModulator::moved()
{
    surface.pointMoved();
}

// --- The surface ---

NuvraXYSurface::NuvraXYSurface(NuvraModulator& modulator) : NuvraComponent(modulator), point(*this)
{
    // The surface listens to the point's mouse events as well, so its own mouseDown() and
    // mouseDrag() run for both components and have to look at eventComponent.
    addAndMakeVisible(point);
    point.setAlwaysOnTop(true);
    point.addMouseListener(this, true);

    const juce::NamedValueSet::NamedValue defaults[] = {
        {Ids::uiXYSurfaceBgGradientType, "Radial"},
        {Ids::uiXYSurfaceBackgroundColour1, "0xff222222"},
        {Ids::uiXYSurfaceBackgroundColour2, "0xff000000"},
        {Ids::uiXYSurfaceOutlineGradientType, "0xff909090"},
        {Ids::uiXYSurfaceOutlineColour1, "0xff909090"},
        {Ids::uiXYSurfaceOutlineColour2, "0xff909090"},
        {Ids::uiXYSurfaceOutlineThickness, 1},
        {Ids::uiXYSurfaceCornerSize, 5},
        {Ids::uiXYSurfaceBgImageResource, noneChoice},
        {Ids::uiXYSurfaceBgImageLayout, 0},
        {Ids::uiXYSurfaceBgImageAlpha, 255},
        {Ids::uiXYSurfaceXTrackEnabled, true},
        {Ids::uiXYSurfaceXTrackColour, "0xffffffff"},
        {Ids::uiXYSurfaceXTrackThickness, 2},
        {Ids::uiXYSurfaceYTrackColour, "0xffffffff"},
        {Ids::uiXYSurfaceYTrackThickness, 2},
        {Ids::uiXYSurfaceModSectionLocation, true},
        {Ids::uiXYSurfaceModSectionHeight, 16},
        {Ids::uiXYSurfaceInfoLabelVisible, true},
        {Ids::uiXYSurfaceInfoLabelLocation, "bottomRight"},
        {Ids::uiXYSurfaceInfoLabelColour, "0xffffffff"},
        {Ids::uiXYSurfaceInfoLabelFont, getFontManager().fontToString(juce::Font(12.0f))},
        {Ids::uiXYSurfaceMaxX, 127},
        {Ids::uiXYSurfaceDestinationX, noneChoice},
        {Ids::uiXYSurfaceMaxY, 127},
        {Ids::uiXYSurfaceDestinationY, noneChoice},
        {Ids::uiXYSurfaceGradientColour, "0x10ffffff"},
        {Ids::uiXYSurfaceGradientGrain, 8},
        {Ids::uiXYSurfaceModulatorBgGradientType, "None"},
        {Ids::uiXYSurfaceModulatorBgColour1, "0xffff0000"},
        {Ids::uiXYSurfaceModulatorBgColour2, "0xff900000"},
        {Ids::uiXYSurfaceModulatorOutlineGradientType, "None"},
        {Ids::uiXYSurfaceModulatorOutlineColour1, "0xffff0000"},
        {Ids::uiXYSurfaceModulatorOutlineColour2, "0xffff0000"},
        {Ids::uiXYSurfaceModulatorOutlineThickness, 1},
        {Ids::uiXYSurfaceModulatorWidth, 16},
        {Ids::uiXYSurfaceModulatorHeight, 16},
        {Ids::uiXYSuraceXFlip, false},
        {Ids::uiXYSuraceYFlip, false},
        {Ids::uiXYSuraceShowRightClickMenu, true},
        {Ids::uiXYSurfaceDestinationXGroupFilter, ""},
        {Ids::uiXYSurfaceDestinationYGroupFilter, ""},
    };
    // The defaults must be written before setSize(), because that runs resized(), which reads the
    // point's width and height from the properties.
    writeDefaults(defaults);

    setSize(256, 256);
    // This is the top left corner, so the centre starts at 136. No destination is known yet, and
    // the pointMoved() that follows from the move only repaints.
    point.setBounds(128, 128, 16, 16);
}

NuvraXYSurface::~NuvraXYSurface()
{
    // The listeners go first, so that no property change or mouse event arrives while the surface
    // is being taken apart.
    componentTree.removeListener(this);
    point.removeMouseListener(this);
    removeChildComponent(&point);
}

// Scales the point's centre from pixels to 0..max. With a usable width of 256, a maximum of 127
// and the centre at 64, 127 / 256 * 64 = 31.75 rounds to 32, or to 127 - 32 = 95 when flipped. Y
// counts downwards, so without a flip the top gives 0. In an empty area a flipped axis gives the
// maximum.
int NuvraXYSurface::getValueForPosition(bool xAxis) const
{
    const int p = xAxis ? point.getX() + point.getWidth() / 2 : point.getY() + point.getHeight() / 2;
    const int extent = xAxis ? usableArea.getWidth() : usableArea.getHeight();
    const auto max = (float) (double) getProperty(xAxis ? Ids::uiXYSurfaceMaxX : Ids::uiXYSurfaceMaxY);
    const bool flipped = getProperty(xAxis ? Ids::uiXYSuraceXFlip : Ids::uiXYSuraceYFlip);

    // An empty area gives 0 rather than dividing by it.
    const float v = extent > 0 ? std::nearbyint(max / (float) extent * (float) p) : 0.0f;
    return flipped ? (int) (max - v) : (int) v;
}

void NuvraXYSurface::pointMoved()
{
    // The references are weak: a destination that has been deleted, or was never assigned, reads
    // as null and is skipped. Both axes are sent even when only one has changed.
    if (auto* x = destinationX.get())
        x->getProcessor().setValue({getValueForPosition(true), changedByGUI}, false, false);

    if (auto* y = destinationY.get())
        y->getProcessor().setValue({getValueForPosition(false), changedByGUI}, false, false);

    // The track lines and the label are painted by the surface, not by the point, and have to
    // follow it.
    repaint();
}

void NuvraXYSurface::updateDestinations()
{
    // Both references are set before the point moves, because the move calls pointMoved(), which
    // writes to whatever they refer to by then.
    auto& panel = owner.getOwnerPanel();
    destinationX = panel.getModulatorByName(getProperty(Ids::uiXYSurfaceDestinationX).toString());
    destinationY = panel.getModulatorByName(getProperty(Ids::uiXYSurfaceDestinationY).toString());

    // An axis without a destination keeps the point's centre where it is.
    const auto place = [this](NuvraModulator* destination, const juce::Identifier& maxProperty,
                              const juce::Identifier& flipProperty, int extent, int centre)
    {
        if (destination == nullptr)
            return centre;

        // The inverse of getValueForPosition(). With an extent of 256, a maximum of 127 and a
        // value of 100, 256 / 127 * 100 = 201.6 is cut to 201, which reads back as 99.7, rounded
        // to 100. Flipped, the value counts as 27 and lands on 54. A maximum of 0 puts the centre
        // at 0 instead of dividing by it.
        const auto max = (float) (double) getProperty(maxProperty);
        auto v = (float) destination->getModulatorValue();
        if ((bool) getProperty(flipProperty))
            v = max - v;

        return max != 0.0f ? (int) ((float) extent / max * v) : 0;
    };

    // Both centres are worked out before the single move below. Moving one axis at a time would
    // make pointMoved() send the other axis's old position and overwrite that destination's value
    // before it was read.
    const int x = place(destinationX.get(), Ids::uiXYSurfaceMaxX, Ids::uiXYSuraceXFlip, usableArea.getWidth(),
                        point.getX() + point.getWidth() / 2);
    const int y = place(destinationY.get(), Ids::uiXYSurfaceMaxY, Ids::uiXYSuraceYFlip, usableArea.getHeight(),
                        point.getY() + point.getHeight() / 2);

    // Takes off the same integer halves that getValueForPosition() adds, so an odd point size does
    // not shift the centre.
    point.setTopLeftPosition(x - point.getWidth() / 2, y - point.getHeight() / 2);
}

void NuvraXYSurface::ownerRestored()
{
    // Set before the lookup: from now on a changed destination property is looked up at once,
    // whatever isRestoring() says.
    restored = true;
    updateDestinations();
    resized();
}

// Only a resource with the name of the background image matters here. The list may hold null
// entries, which are passed over.
void NuvraXYSurface::reloadResources(const juce::Array<NuvraPanelResource*>& changedResources)
{
    const auto name = getProperty(Ids::uiXYSurfaceBgImageResource).toString();

    for (const auto* resource : changedResources)
        if (resource != nullptr && resource->getName() == name)
            reloadBackgroundImage();
}

void NuvraXYSurface::reloadBackgroundImage()
{
    const auto name = getProperty(Ids::uiXYSurfaceBgImageResource).toString();
    const auto* resource = owner.getOwnerPanel().getResourceManager().getResource(name);
    // Without a resource of that name the image becomes invalid, which paint() takes as no image,
    // so an old picture does not linger.
    backgroundImage = resource != nullptr ? resource->asImage() : juce::Image();
    repaint();
    resized();
}

void NuvraXYSurface::resized()
{
    point.setSize((int) getProperty(Ids::uiXYSurfaceModulatorWidth),
                  (int) getProperty(Ids::uiXYSurfaceModulatorHeight));
    NuvraComponent::resized();
    // paint() and the conversions between pixels and values use this copy, so a change that
    // affects the usable area must end in resized() to reach them.
    usableArea = getUsableRect();
}

// The layers go from back to front: background, outline, grid, image, track lines, label. The
// point is a child component and so is drawn after them all.
void NuvraXYSurface::paint(juce::Graphics& g)
{
    const auto r = usableArea.toFloat();
    const auto corner = (float) (double) getProperty(Ids::uiXYSurfaceCornerSize);

    gradientFromProperties(g, usableArea, componentTree, Ids::uiXYSurfaceBgGradientType,
                           Ids::uiXYSurfaceBackgroundColour1, Ids::uiXYSurfaceBackgroundColour2);
    g.fillRoundedRectangle(r, corner);

    gradientFromProperties(g, usableArea, componentTree, Ids::uiXYSurfaceOutlineGradientType,
                           Ids::uiXYSurfaceOutlineColour1, Ids::uiXYSurfaceOutlineColour2);
    g.drawRoundedRectangle(r, corner, (float) (double) getProperty(Ids::uiXYSurfaceOutlineThickness));

    // A tree without the property gets 8, while a stored 0 or less turns the grid off.
    const int grain =
        componentTree.hasProperty(Ids::uiXYSurfaceGradientGrain) ? (int) getProperty(Ids::uiXYSurfaceGradientGrain) : 8;
    if (grain > 0)
    {
        g.setTiledImageFill(gridTile(grain, getColourProperty(Ids::uiXYSurfaceGradientColour)), 0, 0, 1.0f);
        g.fillRoundedRectangle(r, corner);
    }

    if (backgroundImage.isValid())
    {
        // The property runs from 0 to 255, so 255 is opaque and 51 gives 0.2.
        const auto alpha = (float) (double) getProperty(Ids::uiXYSurfaceBgImageAlpha) / 255.0f;
        const int layout = getProperty(Ids::uiXYSurfaceBgImageLayout);

        if (layout == tileLayout)
        {
            g.setTiledImageFill(backgroundImage, 0, 0, alpha);
            g.fillRect(r);
        }
        else
        {
            // drawImageWithin() takes its opacity from the current colour, whose black itself is
            // not used. The limit is needed because withAlpha() expects 0 to 1, and the property
            // may hold anything.
            g.setColour(juce::Colours::black.withAlpha(juce::jlimit(0.0f, 1.0f, alpha)));
            g.drawImageWithin(backgroundImage, usableArea.getX(), usableArea.getY(), usableArea.getWidth(),
                              usableArea.getHeight(), juce::RectanglePlacement(layout), false);
        }
    }

    // This one switch serves both lines. The vertical line has the colour and thickness of the Y
    // track, the horizontal one those of the X track.
    if ((bool) getProperty(Ids::uiXYSurfaceXTrackEnabled))
    {
        const auto cx = (float) (point.getX() + point.getWidth() / 2);
        const auto cy = (float) (point.getY() + point.getHeight() / 2);

        g.setColour(getColourProperty(Ids::uiXYSurfaceYTrackColour));
        g.drawLine(cx, r.getY(), cx, r.getBottom(), (float) (double) getProperty(Ids::uiXYSurfaceYTrackThickness));
        g.setColour(getColourProperty(Ids::uiXYSurfaceXTrackColour));
        g.drawLine(r.getX(), cy, r.getRight(), cy, (float) (double) getProperty(Ids::uiXYSurfaceXTrackThickness));
    }

    if ((bool) getProperty(Ids::uiXYSurfaceInfoLabelVisible))
    {
        g.setColour(getColourProperty(Ids::uiXYSurfaceInfoLabelColour));
        g.setFont(getFontManager().stringToFont(getProperty(Ids::uiXYSurfaceInfoLabelFont).toString()));
        // Computed from the point just as in pointMoved(), so the label also works for an axis
        // without a destination.
        g.drawText("X=" + juce::String(getValueForPosition(true)) + " Y=" + juce::String(getValueForPosition(false)),
                   usableArea.reduced(8), justificationFromString(getProperty(Ids::uiXYSurfaceInfoLabelLocation)),
                   true);
    }
}

void NuvraXYSurface::mouseDown(const juce::MouseEvent& event)
{
    // Comes before the test of eventComponent, so that the menu opens over the point as well as
    // over the bare surface.
    if (event.mods.isRightButtonDown())
        return showModulatorMenu();

    // A left press on the point has already been handled by the point itself.
    if (event.eventComponent != this)
        return;

    // The point must be under the pointer before its mouseDown() runs, because the dragger
    // remembers the offset between the two. The move alone already sends the values, so a click
    // without a drag sets them.
    point.setCentrePosition(event.getPosition());
    point.mouseDown(event.getEventRelativeTo(&point));
    repaint();
}

void NuvraXYSurface::mouseDrag(const juce::MouseEvent& event)
{
    // The surface keeps getting the drags of a press that began on it and passes them to the
    // point. Drags that began on the point arrive here through the listener and are dropped, or
    // they would be applied twice.
    if (!event.mods.isRightButtonDown() && event.eventComponent == this)
        point.mouseDrag(event.getEventRelativeTo(&point));
}

// Gives firstId to the choice of no destination and firstId + 1 + i to candidate i. It reads the
// candidates that getModulatorMenu() has just collected.
juce::PopupMenu NuvraXYSurface::getDestinationMenu(int firstId, const juce::Identifier& property)
{
    juce::PopupMenu menu;
    menu.addItem(firstId, noneChoice, true, false);

    const auto current = getProperty(property).toString();
    for (int i = 0; i < candidates.size(); ++i)
        menu.addItem(firstId + 1 + i, candidates[i], true, candidates[i] == current);

    return menu;
}

juce::PopupMenu NuvraXYSurface::getModulatorMenu()
{
    // The menu's ids are positions in this list, so handleModulatorMenu() needs it as it was when
    // the menu was built. The pad's own modulator and static ones are left out.
    candidates.clear();
    auto& panel = owner.getOwnerPanel();

    for (int i = 0; i < panel.getNumModulators(); ++i)
        if (auto* modulator = panel.getModulatorByIndex(i);
            modulator != nullptr && modulator != &owner && !(bool) modulator->getProperty(Ids::modulatorIsStatic))
            candidates.add(modulator->getName());

    const int n = candidates.size();

    juce::PopupMenu menu;
    menu.addItem(flipXItem, "Flip min/max for X axis", true, getProperty(Ids::uiXYSuraceXFlip));
    menu.addItem(flipYItem, "Flip min/max for Y axis", true, getProperty(Ids::uiXYSuraceYFlip));
    menu.addSectionHeader("Assign modulators");
    menu.addSubMenu("X Axis", getDestinationMenu(firstDestinationItem, Ids::uiXYSurfaceDestinationX));
    // The X run takes n + 1 ids, one for no destination and n for the candidates. With 3
    // candidates X has 3 to 6 and Y has 7 to 10.
    menu.addSubMenu("Y Axis", getDestinationMenu(firstDestinationItem + n + 1, Ids::uiXYSurfaceDestinationY));
    return menu;
}

// Turns an id back into a candidate. With n = 3, id 5 gives candidates[1] for X and id 9 gives
// candidates[1] for Y. The first id of each run gives index -1, for which StringArray returns an
// empty string, and that is stored as the destination. A dismissed menu gives 0 and matches no
// branch.
void NuvraXYSurface::handleModulatorMenu(int result)
{
    const int n = candidates.size();

    if (result == flipXItem)
        setProperty(Ids::uiXYSuraceXFlip, !(bool) getProperty(Ids::uiXYSuraceXFlip));
    else if (result == flipYItem)
        setProperty(Ids::uiXYSuraceYFlip, !(bool) getProperty(Ids::uiXYSuraceYFlip));
    else if (result >= firstDestinationItem && result <= n + 3)
        setProperty(Ids::uiXYSurfaceDestinationX, candidates[result - 4]);
    else if (result > n + 3 && result <= 2 * n + 4)
        setProperty(Ids::uiXYSurfaceDestinationY, candidates[result - n - 5]);
}

void NuvraXYSurface::showModulatorMenu()
{
    if (!(bool) getProperty(Ids::uiXYSuraceShowRightClickMenu))
        return;

    // Asynchronous: a plug-in must not run a modal loop inside the host's.
    auto menu = getModulatorMenu();
    NuvraDefaultLooks::giveLook(menu, this);
    // The surface may be deleted while the menu is open; the weak reference is then null and the
    // choice is dropped.
    menu.showMenuAsync(juce::PopupMenu::Options().withMousePosition(),
                       [safe = juce::WeakReference<NuvraXYSurface>(this)](int result)
                       {
                           if (auto* surface = safe.get())
                               surface->handleModulatorMenu(result);
                       });
}

void NuvraXYSurface::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // A value tree also reports changes in its subtrees, and those are not the surface's own
    // properties.
    if (tree != componentTree)
        return;

    if (property == Ids::uiXYSurfaceBgImageResource)
        reloadBackgroundImage();
    else if (property == Ids::uiXYSurfaceDestinationX || property == Ids::uiXYSurfaceDestinationY)
    {
        // During a restore the destinations may not exist yet; ownerRestored finds them. Afterwards a change, from
        // the menu or a script, takes effect at once, also on a surface just added to the canvas.
        if (restored || !isRestoring())
            updateDestinations();
    }
    else
        NuvraComponent::valueTreePropertyChanged(tree, property);

    // During a restore the properties arrive one by one, and a layout for each would be wasted:
    // ownerRestored() does it once at the end.
    if (!isRestoring())
        resized();
}
