/*
 * Holds the layers of a panel in edit or play, puts controls on them and paints the background and
 * grid behind them. A restore rebuilds the layers first, then makes each control from its saved
 * modulator and attaches it to a layer, and lets containers take in their members at the end. The
 * order of the layer list is the stacking order, which layersChanged carries over to the child
 * components. Changes to the editor's tree arrive in valueTreePropertyChanged, which refreshes
 * what paint and the script calls use: the image, the opacity and the bound Lua methods.
 */
#include "panel_editor/NuvraPanelCanvas.h"

#include "components/NuvraComponent.h"
#include "components/NuvraComponentFactory.h"
#include "components/NuvraDrawingHelpers.h"
#include "components/NuvraGrouppingComponent.h"
#include "ids/NuvraIdentifiers.h"
#include "lua/NuvraLuaManager.h"
#include "lua/NuvraLuaMethodManager.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel/NuvraPanelUndoManager.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraLog.h"
#include "shared/Utilities.h"

#include <limits>

namespace
{
// paint checks for this layout first; other values go to juce::RectanglePlacement as its flags.
constexpr int tiledImageLayout = 8192;

/** Black over a light colour, white over a dark one, both faint. */
juce::Colour gridColourOver(juce::Colour background)
{
    const auto r = background.getFloatRed(), g = background.getFloatGreen(), b = background.getFloatBlue();
    // Weighted by how bright each channel looks: pure green gives about 0.83 and gets black lines,
    // pure red about 0.49 and pure blue about 0.26, so both get white ones.
    const auto brightness = std::sqrt(0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
    return (brightness >= 0.5f ? juce::Colours::black : juce::Colours::white).withAlpha(0.1f);
}
} // namespace

// Without a constrainer, dragging is held to no smallest or largest size.
NuvraPanelCanvas::ResizeBorder::ResizeBorder(NuvraPanelCanvas& owner)
    : juce::ResizableBorderComponent(&owner, nullptr), canvas(owner)
{
}

void NuvraPanelCanvas::ResizeBorder::mouseDown(const juce::MouseEvent& event)
{
    // The lock is read on each event, so setting it in the middle of a drag stops the resizing at
    // once.
    if (!canvas.getProperty(Ids::uiPanelLock))
        juce::ResizableBorderComponent::mouseDown(event);
}

void NuvraPanelCanvas::ResizeBorder::mouseDrag(const juce::MouseEvent& event)
{
    if (!canvas.getProperty(Ids::uiPanelLock))
        juce::ResizableBorderComponent::mouseDrag(event);
}

void NuvraPanelCanvas::ResizeBorder::mouseUp(const juce::MouseEvent& event)
{
    if (!canvas.getProperty(Ids::uiPanelLock))
        juce::ResizableBorderComponent::mouseUp(event);
}

// The border and the first layer must exist before the size is set, since that calls resized,
// which places both.
NuvraPanelCanvas::NuvraPanelCanvas(NuvraPanelEditor& editor) : owner(editor)
{
    resizeBorder = std::make_unique<ResizeBorder>(*this);
    resizeBorder->setName("nuvraPanelCanvasResizableBorder");
    // Layers are added and re-added later, each in front of the ones before; this keeps the border
    // above them all.
    resizeBorder->setAlwaysOnTop(true);
    addAndMakeVisible(*resizeBorder);

    addLayer();

    getEditorTree().addListener(this);
    // The listener hears only later changes, so the opacity for the present colours is worked out
    // here once.
    refreshOpacity();
    setSize(600, 400);
}

NuvraPanelCanvas::~NuvraPanelCanvas()
{
    // The controls stay with their modulators, which the panel deletes right after its editor.
    getEditorTree().removeListener(this);
    // The border holds a reference to this canvas and a pointer to it as the component to resize,
    // so it goes while the canvas is whole.
    resizeBorder.reset();

    // The controls outlive the canvas, and attachComponent made it their mouse listener: without
    // this they would call a deleted object.
    for (auto* layer : layers)
        for (auto* child : layer->getChildren())
            child->removeMouseListener(this);

    // The layers go first, so that dropping the look does not have every control make its parts anew.
    layers.clear();
    setLookAndFeel(nullptr);
    // Weak references to the canvas turn null here, before its members are destroyed.
    masterReference.clear();

    // The slots are unbound so that none stays tied to a Lua method once the canvas is gone.
    for (auto* slot : {&paintBackgroundMethod, &resizedMethod, &fileDropMethod, &fileEnterMethod, &fileExitMethod})
        slot->bind(nullptr);
}

// --- Accessors ---

NuvraPanel& NuvraPanelCanvas::getPanel() const
{
    return owner.getPanel();
}

NuvraComponentSelection& NuvraPanelCanvas::getSelection() const
{
    return owner.getSelection();
}

juce::ValueTree& NuvraPanelCanvas::getEditorTree() const
{
    return owner.getObjectTree();
}

const juce::var& NuvraPanelCanvas::getProperty(const juce::Identifier& name) const
{
    return owner.getProperty(name);
}

void NuvraPanelCanvas::setCanvasRectangle(const juce::String& rectangle)
{
    owner.setProperty(Ids::uiPanelCanvasRectangle, rectangle);
}

// --- Restoring and adding controls ---

void NuvraPanelCanvas::restoreState(const juce::ValueTree& savedPanelTree)
{
    // A missing, unreadable or empty rectangle leaves the canvas at the size it has.
    if (const auto bounds = juce::Rectangle<int>::fromString(getProperty(Ids::uiPanelCanvasRectangle).toString());
        !bounds.isEmpty())
        setBounds(bounds);

    if (const auto savedEditor = savedPanelTree.getChildWithName(Ids::uiPanelEditor); savedEditor.isValid())
    {
        // The layer made by the constructor gives way only when there are saved ones, so a panel
        // without any still has a place for its controls.
        if (savedEditor.getChildWithName(Ids::uiPanelCanvasLayer).isValid())
            removeAllLayers();

        for (const auto& child : savedEditor)
            if (child.hasType(Ids::uiPanelCanvasLayer))
                addLayer(child);

        if (layers.size() > 1)
        {
            struct ByIndex
            {
                // Lower indexes come first and so lie further back: saved as 2, 0, 1, the layers
                // end up as 0, 1, 2 with 2 on top. Layers with equal indexes keep their saved
                // order.
                static int compareElements(const NuvraPanelCanvasLayer* a, const NuvraPanelCanvasLayer* b)
                {
                    return a->getIndex() - b->getIndex();
                }
            } byIndex;
            layers.sort(byIndex, true);
        }
        layersChanged();
    }

    // Most controls come back with nearly the same properties: their scripts' mirrors keep them once.
    const NuvraPropertyMirror::Sharing sharedMirrors;
    // Layers are complete by now, so a control can find its own by the saved uid.
    for (const auto& child : savedPanelTree)
    {
        if (!child.hasType(Ids::modulator))
            continue;

        auto* component = addNewComponent(child);

        if (component == nullptr)
        {
            // One control that cannot be made is logged and passed over; the rest of the panel
            // still loads.
            logWarning("NuvraPanelCanvas::restoreState failed to add component: " + child[Ids::name].toString());
            continue;
        }

        const auto saved = child.getChildWithName(Ids::component);

        // Goes behind everything its layer holds so far, so of two controls sent back the later
        // one lies lower.
        if (saved[Ids::componentSentBack])
            component->toBack();

        // Attaching a control to a layer makes it visible, so the saved state has to be applied
        // after that. Without a saved value the control is shown.
        component->setVisible(saved.getProperty(Ids::componentVisibility, true));
    }

    // Members find their containers once every control is there; tabs first, so that a group on a page is placed
    // before it takes its own members in. One pass finds both kinds; only a container's type is looked at.
    juce::Array<NuvraGrouppingComponent*> tabs, groups;
    // The type's text in the control's tree, the one its modulator goes by, rules out all others without a cast.
    const auto& tabsType = Ids::uiTabs.toString();
    const auto& groupType = Ids::uiGroup.toString();
    for (auto* modulator : getPanel().getModulators())
    {
        auto* component = modulator->getComponent();
        if (component == nullptr)
            continue;

        // Compared as text with the control's own property, which spares most controls the
        // dynamic_cast.
        const auto& type = component->getProperty(Ids::uiType);
        const bool isTabs = type == tabsType;
        if (!isTabs && type != groupType)
            continue;

        if (auto* container = dynamic_cast<NuvraGrouppingComponent*>(component))
            (isTabs ? tabs : groups).add(container);
    }

    for (auto* container : tabs)
        container->reattachChildren();
    for (auto* container : groups)
        container->reattachChildren();

    setLayersInterceptMouseClicks(getProperty(Ids::uiPanelEditMode));

    // Set last, when layers, controls and groups are all in place.
    if (auto* undoManager = getPanel().getUndoManager())
        undoManager->setSavedPoint();
}

NuvraComponent* NuvraPanelCanvas::addNewComponent(const juce::ValueTree& savedModulator,
                                                  juce::Component* candidateLayer, bool force)
{
    // Nothing is created before this check, so a tree without a component leaves the panel as it
    // was.
    const auto saved = savedModulator.getChildWithName(Ids::component);

    if (!saved.isValid())
    {
        logError("NuvraPanelCanvas::addNewComponent a modulator without a component was attempted, not possible when "
                 "adding from a ValueTree");
        return nullptr;
    }

    auto* modulator = getPanel().createNewModulator(typeFromText(saved[Ids::uiType].toString()));
    // The control is made by the modulator, so it can be asked for only after this.
    modulator->restoreState(savedModulator);

    auto* component = modulator->getComponent();

    if (component == nullptr)
        return nullptr;

    // Without a saved rectangle the control gets 32 by 32 at the origin. One that is there but
    // gives an empty result leaves the bounds the control already has.
    const auto* rectangle = saved.getPropertyPointer(Ids::componentRectangle);
    const auto bounds = rectangle != nullptr ? rectangleFromText(rectangle->toString()) : juce::Rectangle<int>(32, 32);

    if (!bounds.isEmpty())
        component->setBounds(bounds);

    attachComponent(component, candidateLayer, force);

    // A restore applies them once every modulator is there; a pasted copy must not wait for one.
    if (!getPanel().getRestoreState())
        modulator->setProgramValues();

    return component;
}

juce::Identifier NuvraPanelCanvas::typeFromText(const juce::String& type)
{
    // juce::Identifier does not accept an empty name, so no type at all becomes uiNone.
    if (type.isEmpty())
        return Ids::uiNone;

    // Making an identifier looks its text up in a shared pool, so the last one is kept: for the
    // types A, A, B, A it is made three times, not four. The null check covers the first call.
    if (type != lastTypeText || lastType.isNull())
    {
        lastType = juce::Identifier(type);
        lastTypeText = type;
    }

    return lastType;
}

NuvraComponent* NuvraPanelCanvas::addNewComponentAt(const juce::Identifier& type, juce::Point<int> position,
                                                    juce::Component* layer)
{
    auto* modulator = getPanel().createNewModulator(type);
    // Here the type makes the control, where addNewComponent has the modulator restore it from a
    // saved tree.
    modulator->setComponentType(type);

    auto* component = modulator->getComponent();
    if (component == nullptr)
        return nullptr;

    component->setTopLeftPosition(position);
    attachComponent(component, layer, false);
    // A new control has missed the last change of edit mode, so it is told the present one.
    component->panelEditModeChanged(getPanel().getEditMode());
    return component;
}

NuvraComponent* NuvraPanelCanvas::attachComponent(NuvraComponent* component, juce::Component* candidateLayer,
                                                  bool force)
{
    if (component == nullptr)
        return nullptr;

    // The flag brings in events from the control's inner parts too. removeComponent and the
    // destructor take this listener off again.
    component->addMouseListener(this, true);
    getSelection().tell(component);
    // May leave the control without a new parent when no layer fits; see the cases in
    // assignComponentToLayer.
    assignComponentToLayer(component, candidateLayer, force);
    return component;
}

void NuvraPanelCanvas::removeComponent(NuvraComponent* component, bool clearSelection)
{
    if (component == nullptr)
        return;

    component->removeMouseListener(this);
    getSelection().forget(component);
    // The control belongs to its modulator, so the listener and the selection are dealt with
    // first, and the pointer must not be used after this.
    getPanel().removeModulator(&component->getOwner());

    if (clearSelection)
    {
        // The others leave the selection as well, and the canvas tells its own listeners. With
        // clearSelection false neither happens, so a caller that removes several controls can do
        // it once at the end.
        getSelection().deselectAllComponents();
        sendChangeMessage();
    }
}

// --- Layers ---

void NuvraPanelCanvas::listenTo(juce::Component& layerOrComponent)
{
    layerOrComponent.addMouseListener(this, true);
}

NuvraPanelCanvasLayer* NuvraPanelCanvas::addLayer(const juce::ValueTree& savedLayer)
{
    auto* layer = new NuvraPanelCanvasLayer(*this);
    listenTo(*layer);
    layer->addKeyListener(this);
    layer->setWantsKeyboardFocus(true);
    layer->setBounds(getLocalBounds());
    // In the list before the index is given below: the first layer counts as size 1 and gets index
    // 0.
    layers.add(layer);
    // Outside edit mode the layer itself lets clicks through, while the second argument keeps its
    // controls clickable.
    layer->setInterceptsMouseClicks(getProperty(Ids::uiPanelEditMode), true);
    addAndMakeVisible(layer);

    // A saved layer takes over its stored properties; only a fresh one is numbered, as the last in
    // the list.
    if (savedLayer.isValid())
        copyPropertiesWithPrefix(savedLayer, layer->getObjectTree(), {});
    else
        layer->setProperty(Ids::uiPanelCanvasLayerIndex, layers.size() - 1);

    // Decided only now, since the copied properties may say that the layer is hidden, and adding
    // it has just made it visible.
    layer->setVisible(layer->isShown());
    return layer;
}

void NuvraPanelCanvas::removeAllLayers()
{
    // The trees leave the editor's tree while the layers that own them still exist. Afterwards the
    // list is empty, and getTopVisibleLayer returns null until a layer is added.
    for (auto* layer : layers)
        getEditorTree().removeChild(layer->getObjectTree(), nullptr);

    layers.clear();
    layersChanged();
}

// False means one thing only: the last layer still holds controls, which would have nowhere to go.
bool NuvraPanelCanvas::removeLayer(NuvraPanelCanvasLayer* layer)
{
    if (layer != nullptr && layers.contains(layer))
    {
        // Collected beforehand, because moving the controls changes the layer's list of children.
        juce::Array<NuvraComponent*> carried;
        for (auto* child : layer->getChildren())
            if (auto* component = dynamic_cast<NuvraComponent*>(child))
                carried.add(component);

        if (layers.size() == 1 && !carried.isEmpty())
        {
            logWarning("The last layer holds components and is not removed");
            return false;
        }

        // Taken out of the list but kept alive until the end of the block: the controls are still
        // its children, yet getTopVisibleLayer can no longer choose it for them.
        std::unique_ptr<NuvraPanelCanvasLayer> removed(layers.removeAndReturn(layers.indexOf(layer)));
        getEditorTree().removeChild(removed->getObjectTree(), nullptr);

        for (auto* component : carried)
        {
            const bool wasVisible = component->isVisible();
            // Forced, because each control still carries the uid of the layer being removed, which
            // getLayer would not find. It makes the control visible, hence the saved flag around
            // it.
            assignComponentToLayer(component, nullptr, true);
            component->setVisible(wasVisible);
        }
    }

    layersChanged();
    return true;
}

void NuvraPanelCanvas::moveLayer(NuvraPanelCanvasLayer* layer, bool up)
{
    const auto from = layers.indexOf(layer);
    if (from < 0)
        return;

    // Up is one place nearer the start of the list. At either end the layer stays put, and only
    // its own index is written again.
    auto to = up ? from - 1 : from + 1;
    if (to < 0 || to >= layers.size())
        to = from;

    layer->setProperty(Ids::uiPanelCanvasLayerIndex, to);

    if (to != from)
    {
        // Index properties and list places change together, or the next restore would sort
        // differently. With A, B, C, moving C up gives C index 1 and B index 2, then swaps the
        // two.
        layers[to]->setProperty(Ids::uiPanelCanvasLayerIndex, from);
        layers.swap(from, to);
    }

    layersChanged();
}

void NuvraPanelCanvas::layersChanged()
{
    // All come off before any goes back: each one added lands in front of the last, so the end of
    // the list finishes on top, just under the border.
    for (auto* layer : layers)
        removeChildComponent(layer);

    for (auto* layer : layers)
    {
        addChildComponent(layer);
        if (layer->isShown())
            layer->setVisible(true);
    }
}

NuvraPanelCanvasLayer* NuvraPanelCanvas::getTopVisibleLayer() const
{
    // Searched from the end, where the front layer is.
    for (int i = layers.size(); --i >= 0;)
        if (layers[i]->isShown())
            return layers[i];

    // With every layer hidden the first one serves, so null comes back only when there are no
    // layers.
    return layers.getFirst();
}

void NuvraPanelCanvas::assignComponentToLayer(NuvraComponent* component, juce::Component* candidateLayer, bool force)
{
    if (component == nullptr)
        return;

    // Without a uid the control goes to the candidate, or else to the top visible layer. With a
    // uid it goes to that layer when there is no candidate; force sends it to the candidate or the
    // top visible layer instead. A candidate without force changes nothing.
    const auto uid = component->getProperty(Ids::componentLayerUid).toString();
    auto* candidate = asLayer(candidateLayer);
    NuvraPanelCanvasLayer* target = nullptr;

    if (uid.isEmpty())
        target = candidate != nullptr ? candidate : getTopVisibleLayer();
    else if (candidate != nullptr)
        target = force ? candidate : nullptr;
    else
        target = force ? getTopVisibleLayer() : getLayer(uid);

    // Also reached when no layer has the saved uid: parent, uid and visibility then stay as they
    // are.
    if (target == nullptr)
        return;

    // The control itself has nothing to do on its layer's uid but lay itself out again, to the same result: only the
    // others that follow its tree (scripts' mirror) hear of it.
    auto tree = component->getObjectTree();
    if (tree.isValid())
        tree.setPropertyExcludingListener(component, Ids::componentLayerUid, target->getUid(), nullptr);
    // Hidden controls are shown by this too, so callers that care set the visibility again
    // afterwards, as restoreState and removeLayer do.
    component->setVisible(true);
    target->addAndMakeVisible(component);
}

void NuvraPanelCanvas::setLayersInterceptMouseClicks(bool isInEditMode)
{
    for (auto* layer : layers)
        layer->setInterceptsMouseClicks(isInEditMode, true);
}

void NuvraPanelCanvas::applyLookAndFeel(juce::LookAndFeel* lookAndFeel)
{
    for (auto* layer : layers)
        layer->applyLookAndFeel(lookAndFeel);
}

juce::String NuvraPanelCanvas::getLayerName(int index) const
{
    // An index out of range gives null here, which becomes an empty name.
    const auto* layer = layers[index];
    return layer != nullptr ? layer->getLayerName() : juce::String();
}

NuvraPanelCanvasLayer* NuvraPanelCanvas::getLayerByName(const juce::String& name) const
{
    // Where two layers share a name, the one nearer the start of the list is returned.
    for (auto* layer : layers)
        if (layer->getLayerName() == name)
            return layer;

    return nullptr;
}

NuvraPanelCanvasLayer* NuvraPanelCanvas::getLayer(const juce::String& uid) const
{
    for (auto* layer : layers)
        if (layer->getUid() == uid)
            return layer;

    return nullptr;
}

// --- Painting and size ---

bool NuvraPanelCanvas::isUsable(const NuvraLuaMethodSlot& slot) const
{
    // Asked before each script call, since a panel can be without a Lua manager.
    return slot.isCallable() && getPanel().getLuaManager() != nullptr;
}

void NuvraPanelCanvas::bind(NuvraLuaMethodSlot& slot, const juce::var& methodName)
{
    const auto name = methodName.toString();
    if (name.isEmpty())
        return;

    auto* lua = getPanel().getLuaManager();
    // Without a Lua manager the slot is unbound.
    slot.bind(lua != nullptr ? lua->getMethodManager().getMethodByName(name) : nullptr);
}

void NuvraPanelCanvas::paint(juce::Graphics& g)
{
    if (isUsable(paintBackgroundMethod))
    {
        // The script paints in place of colour, image and grid alike, which is why refreshOpacity
        // never counts a scripted canvas as opaque.
        getPanel().getMethodManager().call(paintBackgroundMethod, this, g);
        return;
    }

    const auto& tree = getEditorTree();

    if ((int) getProperty(Ids::uiPanelBackgroundGradientType) != 0)
    {
        // Sets the fill only; the call below paints with it.
        gradientFromProperties(g, getBounds(), tree, Ids::uiPanelBackgroundGradientType, Ids::uiPanelBackgroundColour1,
                               Ids::uiPanelBackgroundColour2);
        g.fillAll();
    }
    else
    {
        g.fillAll(colourFromText(getProperty(Ids::uiPanelBackgroundColour)));
    }

    if (backgroundImage.isValid())
    {
        const int layout = getProperty(Ids::uiPanelImageLayout);

        if (layout == tiledImageLayout)
        {
            // The stored alpha runs from 0 to 255: 128 becomes about 0.5.
            g.setTiledImageFill(backgroundImage, 0, 0, (float) (int) getProperty(Ids::uiPanelImageAlpha) / 255.0f);
            g.fillAll();
        }
        else
        {
            // Images are drawn with the opacity of the current fill, so a translucent background
            // colour would fade the image as well.
            g.setOpacity(1.0f);
            g.drawImage(backgroundImage, getLocalBounds().toFloat(), juce::RectanglePlacement(layout));
        }
    }

    // Comes last, so the grid lies over the image.
    if (getProperty(Ids::uiPanelEditMode))
        paintGrid(g);
}

void NuvraPanelCanvas::refreshOpacity()
{
    // Filled whole in opaque colours, the canvas hides what lies behind it. Said so, the windows' repaints stop
    // there: otherwise each of the editor's levels above looks through all the controls of a large panel for
    // opaque ones, on every frame that shows a change, and paints its own background under the canvas.
    const auto method = getProperty(Ids::luaPanelPaintBackground).toString();
    const bool scripted = method.isNotEmpty() && method != noneChoice;

    const auto isOpaque = [this](const juce::Identifier& colour)
    { return colourFromText(getProperty(colour)).isOpaque(); };
    const int gradient = getProperty(Ids::uiPanelBackgroundGradientType);
    // Type 0 needs its single colour opaque, types 1 to 3 need both gradient colours, and other
    // types only the first. The image has no say, as it is painted over the colour.
    const bool covered = gradient == 0 ? isOpaque(Ids::uiPanelBackgroundColour)
                         : gradient >= 1 && gradient <= 3
                             ? isOpaque(Ids::uiPanelBackgroundColour1) && isOpaque(Ids::uiPanelBackgroundColour2)
                             : isOpaque(Ids::uiPanelBackgroundColour1);

    // Claiming too much would leave stale pixels behind a translucent canvas, as JUCE skips what
    // an opaque component covers. So this has to run after each change to a colour, the gradient
    // type or the paint method.
    setOpaque(!scripted && covered);
}

void NuvraPanelCanvas::paintGrid(juce::Graphics& g)
{
    const int size = getEditorTree().getProperty(Ids::uiPanelSnapSize, 8);

    // A tile of two pixels or less has no line in it.
    if (size <= 2)
        return;

    const auto colour =
        gridColourOver(colourFromText(getEditorTree().getProperty(Ids::uiPanelBackgroundColour1, "ffffffff")));

    // Above or below a scale of 1, a line of one unit no longer matches one physical pixel.
    if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
        return paintGridTiles(g, size, colour);

    // Unscaled, the lines are filled where they fall, each pixel once, as the tile has them: a row along the top of
    // each cell and a column down its left side below that row. A tiled fill would blend every pixel of the canvas.
    const auto area = g.getClipBounds();
    if (area.isEmpty())
        return;

    // 64 bits: a panel file may give a step near the largest int.
    const juce::int64 step = size, left = area.getX(), right = area.getRight(), top = area.getY(),
                      bottom = area.getBottom();
    // Rounds up to the next multiple of the step: with a step of 8, 13 gives 16, 16 stays, and -3
    // gives 0.
    const auto firstLineFrom = [step](juce::int64 v)
    {
        // Plain % would give -3 for -3, and the line at 0 would be passed over.
        const auto past = juce::negativeAwareModulo(v, step);
        return past == 0 ? v : v - past + step;
    };
    const auto firstColumn = firstLineFrom(left), firstRow = firstLineFrom(top);

    g.setColour(colour);

    {
        // The columns run past the rows, whose pixels the clip keeps out: one call a column, not one a cell.
        const juce::Graphics::ScopedSaveState outsideRows(g);

        // The colour is translucent, so a crossing filled twice would show as a stronger dot.
        for (auto row = firstRow; row < bottom; row += step)
            g.excludeClipRegion({(int) left, (int) row, area.getWidth(), 1});

        // Each value is below the clip's right edge, which is an int, so the cast loses nothing.
        for (auto column = firstColumn; column < right; column += step)
            g.fillRect((int) column, (int) top, 1, area.getHeight());
    }

    // The clip is restored by now, so the rows fill the pixels kept from the columns.
    for (auto row = firstRow; row < bottom; row += step)
        g.fillRect((int) left, (int) row, area.getWidth(), 1);
}

void NuvraPanelCanvas::paintGridTiles(juce::Graphics& g, int size, juce::Colour colour)
{
    // Scaled, the tile is resampled as it is drawn; it is made again only when its size or colour changes.
    if (gridTile.getWidth() != size || gridTileColour != colour)
    {
        gridTile = juce::Image(juce::Image::ARGB, size, size, true);
        gridTileColour = colour;

        juce::Graphics tile(gridTile);
        tile.setColour(colour);
        // One pixel larger than the tile, so the right and bottom lines fall outside it. At size 8
        // they lie at 8, past the last pixel 7, leaving only the top row and left column; repeated
        // tiles then show single lines.
        tile.drawRect(juce::Rectangle<float>(0.0f, 0.0f, (float) size + 1.0f, (float) size + 1.0f), 1.0f);
    }

    // Anchored at the origin, so the lines fall on multiples of the step as in the unscaled case.
    g.setTiledImageFill(gridTile, 0, 0, 1.0f);
    g.fillAll();
}

void NuvraPanelCanvas::resized()
{
    // A panel file may give absurd sizes: the frame's size must not overflow.
    const auto withFrame = [](int size) { return size > std::numeric_limits<int>::max() - 8 ? size : size + 8; };
    // A canvas 600 wide gets a frame from -8 to 600: the right and bottom edges meet those of the
    // canvas, while the left and top ones start outside it.
    resizeBorder->setBounds(-8, -8, withFrame(getWidth()), withFrame(getHeight()));

    // Under a transform the stored rectangle is left alone.
    if (!isTransformed())
        setCanvasRectangle(getBounds().toString());

    // Layers cover the canvas itself: at its position in its parent they would leave a strip uncovered.
    for (auto* layer : layers)
        layer->setBounds(getLocalBounds());

    // Called after the layers have their new bounds, so the script finds them in place.
    if (isUsable(resizedMethod))
        getPanel().getMethodManager().call(resizedMethod, &getPanel());
}

// Changes in the layers' trees arrive here too, as they are children of the editor's tree. Values
// are therefore read through the editor and not from the tree passed in.
void NuvraPanelCanvas::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& property)
{
    if (property == Ids::uiPanelImageResource)
    {
        const auto name = getProperty(property).toString();
        // The choice of none gives a null image, which paint leaves out.
        backgroundImage = name == noneChoice ? juce::Image() : getPanel().getResourceManager().getResourceAsImage(name);
        repaint();
    }
    else if (property == Ids::uiPanelImageAlpha || property == Ids::uiPanelImageLayout)
    {
        repaint();
    }
    else if (property == Ids::uiPanelBackgroundColour || property == Ids::uiPanelBackgroundColour1 ||
             property == Ids::uiPanelBackgroundColour2 || property == Ids::uiPanelBackgroundGradientType)
    {
        // The opacity must match the new colours before the repaint relies on it.
        refreshOpacity();
        repaint();
    }
    else if (property == Ids::luaPanelPaintBackground)
    {
        bind(paintBackgroundMethod, getProperty(property));
        // Looks at the method's name in the properties, not at the slot, so a name alone makes the
        // canvas count as not opaque.
        refreshOpacity();
        repaint();
    }
    else if (property == Ids::luaPanelResized)
        bind(resizedMethod, getProperty(property));
    else if (property == Ids::luaPanelFileDragDropHandler)
        bind(fileDropMethod, getProperty(property));
    else if (property == Ids::luaPanelFileDragEnterHandler)
        bind(fileEnterMethod, getProperty(property));
    else if (property == Ids::luaPanelFileDragExitHandler)
        bind(fileExitMethod, getProperty(property));
    else if (property == Ids::uiPanelEditMode)
        setLayersInterceptMouseClicks(getProperty(property));
}

// --- File drags ---

void NuvraPanelCanvas::fileDragEnter(const juce::StringArray& files, int x, int y)
{
    // The script gets the file paths and the position within the canvas; without a usable method
    // the drag goes unanswered here.
    if (isUsable(fileEnterMethod))
        getPanel().getMethodManager().call(fileEnterMethod, files, x, y);
}

void NuvraPanelCanvas::fileDragExit(const juce::StringArray& files)
{
    // Leaving carries no position, so the script gets the files alone.
    if (isUsable(fileExitMethod))
        getPanel().getMethodManager().call(fileExitMethod, files);
}
