/*
 * Builds the menu bar's names and popups and handles the picked items that are not commands. Menus
 * are told apart by name, not by index, because a restricted panel or a hidden Programs menu
 * shifts the positions. Most entries are tied to the command manager through addToMenu;
 * menuItemSelected deals only with the MIDI items and the recent files.
 */
#include "plugin/NuvraEditor.h"

#include "plugin/NuvraCommands.h"
#include "plugin/NuvraManager.h"
#include "shared/Files.h"

using namespace NuvraCommands;

namespace
{
// Recent files take their IDs from here upwards: the third one gets 0x9002. Command IDs used in
// the File menu must stay below this, or picking them would also open a recent file.
constexpr int recentFileBase = 0x9000;
} // namespace

juce::StringArray NuvraEditor::getMenuBarNames()
{
    juce::StringArray names{"File", "Edit", "View", "Panel", "MIDI", "Programs", "Tools", "Help"};

    if (isRestricted())
        names.removeString("Panel");

    if (hideProgramsMenu)
        names.removeString("Programs");

    return names;
}

juce::PopupMenu NuvraEditor::getMenuForIndex(int menuIndex, const juce::String&)
{
    // With "Panel" removed, index 3 means "MIDI", so the index has to be looked up in the current
    // names.
    const auto name = getMenuBarNames()[menuIndex];
    juce::PopupMenu menu;

    const auto add = [&](std::initializer_list<juce::CommandID> ids)
    { addToMenu(menu, manager.getCommandManager(), ids); };

    // When restricted, "File" matches no branch and its popup stays empty.
    if (name == "File" && !isRestricted())
    {
        menu = createFileMenu();
    }
    else if (name == "Edit")
    {
        add({copy, cut, paste, separator, undo, redo, separator, showKeyboardMapping, showPreferences});
    }
    else if (name == "View")
    {
        add({zoomIn, zoomOut, separator});

        if (!isRestricted())
            add({refreshPropertyLists, togglePropertyIds});
    }
    else if (name == "Panel")
    {
        add({togglePanelMode, togglePanelLock, toggleCombosOnEdit, separator, showModulatorList, separator,
             showLayerEditor, showLuaEditor, showLuaConsole});
    }
    else if (name == "MIDI")
    {
        if (!isRestricted())
            add({showMidiSettings});

        // These items are not commands: their IDs come back through menuItemSelected, which hands
        // them to midiMenu again.
        midiMenu.addItemsTo(menu);
    }
    else if (name == "Programs")
    {
        menu.addSectionHeader("Snapshots");
        add({sendSnapshot, toggleSnapshotOnLoad, toggleSnapshotOnProgramChange});
    }
    else if (name == "Tools")
    {
        add({showMidiMonitor, showMidiCalculator, showLogViewer, dumpComparatorTables});
    }
    else if (name == "Help")
    {
        add({showAbout, separator});
    }

    return menu;
}

juce::PopupMenu NuvraEditor::createFileMenu()
{
    auto& commandManager = manager.getCommandManager();

    juce::PopupMenu recent;
    int itemId = recentFileBase;

    // IDs follow the order of the list, so that openRecentFile can turn an ID back into a
    // position.
    for (const auto& path : manager.getRecentFiles())
        recent.addItem(itemId++, path);

    juce::PopupMenu exports;
    addToMenu(exports, commandManager,
              {exportXml, exportCompressedXml, exportBinary, exportCompressedBinary, exportWithResources,
               exportInstance, exportRestrictedInstance, separator, regenerateUid});

    juce::PopupMenu menu;
    addToMenu(menu, commandManager, {newPanel, separator, openPanel});
    // The submenu is greyed out while there are no recent files.
    menu.addSubMenu("Open recent", recent, recent.getNumItems() > 0);
    addToMenu(menu, commandManager, {separator, save, saveAs, saveVersioned});
    menu.addSubMenu("Export", exports);
    addToMenu(menu, commandManager, {closePanel});
    return menu;
}

void NuvraEditor::menuItemSelected(int itemId, int menuIndex)
{
    const auto name = getMenuBarNames()[menuIndex];

    if (name == "MIDI")
        midiMenu.itemSelected(itemId);
    else if (name == "File" && itemId >= recentFileBase)
        openRecentFile(itemId - recentFileBase);
}

void NuvraEditor::openRecentFile(int index)
{
    // The list is read afresh, so the index is right only if the list has not changed since the
    // menu was built.
    const auto path = manager.getRecentFiles()[index];

    // A file that no longer exists is passed over without a message.
    if (const auto file = fileFromPath(path); file.existsAsFile())
        manager.openPanel(file);
}
