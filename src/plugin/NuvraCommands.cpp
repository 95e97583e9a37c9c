/*
 * Keeps the application's commands in one constant table and serves lookups and menus from their
 * numbers. The table pairs each command with the condition for its use, its texts and an optional
 * default key; the conditions are only recorded here, so whoever reads the table has to apply
 * them. Lookups scan that table, while menus bypass it and hand the bare numbers to the command
 * manager. A command must therefore be registered with the manager before a menu that shows it is
 * built.
 */
#include "plugin/NuvraCommands.h"

namespace NuvraCommands
{
// The table is built on the first call and shared by all later ones. It is constant and never
// grows, so references and pointers to its entries stay valid until the program ends. The texts
// are string literals, so the entries can hold plain pointers to them without owning anything.
const std::vector<Definition>& getDefinitions()
{
    constexpr auto always = Availability::always;
    constexpr auto unlessRestricted = Availability::unlessRestricted;
    constexpr auto withPanel = Availability::withPanel;
    constexpr auto withEditablePanel = Availability::withEditablePanel;
    // JUCE maps this modifier to the Command key on macOS and to Control elsewhere, so one table
    // serves all platforms.
    constexpr int control = juce::ModifierKeys::commandModifier;
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    constexpr int alt = juce::ModifierKeys::altModifier;
    // The last argument is the typed character. Zero leaves it open, so a key press is matched by
    // its key code and modifiers alone, whatever character the keyboard layout produces.
    const auto key = [](int keyCode, int modifiers) { return juce::KeyPress(keyCode, modifiers, 0); };

    // Entries follow the field order of Definition, and one that stops after the description, such
    // as closePanel, gets an invalid key press, meaning no default key. No two entries share a
    // default: save, saveAs and saveVersioned all use 's' but differ in their modifiers, and a new
    // entry needs a free combination too. Position does not affect lookups, only the order in
    // which readers of the table see the commands.
    static const std::vector<Definition> definitions = {
        // A restricted instance has no way back from a second panel, and the host would save that one in its place.
        {openPanel, unlessRestricted, "Open Panel", "Open a panel from a file", key('o', control)},
        {newPanel, unlessRestricted, "New Panel", "Create a new empty panel", key('n', control)},
        {showPreferences, always, "Preferences", "Show global NUVRA preferences", key('p', control)},
        {showMidiMonitor, always, "MIDI Monitor", "A small MIDI monitor that will display received and sent data",
         key('m', control)},
        {showLogViewer, always, "Log viewer", "You can view diagnostic messages here, useful when debugging problems",
         key('l', control)},
        {showMidiCalculator, always, "MIDI Calculator", "A useful tool to translate Heximal, Binary, Decimal values",
         key('j', control)},
        {showAbout, always, "About", "About NUVRA", key('a', control)},
        {showKeyboardMapping, always, "Keyboard mapping", "Change default keyboard mappings", key('k', control)},
        {togglePropertyIds, withPanel, "Property IDs/Names", "View property names or property IDs"},
        {zoomIn, withPanel, "Zoom In", "Zoom in the panel", key('+', control)},
        {zoomOut, withPanel, "Zoom Out", "Zoom out the panel", key('-', control)},
        {copy, withEditablePanel, "Copy", "Copy selected components to clipboard", key('c', control)},
        {cut, withEditablePanel, "Cut", "Cut selected components to clipboard", key('x', control)},
        {paste, withEditablePanel, "Paste", "Paste components from clipboard", key('v', control)},
        {undo, withEditablePanel, "Undo", "Undo last transaction", key('z', control)},
        {redo, withEditablePanel, "Redo", "Redo last transaction", key('y', control)},
        {save, withEditablePanel, "Save", "Save panel to a file", key('s', control)},
        {closePanel, withEditablePanel, "Close", "Close the current panel"},
        {saveAs, withEditablePanel, "Save As", "Save panel as a new file", key('s', control | shift)},
        {saveVersioned, withEditablePanel, "Save versioned", "Save panel to a new versioned file",
         key('s', shift | alt)},
        {togglePanelMode, withEditablePanel, "Panel mode", "Switches panel from and to EDIT mode", key('e', control)},
        {togglePanelLock, withEditablePanel, "Panel lock", "Locks components in edit mode", key('l', control | shift)},
        {toggleCombosOnEdit, withEditablePanel, "Disable combos on edit",
         "Combo boxes will not open when editing panel"},
        {sendSnapshot, withPanel, "Send Snapshot", "Send all values from the panel as their defines MIDI messages"},
        {refreshDevices, always, "Refresh devices", "Refresh the list of devices available in the OS"},
        {showLuaEditor, withEditablePanel, "LUA Editor", "Show/hide the LUA editor window"},
        {showLuaConsole, withEditablePanel, "LUA Console", "Show/hide the LUA console"},
        {dumpComparatorTables, withPanel, "Comparator tables", "Show/hide the dump for the comparator tables"},
        {showModulatorList, withEditablePanel, "Modulator list", "Show/hide the modulator list window"},
        {showLayerEditor, withEditablePanel, "Layer editor", "Show/hide the layer editor"},
        {refreshPropertyLists, withPanel, "Refresh property lists",
         "Refreshes all dynamic lists that occur in the property pane"},
        {exportXml, withEditablePanel, "Export XML",
         "Export panel to a XML file with no compression, might be very large"},
        {exportCompressedXml, withEditablePanel, "Export compressed XML", "Export panel to a zlib compressed XML file"},
        {exportBinary, withEditablePanel, "Export binary",
         "Export panel to a binary file, unlike XML is unreadable but loads faster"},
        {exportCompressedBinary, withEditablePanel, "Export compressed binary",
         "Export panel to a zlib compressed binary file"},
        {exportWithResources, withEditablePanel, "Export compressed binary + resources",
         "Export panel to a zlib compressed binary file with resources included"},
        {exportInstance, withEditablePanel, "Export instance",
         "Exports the panel as a standalone instance (executable/loadable file)"},
        {exportRestrictedInstance, withEditablePanel, "Export restricted instance",
         "Exports the panel as a standalone restricted instance (executable/loadable file). It won't be editable."},
        {regenerateUid, withEditablePanel, "Re-generate UID", "Each panel has a Unique ID that can be re-generated"},
        {showMidiSettings, withEditablePanel, "Settings", "Show a more user friendly MIDI settings dialog"},
        {inputFromHost, always, "Input from plugin host", "Accept MIDI events from host and process them"},
        {inputFromHostCompare, always, "Input from host to comparator",
         "This option tells Nuvra to route all incomming MIDI events from the MIDI host to the Comparator engine, "
         "messages that will match modulators in the panel will be treated as comming from a MIDI device"},
        {outputToHost, always, "Output to plugin host",
         "All MIDI output goes to the MIDI host (if supported by the plugin format and the host)"},
        {toggleSnapshotOnLoad, withPanel, "Snapshot on load", "After the panel is loaded a Snapshot will be sent"},
        {toggleSnapshotOnProgramChange, withPanel, "Snapshot on program change",
         "After each program change event on the panel a Snapshot will be sent"},
        {thruD2D, withPanel, "Input device -> Output device",
         "Send all MIDI messages comming from the MIDI input device via the MIDI output device"},
        {thruD2H, withPanel, "Input device -> Plugin host",
         "Send all MIDI messages from the MIDI input device to the plugin host (if supported by the plugin format and "
         "the host)"},
        {thruH2D, withPanel, "Plugin host -> Output device",
         "Send all MIDI messages comming from the plugin host the MIDI output device"},
        {thruH2H, withPanel, "Plugin host -> Plugin host",
         "Send all MIDI messages comming from the plugin host back to it (if supported by the plugin format and the "
         "host)"},
        {thruH2HChannelize, withPanel, "Change channel: Plugin host -> Plugin host",
         "Change the channel of MIDI messages comming in from the plugin host to the MIDI channel set for the output "
         "to plugin host"},
        {thruH2DChannelize, withPanel, "Change channel: Plugin host -> Output device",
         "Change the channel of MIDI messages comming in from the plugin host to the MIDI channel set for the output "
         "device"},
        {thruD2DChannelize, withPanel, "Change channel: Input device -> Output device",
         "Change the channel of MIDI messages comming in on the MIDI input device to the MIDI channel set for the "
         "output device"},
        {thruD2HChannelize, withPanel, "Change channel: Input device -> Plugin host",
         "Change the channel of MIDI messages comming in on the MIDI input device to the MIDI channel set for the "
         "output to plugin host"},
    };

    return definitions;
}

// Searches from the front and stops at the first match, so a number entered twice would hide its
// second entry. The result points into the shared table: the caller must not delete it, and may
// keep it.
const Definition* findDefinition(juce::CommandID id)
{
    for (const auto& definition : getDefinitions())
        if (definition.id == id)
            return &definition;

    // Reached for separator and for routingBase too, as neither has an entry. Adding a panel's
    // option flag to the base gives a command only where one is listed: 0x10000 plus 0x10 is
    // thruH2H, while the base alone finds nothing.
    return nullptr;
}

// Appends to whatever the menu already holds, in the order given. The command manager supplies
// each item's text and its enabled and ticked state at the moment of adding, so a menu has to be
// built anew to show a later state. The items also keep a pointer to the manager, which must
// outlive the menu.
void addToMenu(juce::PopupMenu& menu, juce::ApplicationCommandManager& commandManager,
               std::initializer_list<juce::CommandID> ids)
{
    for (const auto id : ids)
    {
        // Zero is no valid command number in JUCE, so it can mark a gap in the list and must not
        // reach addCommandItem. For example, {copy, separator, paste} gives two items with a line
        // between them. JUCE drops a separator that would come first in the menu or directly after
        // another one.
        if (id == separator)
            menu.addSeparator();
        else
            menu.addCommandItem(&commandManager, id);
    }
}
} // namespace NuvraCommands
