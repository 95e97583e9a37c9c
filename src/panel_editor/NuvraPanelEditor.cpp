#include "panel_editor/NuvraPanelEditor.h"

#include "components/NuvraComponent.h"
#include "ids/NuvraIdentifiers.h"
#include "lookandfeel/NuvraColourSchemes.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelViewport.h"
#include "plugin/NuvraEditor.h"
#include "plugin/NuvraManager.h"
#include "property_editor/NuvraPanelProperties.h"
#include "shared/Utilities.h"

NuvraPanelEditor::NuvraPanelEditor(NuvraPanel& owner, NuvraManager& applicationManager, const juce::String& name)
    : panel(owner), manager(applicationManager), editorTree(Ids::uiPanelEditor)
{
    // Only an exported instance may do without scroll bars: an author must be able to reach the whole canvas.
    const bool showScrollBars =
        manager.getInstanceTree().getChildWithName(Ids::uiPanelEditor).getProperty(Ids::uiViewPortShowScrollBars, true);

    viewport = std::make_unique<NuvraPanelViewport>(*this, showScrollBars);
    addAndMakeVisible(*viewport);

    shareWithScriptsOf(panel);
    editorTree.addListener(this);
    setDefaultProperties(name);
    properties = std::make_unique<NuvraPanelProperties>(*this);
    addChildComponent(*properties);
    properties->setVisible(getProperty(Ids::uiPanelEditMode));
    setSize(600, 400);
}

NuvraPanelEditor::~NuvraPanelEditor()
{
    editorTree.removeListener(this);
    editorTree.getParent().removeChild(editorTree, nullptr);
    properties.reset();
    viewport.reset();
    setLookAndFeel(nullptr);
}

void NuvraPanelEditor::setDefaultProperties(const juce::String& name)
{
    // The look comes last and fills in the colours; they are listed to give them their place in the tree.
    const juce::String fromLook;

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
    restoreEditorTree(savedPanelTree.getChildWithName(Ids::uiPanelEditor));
    viewport->getCanvas().restoreState(savedPanelTree);

    if (manager.isSingleInstance())
        panel.setProperty(Ids::uiPanelEditMode, false, true);

    editModeChanged();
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
        setProperty(Ids::uiPanelLegacyMode, true);
        setProperty(Ids::uiPanelLookAndFeel, "V3");
    }

    editorTree.removeAllChildren(nullptr);

    for (const auto& layer : saved)
        editorTree.appendChild(layer.createCopy(), nullptr);
}

void NuvraPanelEditor::editModeChanged()
{
    panel.setEditMode(getProperty(Ids::uiPanelEditMode));
    if (properties != nullptr)
    {
        properties->setVisible(getProperty(Ids::uiPanelEditMode));
        resized();
    }
}

void NuvraPanelEditor::reloadResources(const juce::Array<NuvraPanelResource*>& changedResources)
{
    for (auto* modulator : panel.getModulators())
        if (auto* component = modulator->getComponent())
            component->reloadResources(changedResources);

    repaint();
}

void NuvraPanelEditor::refreshPropertyPanes()
{
    if (properties != nullptr)
        properties->refreshAllPanes();
}

NuvraPanelCanvas* NuvraPanelEditor::getCanvas() const noexcept
{
    return viewport != nullptr ? &viewport->getCanvas() : nullptr;
}

void NuvraPanelEditor::setProperty(const juce::Identifier& name, const juce::var& value, bool)
{
    editorTree.setProperty(name, value, nullptr);
}

void NuvraPanelEditor::resized()
{
    auto bounds = getLocalBounds();
    // The pane shows while editing, at its stored width but never more than half the editor.
    if (properties != nullptr && properties->isVisible())
        properties->setBounds(bounds.removeFromRight(
            juce::jmin(getWidth() / 2, static_cast<int>(getProperty(Ids::uiPanelPropertiesSize)))));
    viewport->setBounds(bounds);
}

void NuvraPanelEditor::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != editorTree)
        return;

    if (property == Ids::uiPanelEditMode)
        editModeChanged();
    else if (property == Ids::name)
        setName(panel.getPanelWindowTitle());
    else if (property == Ids::uiPanelCanvasRectangle)
        canvasRectangleChanged();
    else if (property == Ids::uiPanelZoom)
        viewport->setZoom(getProperty(property));
    else if (property == Ids::uiPanelPropertiesOnRight && properties != nullptr)
        properties->updateTabOrientation();
    else if (property == Ids::uiPanelMenuBarVisible)
        notifyMainWindow();
    else if (property == Ids::uiPanelLookAndFeel)
        panelLookChanged();
    else if (property == Ids::uiPanelViewPortBackgroundColour || property == Ids::uiPanelBackgroundColour)
        repaint();
}

void NuvraPanelEditor::canvasRectangleChanged()
{
    const auto bounds = juce::Rectangle<int>::fromString(getProperty(Ids::uiPanelCanvasRectangle).toString());
    viewport->getCanvas().setBounds(bounds);

    if (!bounds.isEmpty())
        setProperty(Ids::uiViewPortFixedAspectRatio, bounds.toDouble().getAspectRatio());
}

void NuvraPanelEditor::panelLookChanged()
{
    auto newLook = createLookAndFeelForScheme(getProperty(Ids::uiPanelLookAndFeel), true);
    setLookAndFeel(newLook.get());
    panelLook = std::move(newLook);

    if (!getProperty(Ids::uiPanelLegacyMode))
        takeColoursFromLook();

    notifyMainWindow();
    refreshPropertyPanes();
}

void NuvraPanelEditor::takeColoursFromLook()
{
    const auto& look = getLookAndFeel();
    const auto background = look.findColour(juce::ResizableWindow::backgroundColourId);

    setPropertyColour(Ids::uiPanelViewPortBackgroundColour.toString(), background.withAlpha(0.7f));
    setPropertyColour(Ids::uiPanelBackgroundColour.toString(), background);
    setPropertyColour(Ids::uiPanelBackgroundColour1.toString(), background);
    setPropertyColour(Ids::uiPanelBackgroundColour2.toString(), background.darker(0.2f));
    setPropertyColour(Ids::uiPanelTooltipBackgroundColour.toString(),
                      look.findColour(juce::BubbleComponent::backgroundColourId));
    setPropertyColour(Ids::uiPanelTooltipOutlineColour.toString(),
                      look.findColour(juce::BubbleComponent::outlineColourId));
    setPropertyColour(Ids::uiPanelTooltipColour.toString(), look.findColour(juce::Label::textColourId));
}

void NuvraPanelEditor::notifyMainWindow()
{
    if (auto* mainWindow = manager.getEditor())
        mainWindow->activePanelChanged();
}
