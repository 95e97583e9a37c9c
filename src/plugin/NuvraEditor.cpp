#include "plugin/NuvraEditor.h"

#include "ids/NuvraIdentifiers.h"
#include "lookandfeel/NuvraAlertLook.h"
#include "lookandfeel/NuvraColourSchemes.h"
#include "lookandfeel/NuvraDefaultLooks.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraDocumentPanel.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "shared/ReadableXml.h"
#include "shared/WindowLimits.h"
#include "shared/WindowRepainter.h"

namespace
{
constexpr int defaultWidth = 800;
constexpr int defaultHeight = 600;
constexpr int defaultMenuBarHeight = 24;
constexpr int resizeCornerSize = 24;
} // namespace

NuvraEditor::NuvraEditor(NuvraProcessor& nuvraProcessor, NuvraManager& applicationManager)
    : juce::AudioProcessorEditor(nuvraProcessor), owner(nuvraProcessor), manager(applicationManager),
      midiMenu(applicationManager)
{
    setColourScheme(getColourSchemeByName(manager.getProperty(Ids::nuvraColourScheme)));
    setUsingNativeAlertWindows(manager.getProperty(Ids::nuvraNativeAlerts));
    becomeDefaultLookAndFeel();
    setUpCommands();
    WindowRepainter::install();

    addAndMakeVisible(menuBar);
    addAndMakeVisible(manager.getDocumentPanel());

    if (!isRestricted())
        addAndMakeVisible(resizeCorner);
    else if (auto* panelEditor = getActivePanelEditor())
        readHiddenMenus(*panelEditor);

    restoreBounds();
    activePanelChanged();
}

NuvraEditor::~NuvraEditor()
{
    manager.setEditor(nullptr);
    manager.getCommandManager().setFirstCommandTarget(nullptr);
    removeChildComponent(&manager.getDocumentPanel());
    menuBar.setLookAndFeel(nullptr);
    resignAsDefaultLookAndFeel();
}

void NuvraEditor::becomeDefaultLookAndFeel()
{
    // Set on the window too, so that it keeps its own scheme when another instance opens a window.
    setLookAndFeel(this);
    NuvraDefaultLooks::offer(*this, &manager, *this);
}

void NuvraEditor::resignAsDefaultLookAndFeel()
{
    setLookAndFeel(nullptr);
    NuvraDefaultLooks::withdraw(*this);
}

void NuvraEditor::setUpCommands()
{
    auto& commandManager = manager.getCommandManager();
    commandManager.setFirstCommandTarget(this);
    setApplicationCommandManagerToWatch(&commandManager);

    // An earlier window has left its commands and keys behind.
    commandManager.clearCommands();
    commandManager.registerAllCommandsForTarget(this);

    if (const auto mapping = parseWholeXml(manager.getProperty(Ids::nuvraKeyboardMapping).toString()))
        commandManager.getKeyMappings()->restoreFromXml(*mapping);

    addKeyListener(commandManager.getKeyMappings());
    setWantsKeyboardFocus(true);
}

bool NuvraEditor::keyPressed(const juce::KeyPress& key)
{
    // The canvas's keys, wherever in this window the keyboard focus is (a part of the control just clicked, the
    // viewport, a button of the pane), or when it is nowhere, as a host that hands the keys on leaves it. When the
    // focus is inside the canvas, the canvas has had them on their way here.
    auto* panelEditor = getActivePanelEditor();
    auto* canvas = panelEditor != nullptr ? panelEditor->getCanvas() : nullptr;
    if (canvas == nullptr || !NuvraPanelCanvas::isSelectionKey(key))
        return false;

    auto* focused = getCurrentlyFocusedComponent();
    if (focused != nullptr && (focused == canvas || canvas->isParentOf(focused)))
        return false;

    return canvas->keyPressed(key, focused != nullptr ? focused : this);
}

void NuvraEditor::restoreBounds()
{
    const auto stored = manager.getProperty(Ids::nuvraEditorBounds).toString();
    auto* panelEditor = getActivePanelEditor();

    // The first time that an exported instance opens, this sizes the window to the panel's canvas.
    manager.setEditor(this);

    auto bounds = stored.isEmpty() ? getBounds() : juce::Rectangle<int>::fromString(stored);

    // Stored bounds are the whole window; only the size of the canvas lacks the menu bar. A window without
    // any area could never be dragged open again.
    if (bounds.isEmpty())
        bounds.setSize(defaultWidth, defaultHeight);
    else if (stored.isEmpty() && panelEditor != nullptr && panelEditor->getProperty(Ids::uiPanelMenuBarVisible))
        bounds.setHeight(bounds.getHeight() + getMenuBarHeight());

    if (isRestricted() && panelEditor != nullptr)
        applyResizeRules(*panelEditor, bounds);

    setBounds(bounds);
}

void NuvraEditor::applyResizeRules(const NuvraPanelEditor& panelEditor, juce::Rectangle<int> initialBounds)
{
    const bool fixedRatio = panelEditor.getProperty(Ids::uiViewPortEnableFixedAspectRatio);
    const double ratio = panelEditor.getProperty(Ids::uiViewPortFixedAspectRatio);
    const bool limited = panelEditor.getProperty(Ids::uiViewPortEnableResizeLimits);
    const int minWidth = panelEditor.getProperty(Ids::uiViewPortMinWidth);
    const int minHeight = panelEditor.getProperty(Ids::uiViewPortMinHeight);
    const int maxWidth = panelEditor.getProperty(Ids::uiViewPortMaxWidth);
    const int maxHeight = panelEditor.getProperty(Ids::uiViewPortMaxHeight);

    if (fixedRatio)
    {
        getConstrainer()->setFixedAspectRatio(ratio);

        if (!limited)
            getConstrainer()->setMinimumSize(initialBounds.getWidth(), initialBounds.getHeight());
        else if (ratio > 0 && minWidth != 0 && maxWidth != 0)
            setResizeLimits(minWidth, juce::roundToInt(minWidth / ratio), maxWidth, juce::roundToInt(maxWidth / ratio));
    }
    else if (limited && minWidth != 0 && minHeight != 0 && maxWidth != 0 && maxHeight != 0)
    {
        setResizeLimits(minWidth, minHeight, maxWidth, maxHeight);
    }

    // Last, because setting limits also allows the host to resize.
    setResizable(panelEditor.getProperty(Ids::uiViewPortResizable), true);
}

void NuvraEditor::readHiddenMenus(const NuvraPanelEditor& panelEditor)
{
    hideProgramsMenu = panelEditor.getProperty(Ids::uiPanelProgramsMenuHideOnExport);
    midiMenu.hideController = panelEditor.getProperty(Ids::uiPanelMidiControllerMenuHideOnExport);
    midiMenu.hideThru = panelEditor.getProperty(Ids::uiPanelMidiThruMenuHideOnExport);
    midiMenu.hideChannels = panelEditor.getProperty(Ids::uiPanelMidiChannelMenuHideOnExport);
    menuBar.menuBarItemsChanged(this);
}

void NuvraEditor::activePanelChanged()
{
    owner.sendChangeMessage();

    auto* panelEditor = getActivePanelEditor();

    if (panelEditor == nullptr)
        return;

    if (const bool wanted = panelEditor->getProperty(Ids::uiPanelMenuBarVisible); wanted != menuBar.isVisible())
    {
        menuBar.setVisible(wanted);
        resized();
    }

    setLookAndFeelByName(panelEditor->getProperty(Ids::uiPanelLookAndFeel));
}

void NuvraEditor::setLookAndFeelByName(const juce::String& lookName)
{
    // Every change of a panel's title comes through here.
    if (menuBarLook != nullptr && lookName == menuBarLookName)
        return;

    auto newLook = createLookAndFeelForScheme(lookName, true);

    if (newLook == nullptr)
        newLook = std::make_unique<juce::LookAndFeel_V4>(getLightColourScheme());

    menuBar.setLookAndFeel(newLook.get());
    menuBar.resized(); // The looks differ in their fonts.
    menuBarLook = std::move(newLook);
    menuBarLookName = lookName;
}

NuvraEditor::ColourScheme NuvraEditor::getColourSchemeByName(const juce::var& schemeName)
{
    return findColourScheme(schemeName.toString()).value_or(getLightColourScheme());
}

bool NuvraEditor::isPanelActive(bool notRestricted) const
{
    return getActivePanelEditor() != nullptr && !(notRestricted && isRestricted());
}

NuvraPanelEditor* NuvraEditor::getActivePanelEditor() const
{
    return manager.getDocumentPanel().getActivePanelEditor();
}

NuvraPanel* NuvraEditor::getActivePanel() const
{
    return manager.getActivePanel();
}

bool NuvraEditor::isRestricted() const
{
    return manager.getInstanceMode() == InstanceSingleRestriced;
}

int NuvraEditor::getMenuBarHeight() const
{
    return manager.getManagerTree().getProperty(Ids::nuvraMenuBarHeight, defaultMenuBarHeight);
}

void NuvraEditor::paint(juce::Graphics& g)
{
    g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));

    // A V4 menu bar is translucent: over another scheme's background its text would be hard to read.
    if (menuBar.isVisible())
    {
        g.setColour(menuBar.findColour(juce::ResizableWindow::backgroundColourId));
        g.fillRect(menuBar.getBounds());
    }
}

void NuvraEditor::resized()
{
    if (getWidth() > maxWindowSize || getHeight() > maxWindowSize)
        return setSize(juce::jmin(getWidth(), maxWindowSize), juce::jmin(getHeight(), maxWindowSize));

    auto area = getLocalBounds();

    if (menuBar.isVisible())
        menuBar.setBounds(area.removeFromTop(getMenuBarHeight()));

    manager.getDocumentPanel().setBounds(area);
    resizeCorner.setBounds(getWidth() - resizeCornerSize, getHeight() - resizeCornerSize, resizeCornerSize,
                           resizeCornerSize);
    manager.setProperty(Ids::nuvraEditorBounds, getBounds().toString());
}

void NuvraEditor::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                               juce::TextLayout& textLayout)
{
    // The editor is the default look while it is open, and so draws the alerts.
    drawAlertBoxWithIconBeside(g, alert, textArea, textLayout, true, getAlertWindowButtonHeight());
}
