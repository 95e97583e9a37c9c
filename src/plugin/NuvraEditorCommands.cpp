/*
 * Offers the editor's commands to JUCE's command manager and carries them out. What a command is
 * called, which key it has and when it is available come from the table behind getDefinitions, and
 * perform accepts only IDs that findDefinition knows. From perform, an ID up to refreshDevices
 * goes to performGlobalCommand, and a higher one goes to performPanelCommand with the active panel
 * editor. The numeric order of the IDs therefore matters. Ticks and switching both use
 * getSwitchedPanelProperty, so a menu tick shows the same property that the command flips.
 */
#include "plugin/NuvraEditor.h"

#include "dialogs/NuvraAbout.h"
#include "ids/NuvraIdentifiers.h"
#include "midi/NuvraMIDIDeviceManager.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelUndoManager.h"
#include "panel/NuvraPanelWindowManager.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "panel_editor/NuvraPanelViewport.h"
#include "plugin/NuvraCommands.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraManagerWindowManager.h"
#include "plugin/NuvraSettings.h"
#include "shared/NuvraDialogs.h"

#include <juce_gui_extra/juce_gui_extra.h>

using namespace NuvraCommands;

namespace
{
/** A command that follows the last one sooner than this is taken for a bouncing key. */
constexpr double minimumCommandGapMs = 20;
constexpr double zoomStep = 0.1;

/** The panel property that a command switches on and off; null for the other commands. */
juce::Identifier getSwitchedPanelProperty(juce::CommandID commandID)
{
    switch (commandID)
    {
    case togglePropertyIds: return Ids::panelPropertyDisplayIDs;
    case toggleSnapshotOnLoad: return Ids::panelMidiSnapshotAfterLoad;
    case toggleSnapshotOnProgramChange: return Ids::panelMidiSnapshotAfterProgramChange;
    default:
        // The distance from routingBase is the option's number: routingBase + 3 asks for option 3.
        // An ID above routingBase that has no case here counts as a MIDI option, so other kinds of
        // command must stay below it.
        return commandID > routingBase ? NuvraPanel::getMidiOptionIdentifier(commandID - routingBase)
                                       : juce::Identifier();
    }
}

void toggle(NuvraLuaObject& object, const juce::Identifier& property)
{
    object.setProperty(property, !object.getProperty(property), true);
}

void changeZoom(NuvraPanelEditor& panelEditor, double change)
{
    const double zoom = (double) panelEditor.getProperty(Ids::uiPanelZoom) + change;

    // A step that would leave the range is dropped, not shortened: at 0.05 below maxZoom, a step
    // of 0.1 changes nothing.
    if (zoom >= NuvraPanelViewport::minZoom && zoom <= NuvraPanelViewport::maxZoom)
        panelEditor.setProperty(Ids::uiPanelZoom, zoom);
}

void closeAfterAsking(NuvraManager& manager, NuvraPanelEditor& panelEditor)
{
    // The host may replace the panels, or close its window, while the questions are open.
    const juce::Component::SafePointer<NuvraPanelEditor> stillOpen(&panelEditor);
    const juce::Component::SafePointer<juce::Component> editor(manager.getEditor());

    // The answer may come after this function has returned. The manager is captured as a plain
    // reference, so it is used only once both pointers have proved to be alive.
    panelEditor.getPanel().askSaveChanges(true,
                                          [&manager, stillOpen, editor](bool mayClose)
                                          {
                                              if (mayClose && stillOpen != nullptr && editor != nullptr)
                                                  manager.removePanel(stillOpen);
                                          });
}

// View must be a component that can be built from the manager alone. The dialog takes ownership of
// it.
template <typename View>
void showView(NuvraManager& manager, const juce::String& title, bool resizable)
{
    NuvraWindowManager::showDialog(title, std::make_unique<View>(manager), resizable, manager.getEditor());
}

void showKeyboardMappingDialog(NuvraManager& manager)
{
    auto& mappings = *manager.getCommandManager().getKeyMappings();

    // The window goes with the editor: with the content left, the editor and its mappings are there.
    NuvraWindowManager::showDialog(
        "Keyboard mapping", std::make_unique<juce::KeyMappingEditorComponent>(mappings, true), true,
        manager.getEditor(),
        [self = juce::WeakReference<NuvraManager>(&manager), &mappings](int, juce::Component* content)
        {
            // Null content means that the window went down with the editor; the mappings may be
            // gone too, so neither is touched. createXml(true) writes only the differences from
            // the default keys, so a later change to a default still takes effect where the user
            // has not remapped it.
            if (content != nullptr && self != nullptr)
                self->setProperty(Ids::nuvraKeyboardMapping, mappings.createXml(true)->toString());
        });
}

// These two are not members of the editor: the host may close its window while a command shows a dialog.

void performGlobalCommand(juce::CommandID commandID, NuvraManager& manager)
{
    // Nothing here may rely on an active panel, as perform does not look for one on this path. An
    // ID without a case does nothing.
    switch (commandID)
    {
    case openPanel: return manager.openPanelDialog();
    case newPanel: manager.addPanel({}); return;
    case showPreferences: return showView<NuvraSettings>(manager, "Nuvra/Settings", true);
    case showAbout: return showView<NuvraAbout>(manager, "Nuvra/About", false);
    case showMidiMonitor: return manager.getWindowManager().showWindow(NuvraManagerWindowManager::MidiMonWindow);
    case showLogViewer: return manager.getWindowManager().showWindow(NuvraManagerWindowManager::LogViewer);
    case showMidiCalculator: return manager.getWindowManager().showWindow(NuvraManagerWindowManager::MIDICalculator);
    case showKeyboardMapping: return showKeyboardMappingDialog(manager);
    case refreshDevices: return manager.getMIDIDeviceManager().refreshDevices();
    default: return;
    }
}

void performPanelCommand(juce::CommandID commandID, NuvraManager& manager, NuvraPanelEditor& panelEditor)
{
    auto& panel = panelEditor.getPanel();
    auto& canvas = *panelEditor.getCanvas();
    auto& windows = panel.getWindowManager();

    // This must come before the switch, whose default branch saves the panel: without it,
    // switching a MIDI option would end in savePanelAs.
    if (const auto property = getSwitchedPanelProperty(commandID); property.isValid())
        return toggle(panel, property);

    // clang-format off
    switch (commandID)
    {
    case zoomIn:               changeZoom(panelEditor, zoomStep); break;
    case zoomOut:              changeZoom(panelEditor, -zoomStep); break;
    case copy:                 canvas.copyToClipboard(); break;
    // The copy has to come first, while the selected components still exist.
    case cut:                  canvas.copyToClipboard(); canvas.deleteSelectedComponents(); break;
    case paste:                canvas.pasteFromClipboard(); break;
    case undo:                 panel.getUndoManager()->undoStep(); break;
    case redo:                 panel.getUndoManager()->redoStep(); break;
    case save:                 panel.savePanel(); break;
    // savePanelAs takes a command ID as its format, so "save as" is the same as the plain XML
    // export.
    case saveAs:               panel.savePanelAs(exportXml); break;
    case saveVersioned:        panel.saveVersioned(); break;
    case closePanel:           closeAfterAsking(manager, panelEditor); break;
    // This switch and the next two live in the panel editor's properties, not the panel's, which
    // is why getSwitchedPanelProperty leaves them out.
    case togglePanelMode:      toggle(panelEditor, Ids::uiPanelEditMode); break;
    case togglePanelLock:      toggle(panelEditor, Ids::uiPanelLock); break;
    case toggleCombosOnEdit:   toggle(panelEditor, Ids::uiPanelDisableCombosOnEdit); break;
    case sendSnapshot:         panel.sendSnapshot(); break;
    case dumpComparatorTables: panel.dumpComparatorTables(); break;
    case refreshPropertyLists: panelEditor.refreshPropertyPanes(); break;
    case showMidiSettings:     windows.toggleWindow(NuvraPanelWindowManager::MIDISettings, true); break;
    case showLuaEditor:        windows.toggleWindow(NuvraPanelWindowManager::LuaMethodEditor, true); break;
    case showModulatorList:    windows.toggleWindow(NuvraPanelWindowManager::ModulatorList, true); break;
    case showLayerEditor:      windows.toggleWindow(NuvraPanelWindowManager::LayerEditor, true); break;
    case showLuaConsole:       windows.toggleWindow(NuvraPanelWindowManager::LuaConsole, true); break;
    // The command ID itself selects the export format. A new panel command needs its own case
    // above, or it ends up here as a save.
    default:                   panel.savePanelAs(commandID); break; // Only the exports are left.
    }
    // clang-format on
}
} // namespace

juce::ApplicationCommandTarget* NuvraEditor::getNextCommandTarget()
{
    // Commands that the editor does not know are passed on to a parent component that is a command
    // target, if there is one.
    return findFirstTargetParentComponent();
}

void NuvraEditor::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    for (const auto& definition : getDefinitions())
        commands.add(definition.id);
}

void NuvraEditor::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    const auto* definition = findDefinition(commandID);

    // An unknown ID leaves the result as JUCE passed it in.
    if (definition == nullptr)
        return;

    juce::String shortName(definition->shortName);

    // Shows the active panel's UID in the menu text, or empty brackets when no panel is active.
    if (commandID == regenerateUid)
        shortName << " [" << (isPanelActive() ? getActivePanel()->getProperty(Ids::panelUID).toString() : "") << "]";

    // The category is only the heading under which the key mapping editor lists the command.
    // Whether a panel is needed is decided in perform, by a different bound.
    result.setInfo(shortName, definition->description, commandID <= showKeyboardMapping ? "Global" : "Panel", 0);
    result.setActive(isAvailable(definition->availability));
    result.setTicked(isCommandTicked(commandID));

    if (definition->defaultKey.isValid())
        result.defaultKeypresses.addIfNotAlreadyThere(definition->defaultKey);
}

bool NuvraEditor::isAvailable(Availability availability) const
{
    switch (availability)
    {
    case Availability::unlessRestricted: return !isRestricted();
    case Availability::withPanel: return isPanelActive();
    case Availability::withEditablePanel: return isPanelActive(true);
    default: return true;
    }
}

bool NuvraEditor::isCommandTicked(juce::CommandID commandID) const
{
    // isPanelActive comes first because the panel editor is dereferenced straight after it. The
    // same goes for the checks below.
    if (commandID == togglePanelLock)
        return isPanelActive(true) && getActivePanelEditor()->getProperty(Ids::uiPanelLock);

    if (commandID == toggleCombosOnEdit)
        return isPanelActive(true) && getActivePanelEditor()->getProperty(Ids::uiPanelDisableCombosOnEdit);

    const auto property = getSwitchedPanelProperty(commandID);
    // A command that switches nothing has a null property and so is not ticked.
    return property.isValid() && isPanelActive() && getActivePanel()->getProperty(property);
}

bool NuvraEditor::perform(const InvocationInfo& info)
{
    const double now = getCommandTime();

    // With the last command at 1000 ms, one at 1015 is dropped and one at 1020 runs. A dropped
    // command does not move lastCommandTime, so a steady stream of repeats still gets through at
    // intervals. True is returned even then, since JUCE takes false as a failure to handle the
    // command.
    if (findDefinition(info.commandID) == nullptr || (lastCommandTime && now - *lastCommandTime < minimumCommandGapMs))
        return true;

    lastCommandTime = now;

    // What the command opens is this window's.
    const NuvraDialogs::ScopedServing serving(this);
    // Without an active panel editor, a panel command falls through both branches and still counts
    // as handled.
    if (info.commandID <= refreshDevices)
        performGlobalCommand(info.commandID, manager);
    else if (auto* panelEditor = getActivePanelEditor())
        performPanelCommand(info.commandID, manager, *panelEditor);

    return true;
}
