/*
 * Lays out a panel's editing view, a viewport with the canvas beside a property pane and a resizer
 * bar between them, and keeps it in step with the editor tree. Settings are written through
 * setProperty; valueTreePropertyChanged then starts the matching work, such as a new layout, zoom
 * or look. A ValueTree reports only real changes, which ends the loops where a handler writes
 * properties itself. The viewport and the pane must exist before the tree is listened to, since
 * the handlers use them. During restoreState the restoring flag keeps layouts from overwriting the
 * saved pane sizes.
 */
#include "panel_editor/NuvraPanelEditor.h"

#include "components/NuvraComponent.h"
#include "ids/NuvraIdentifiers.h"
#include "lookandfeel/NuvraColourSchemes.h"
#include "lookandfeel/NuvraDefaultLooks.h"
#include "lua/NuvraLuaManager.h"
#include "lua/NuvraLuaMethodManager.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelViewport.h"
#include "plugin/NuvraEditor.h"
#include "plugin/NuvraManager.h"
#include "property_editor/NuvraPanelProperties.h"
#include "shared/Utilities.h"

#include <limits>
#include <optional>

namespace
{
// StretchableLayoutManager reads a negative size as a share of the whole and a positive one as
// pixels: -0.7 is 70 percent, the bar is 8 pixels. At a width of 1000 the preferred sizes add up
// to 700 + 8 + 300 = 1008, and the manager fits them in.
constexpr double viewportItemSize = -0.7;
constexpr double propertiesItemSize = -0.3;
constexpr int barWidth = 8;

/** Four integers separated by spaces, as the canvas writes them; anything else is no rectangle. */
std::optional<juce::Rectangle<int>> parseCanvasRectangle(const juce::String& text)
{
    // "0 0 400 300" gives x 0, y 0, width 400 and height 300. Repeated spaces only make empty
    // tokens, which are dropped.
    auto tokens = juce::StringArray::fromTokens(text, " ", "");
    tokens.removeEmptyStrings();
    if (tokens.size() != 4)
        return std::nullopt;

    int values[4];
    for (int i = 0; i < 4; ++i)
    {
        // The difference in length counts the minus signs: "-12" has one and passes, "--5" has two
        // and does not. Ten digits are enough for an int and keep the value well inside 64 bits.
        const auto digits = tokens[i].trimCharactersAtStart("-");
        if (tokens[i].length() - digits.length() > 1 || digits.isEmpty() || digits.length() > 10 ||
            !digits.containsOnly("0123456789"))
            return std::nullopt;

        const auto value = tokens[i].getLargeIntValue();
        // Ten digits can still be too much: 9999999999 gets this far and is turned away here
        // instead of being changed by the cast.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return std::nullopt;
        values[i] = (int) value;
    }

    return juce::Rectangle<int>(values[0], values[1], values[2], values[3]);
}
} // namespace

NuvraPanelEditor::NuvraPanelEditor(NuvraPanel& owner, NuvraManager& applicationManager, const juce::String& name)
    : panel(owner), manager(applicationManager), editorTree(Ids::uiPanelEditor)
{
    setName(name);

    // Only an exported instance may do without scroll bars: an author must be able to reach the whole canvas.
    const bool showScrollBars =
        manager.getInstanceTree().getChildWithName(Ids::uiPanelEditor).getProperty(Ids::uiViewPortShowScrollBars, true);

    viewport = std::make_unique<NuvraPanelViewport>(*this, showScrollBars);
    propertyPane = std::make_unique<NuvraPanelProperties>(*this);
    addAndMakeVisible(*viewport);
    addAndMakeVisible(*propertyPane);
    addAndMakeVisible(resizerBar);
    resizerBar.setName("spacerComponent");

    shareWithScriptsOf(panel);
    editorTree.addListener(this);

    // A pane may take from 0.1 to 100 percent of the width. The bar's minimum, maximum and
    // preferred sizes are equal, which fixes its width.
    layout.setItemLayout(0, -0.001, -1.0, viewportItemSize);
    layout.setItemLayout(1, barWidth, barWidth, barWidth);
    layout.setItemLayout(2, -0.001, -1.0, propertiesItemSize);

    setDefaultProperties(name);
    selection.addChangeListener(propertyPane.get());
    // Comes after the defaults, because resized reads the edit mode to place the panes and then
    // stores their sizes.
    setSize(600, 400);
    selection.sendChangeMessage();
}

NuvraPanelEditor::~NuvraPanelEditor()
{
    // First, so that no change to the tree calls back into an editor that is half taken down.
    editorTree.removeListener(this);
    editorTree.getParent().removeChild(editorTree, nullptr);
    // The selection was given the pane's raw pointer, so it has to drop it while the pane still
    // exists.
    selection.removeChangeListener(propertyPane.get());
    propertyPane.reset();
    // The viewport goes before canvasLook, which its canvas uses.
    viewport.reset();

    // No window may be left with a default look that is gone.
    NuvraDefaultLooks::withdraw(*this);
    // The editor lets go of its look before editorLook is destroyed below.
    setLookAndFeel(nullptr);
    canvasLook.reset();
    editorLook.reset();
    viewPortResizedMethod.bind(nullptr);
}

void NuvraPanelEditor::setDefaultProperties(const juce::String& name)
{
    // The look comes last and fills in the colours; they are listed to give them their place in the tree.
    const juce::String fromLook;

    // Written in this order with the listener already active. uiPanelLegacyMode has to stand
    // before uiPanelLookAndFeel, because panelLookChanged reads it to decide whether the colours
    // follow the look.
    const juce::NamedValueSet::NamedValue defaults[] = {
        {Ids::name, name},
        {Ids::uiPanelEditMode, true},
        {Ids::uiPanelLock, false},
        {Ids::uiPanelDisabledOnEdit, false},
        {Ids::uiPanelMenuBarVisible, true},
        {Ids::uiPanelMenuBarHideOnExport, false},
        {Ids::uiPanelProgramsMenuHideOnExport, false},
        {Ids::uiPanelMidiControllerMenuHideOnExport, false},
        {Ids::uiPanelMidiThruMenuHideOnExport, false},
        {Ids::uiPanelMidiChannelMenuHideOnExport, false},
        {Ids::uiPanelViewPortSize, 800},
        {Ids::uiPanelPropertiesSize, 300},
        {Ids::uiViewPortResizable, true},
        {Ids::uiViewPortShowScrollBars, true},
        {Ids::uiViewPortWidth, 400},
        {Ids::uiViewPortHeight, 400},
        {Ids::uiViewPortEnableResizeLimits, false},
        {Ids::uiViewPortMinWidth, 0},
        {Ids::uiViewPortMinHeight, 0},
        {Ids::uiViewPortMaxWidth, 0},
        {Ids::uiViewPortMaxHeight, 0},
        {Ids::uiViewPortEnableFixedAspectRatio, false},
        {Ids::uiViewPortFixedAspectRatio, 1.5},
        {Ids::uiPanelZoom, 1.0},
        {Ids::uiPanelViewPortBackgroundColour, fromLook},
        {Ids::uiPanelBackgroundColour, fromLook},
        {Ids::uiPanelBackgroundColour1, fromLook},
        {Ids::uiPanelBackgroundColour2, fromLook},
        {Ids::uiPanelBackgroundGradientType, 0},
        {Ids::uiPanelImageResource, noneChoice},
        {Ids::uiPanelImageAlpha, 255},
        {Ids::uiPanelImageLayout, (int) juce::RectanglePlacement::stretchToFit},
        {Ids::uiPanelSnapActive, true},
        {Ids::uiPanelSnapSize, 8},
        {Ids::uiPanelPropertiesOnRight, false},
        {Ids::luaPanelPaintBackground, noneChoice},
        {Ids::luaViewPortResized, noneChoice},
        {Ids::luaPanelResized, noneChoice},
        {Ids::luaPanelFileDragDropHandler, noneChoice},
        {Ids::luaPanelFileDragEnterHandler, noneChoice},
        {Ids::luaPanelFileDragExitHandler, noneChoice},
        {Ids::uiPanelInvisibleComponentAlpha, 0.5},
        {Ids::uiPanelTooltipPlacement, (int) juce::BubbleComponent::below},
        {Ids::uiPanelTooltipFont, juce::Font(12.0f).toString()},
        {Ids::uiPanelTooltipColour, fromLook},
        {Ids::uiPanelTooltipBackgroundColour, fromLook},
        {Ids::uiPanelTooltipOutlineColour, fromLook},
        {Ids::uiPanelTooltipCornerRound, 1.0},
        {Ids::uiPanelLegacyMode, false},
        {Ids::uiPanelLookAndFeel, "V4 Light"},
    };

    for (const auto& property : defaults)
        setProperty(property.name, property.value);
}

void NuvraPanelEditor::restoreState(const juce::ValueTree& savedPanelTree)
{
    // Hidden while it changes; a background tab of the document area stays hidden afterwards.
    const bool wasVisible = isVisible();
    setVisible(false);
    // From here until it is cleared, resized places the panes but does not store their sizes.
    restoring = true;

    restoreEditorTree(savedPanelTree.getChildWithName(Ids::uiPanelEditor));
    viewport->getCanvas()->restoreState(savedPanelTree);
    selection.sendChangeMessage();

    // An instance is played, not edited: its editor leaves edit mode too, or it would show the property pane.
    if (manager.isSingleInstance())
    {
        panel.setProperty(Ids::uiPanelEditMode, false, true);
        setProperty(Ids::uiPanelEditMode, false);
    }

    // Called directly, because a saved mode equal to the current one sends no change. It runs
    // while restoring is still set, so its layout leaves the saved pane sizes alone.
    editModeChanged();
    restoring = false;
    setVisible(wasVisible);
}

void NuvraPanelEditor::restoreEditorTree(const juce::ValueTree& saved)
{
    // These two rewrite the colours and the aspect ratio. They go first, so that the saved values are what remains.
    for (const auto& id : {Ids::uiPanelLookAndFeel, Ids::uiPanelCanvasRectangle})
        if (saved.hasProperty(id))
            setProperty(id, saved[id]);

    copyPropertiesWithPrefix(saved, editorTree, {});

    // A panel from before the looks existed keeps its colours and the look that it was drawn for.
    if (!saved.hasProperty(Ids::uiPanelLegacyMode))
    {
        // Set before the look, so that panelLookChanged leaves the restored colours as they are. A
        // tree without this property, an invalid one included, ends up here.
        setProperty(Ids::uiPanelLegacyMode, true);
        setProperty(Ids::uiPanelLookAndFeel, "V3");
    }
}

void NuvraPanelEditor::editModeChanged()
{
    const bool editing = getProperty(Ids::uiPanelEditMode);
    const bool combosOff = getProperty(Ids::uiPanelDisableCombosOnEdit);
    panel.setEditMode(editing);

    if (editing)
    {
        // Only loads the stored sizes into the layout; the resized call at the end of this method
        // applies them.
        setPaneSizes();
        if (combosOff)
            disableCombos();
    }
    else
    {
        selection.deselectAll();
        if (combosOff)
            enableCombos();
    }

    resizerBar.setVisible(editing);
    propertyPane->setVisible(editing);
    if (auto* canvas = getCanvas())
        canvas->getResizeBorder().setVisible(editing);

    // Last, because layoutPanes reads the mode and the item sizes set above.
    resized();
}

void NuvraPanelEditor::setPaneSizes()
{
    // A stored size is in pixels, as resized writes it; the share is used only while the tree has
    // none. Both are preferred sizes, so the panes still shrink to fit a narrow window.
    layout.setItemLayout(0, -0.001, -1.0, editorTree.getProperty(Ids::uiPanelViewPortSize, viewportItemSize));
    layout.setItemLayout(2, -0.001, -1.0, editorTree.getProperty(Ids::uiPanelPropertiesSize, propertiesItemSize));
}

void NuvraPanelEditor::setCombosEnabled(bool shouldBeEnabled)
{
    for (int i = 0; i < panel.getNumModulators(); ++i)
    {
        auto* modulator = panel.getModulatorByIndex(i);
        auto* component = modulator != nullptr ? modulator->getComponent() : nullptr;

        // The type is compared as text. Modulators without a component are passed over.
        if (component != nullptr && component->getProperty(Ids::uiType).toString() == Ids::uiCombo.toString())
            component->setEnabled(shouldBeEnabled);
    }
}

juce::AffineTransform NuvraPanelEditor::getTransformToMoveSelection(int x, int y)
{
    juce::Rectangle<int> box;

    // An empty box is replaced rather than joined, so the origin (0, 0) does not count as part of
    // the selection.
    for (auto* component : selection)
        box = box.isEmpty() ? component->getBounds() : box.getUnion(component->getBounds());

    // With nothing selected the result is the identity transform, which moves nothing.
    if (box.isEmpty())
        return {};

    // For a box at (10, 20) and a target of (50, 20) this is a shift of (40, 0). The components
    // keep their distances, as one shift serves them all.
    return juce::AffineTransform::translation((float) (x - box.getX()), (float) (y - box.getY()));
}

void NuvraPanelEditor::reloadResources(const juce::Array<NuvraPanelResource*>& changedResources)
{
    for (auto* modulator : panel.getModulators())
        if (auto* component = modulator->getComponent())
            component->reloadResources(changedResources);

    // After the components have reloaded, so the repaint shows the new resources.
    relayout();
}

void NuvraPanelEditor::refreshPropertyPanes()
{
    // The pane is null once the destructor has reset it.
    if (propertyPane != nullptr)
        propertyPane->refreshAllPanes();
}

NuvraPanelCanvas* NuvraPanelEditor::getCanvas() const noexcept
{
    return viewport != nullptr ? viewport->getCanvas() : nullptr;
}

void NuvraPanelEditor::setProperty(const juce::Identifier& name, const juce::var& value, bool)
{
    // The undo flag is ignored: without an undo manager, a change made here cannot be undone. An
    // equal value sends no message, and resized depends on that.
    editorTree.setProperty(name, value, nullptr);
}

void NuvraPanelEditor::resized()
{
    if (viewport == nullptr)
        return;

    // These mirror the real size, and a changed one calls resized again. From 600 x 400 to 700 x
    // 500, the width write starts a second pass, whose height write starts a third; that one finds
    // both values equal and lays out, then the outer passes finish. A different value written from
    // elsewhere is replaced here by the real size.
    setProperty(Ids::uiViewPortWidth, getWidth());
    setProperty(Ids::uiViewPortHeight, getHeight());
    layoutPanes();

    // In run mode the property pane is not laid out, and during a restore the saved sizes must
    // survive, so neither case stores anything. valueTreePropertyChanged has no branch for these
    // two properties, so writing them starts no further pass.
    if (!restoring && getProperty(Ids::uiPanelEditMode))
    {
        setProperty(Ids::uiPanelViewPortSize, layout.getItemCurrentAbsoluteSize(0));
        setProperty(Ids::uiPanelPropertiesSize, layout.getItemCurrentAbsoluteSize(2));
    }

    if (viewPortResizedMethod.isCallable() && panel.getLuaManager() != nullptr)
        panel.getMethodManager().call(viewPortResizedMethod, &panel);
}

void NuvraPanelEditor::layoutPanes()
{
    const auto width = getWidth(), height = getHeight();

    if (!getProperty(Ids::uiPanelEditMode))
    {
        // The pane sizes of edit mode are fitted into the width first: a window made narrower in run mode must not
        // leave the viewport, its scroll bar with it, wider than the window.
        juce::Component* noPanes[3] = {};
        // Null entries are sized but not placed. A first item of 800 pixels in a window now 500
        // wide is fitted to 500 at most, so jmax below gives 500; without this step the old 800
        // would win.
        layout.layOutComponents(noPanes, 3, 0, 0, width, height, false, true);
        viewport->setBounds(0, 0, juce::jmax(layout.getItemCurrentAbsoluteSize(0), width), height);
        return;
    }

    juce::Component* panes[] = {viewport.get(), &resizerBar, propertyPane.get()};
    if (getProperty(Ids::uiPanelPropertiesOnRight))
        std::swap(panes[0], panes[2]);

    // The false puts the panes side by side, the true gives each the full height.
    layout.layOutComponents(panes, 3, 0, 0, width, height, false, true);
}

void NuvraPanelEditor::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // The canvas layers' trees are children of this one, so their changes arrive here as well.
    if (tree != editorTree)
        return;

    if (property == Ids::uiPanelEditMode)
        editModeChanged();
    else if (property == Ids::name)
        setName(panel.getPanelWindowTitle());
    else if (property == Ids::uiPanelCanvasRectangle)
        canvasRectangleChanged();
    else if (property == Ids::uiPanelZoom)
    {
        // The point handed over with the zoom is the canvas's centre: a canvas at (0, 0) of 400 x
        // 300 gives (200, 150).
        const auto canvas = viewport->getCanvas()->getBounds();
        viewport->setZoom(getProperty(property), canvas.getX() + canvas.getWidth() / 2,
                          canvas.getY() + canvas.getHeight() / 2);
    }
    else if (property == Ids::luaViewPortResized)
    {
        const auto methodName = getProperty(property).toString();
        if (methodName.isNotEmpty())
            viewPortResizedMethod.bind(
                panel.getLuaManager() != nullptr ? panel.getMethodManager().getMethodByName(methodName) : nullptr);
    }
    else if (property == Ids::uiPanelSnapSize)
        repaintCanvas();
    else if (property == Ids::uiPanelPropertiesOnRight)
    {
        propertyPane->updateTabOrientation();
        // Skipped during a restore; restoreState ends with a layout through editModeChanged.
        if (!manager.isRestoring())
            resized();
    }
    else if (property == Ids::uiPanelDisableCombosOnEdit)
        setCombosEnabled(!((bool) getProperty(property) && (bool) getProperty(Ids::uiPanelEditMode)));
    else if (property == Ids::uiViewPortResizable || property == Ids::uiViewPortShowScrollBars ||
             property == Ids::uiViewPortEnableFixedAspectRatio || property == Ids::uiViewPortFixedAspectRatio ||
             property == Ids::uiViewPortEnableResizeLimits || property == Ids::uiViewPortMinWidth ||
             property == Ids::uiViewPortMinHeight || property == Ids::uiViewPortMaxWidth ||
             property == Ids::uiViewPortMaxHeight || property == Ids::uiViewPortWidth ||
             property == Ids::uiViewPortHeight)
        resized();
    else if (property == Ids::uiPanelMenuBarVisible)
        notifyMainWindow();
    else if (property == Ids::uiPanelLookAndFeel)
        panelLookChanged();
    else if (property == Ids::uiPanelBackgroundGradientType || property == Ids::uiPanelViewPortBackgroundColour ||
             property == Ids::uiPanelBackgroundColour || property == Ids::uiPanelBackgroundColour1 ||
             property == Ids::uiPanelBackgroundColour2)
        relayout();
}

void NuvraPanelEditor::canvasRectangleChanged()
{
    auto* canvas = viewport->getCanvas();
    const auto bounds = parseCanvasRectangle(getProperty(Ids::uiPanelCanvasRectangle).toString());

    // What is no canvas leaves the canvas as it is, and the property says so again.
    if (!bounds.has_value() || bounds->isEmpty())
    {
        // The write comes back to this method. For a canvas that has an area, the text now parses
        // and the second pass runs through with the bounds unchanged.
        setProperty(Ids::uiPanelCanvasRectangle, canvas->getBounds().toString());
        return;
    }

    canvas->setBounds(*bounds);
    // A canvas of 400 x 300 stores about 1.333. A new ratio already runs resized through the
    // listener; the call below covers a ratio that stayed the same.
    setProperty(Ids::uiViewPortFixedAspectRatio, bounds->toDouble().getAspectRatio());
    resized();
}

void NuvraPanelEditor::relayout()
{
    resized();
    repaint();
}

void NuvraPanelEditor::repaintCanvas()
{
    repaint();
}

void NuvraPanelEditor::panelLookChanged()
{
    const auto scheme = getProperty(Ids::uiPanelLookAndFeel).toString();
    auto* canvas = getCanvas();

    // Each old look goes only once nothing uses it any more.
    canvas->setLookAndFeel(nullptr);
    // If the scheme gives no look this is null, and the canvas falls back to the look of its
    // parent.
    canvasLook = createLookAndFeelForScheme(scheme, true, true);
    canvas->setLookAndFeel(canvasLook.get());

    // Held in a local first: the editor switches to the new look, and only then does the move
    // destroy the old one.
    auto newEditorLook = createLookAndFeelForScheme(scheme, true);
    setLookAndFeel(newEditorLook.get());
    editorLook = std::move(newEditorLook);

    // The default becomes a look of the same scheme; a scheme that names no look offers none.
    if (editorLook != nullptr)
        NuvraDefaultLooks::offer(*this, &manager, *editorLook);
    else
        NuvraDefaultLooks::withdraw(*this);

    // Has to follow setLookAndFeel, as the colours are read from the look now in use. In legacy
    // mode the panel keeps its own.
    if (!getProperty(Ids::uiPanelLegacyMode))
        takeColoursFromLook();

    notifyMainWindow();
    refreshPropertyPanes();
    selection.sendChangeMessage();
}

void NuvraPanelEditor::takeColoursFromLook()
{
    // Where the scheme gave no look, this is the one inherited from a parent or the default.
    const auto& look = getLookAndFeel();
    const auto background = look.findColour(juce::ResizableWindow::backgroundColourId);

    setPropertyColour(Ids::uiPanelViewPortBackgroundColour.toString(), background.withAlpha(0.7f));
    setPropertyColour(Ids::uiPanelBackgroundColour.toString(), background);
    setPropertyColour(Ids::uiPanelBackgroundColour1.toString(), background);
    // Takes five sixths of a channel and cuts off the fraction: 255 becomes 212, 100 becomes 83.
    // The alpha is passed on unchanged below, so the colour gets darker but not more transparent.
    const auto darker = [](juce::uint8 component) { return (juce::uint8)(component * 0.8333333); };
    setPropertyColour(Ids::uiPanelBackgroundColour2.toString(),
                      juce::Colour(darker(background.getRed()), darker(background.getGreen()),
                                   darker(background.getBlue()), background.getAlpha()));
    setPropertyColour(Ids::uiPanelTooltipBackgroundColour.toString(),
                      look.findColour(juce::BubbleComponent::backgroundColourId));
    setPropertyColour(Ids::uiPanelTooltipOutlineColour.toString(),
                      look.findColour(juce::BubbleComponent::outlineColourId));
    setPropertyColour(Ids::uiPanelTooltipColour.toString(), look.findColour(juce::Label::textColourId));
}

void NuvraPanelEditor::notifyMainWindow()
{
    // The manager may have no main window, and then there is nothing to tell.
    if (auto* mainWindow = manager.getEditor())
        mainWindow->activePanelChanged();
}
