/*
 * Builds the window's menus without showing them, compares them as text and makes choices by
 * passing an item's ID to menuItemSelected. The helpers ask for the menu again at each use, so
 * ticks and device names reflect the state after the last choice. What a choice does is read from
 * the active panel's properties, and the recent files from the manager.
 */
#include "editor/EditorTest.h"

#include "midi/NuvraMIDIDeviceManager.h"
#include "panel/NuvraPanelUndoManager.h"
#include "support/VirtualPorts.h"

namespace
{
/** The items in one line: "-" is a separator, "#" a header, ">" a submenu, "*" a tick and "!" disabled. */
juce::String describe(const juce::PopupMenu& menu)
{
    juce::StringArray items;

    // Submenus are not entered here; they show as ">" after their own item. The marks follow the
    // text in a fixed order, so "Device>!" is a disabled submenu.
    for (juce::PopupMenu::MenuItemIterator i(menu); i.next();)
    {
        const auto& item = i.getItem();
        juce::String text = item.isSeparator ? "-" : item.isSectionHeader ? "#" + item.text : item.text;

        if (item.subMenu != nullptr)
            text << ">";
        if (item.isTicked)
            text << "*";
        // Headers get no "!" whatever their enabled flag says.
        if (!item.isEnabled && !item.isSectionHeader)
            text << "!";

        items.add(text);
    }

    return items.joinIntoString("|");
}

/** The first item with that text below the header that starts so. */
juce::PopupMenu::Item findItem(const juce::PopupMenu& menu, const juce::String& text, const juce::String& header = {})
{
    // Without a header to look for, the search covers the menu from its first item.
    bool belowHeader = header.isEmpty();

    for (juce::PopupMenu::MenuItemIterator i(menu); i.next();)
    {
        // Only the start is compared, so "Output" finds "Output  (-- None)". Once set, the flag
        // stays set and the search runs on past later headers, so an item missing from its own
        // section would be found in the next.
        belowHeader |= i.getItem().isSectionHeader && i.getItem().text.startsWith(header);

        if (belowHeader && i.getItem().text == text)
            return i.getItem();
    }

    throw std::runtime_error("no menu item " + text.toStdString());
}

struct Menus : EditorTest
{
    // indexOf gives -1 for a name that the bar does not have.
    int positionOf(const juce::String& name) { return window->getMenuBarNames().indexOf(name); }
    juce::PopupMenu menu(const juce::String& name) { return window->getMenuForIndex(positionOf(name), name); }
    juce::String names() { return window->getMenuBarNames().joinIntoString(" "); }

    juce::PopupMenu midiSubMenu(const juce::String& header, const juce::String& text)
    {
        // findItem returns a temporary item that owns its submenu, so the submenu is copied out
        // before the item goes.
        return *findItem(menu("MIDI"), text, header).subMenu;
    }

    void chooseMidi(const juce::String& header, const juce::String& subMenu, const juce::String& text)
    {
        window->menuItemSelected(findItem(midiSubMenu(header, subMenu), text).itemID, positionOf("MIDI"));
    }

    void chooseRecent(const juce::String& path)
    {
        // File is the first menu, hence position 0.
        window->menuItemSelected(findItem(*findItem(menu("File"), "Open recent").subMenu, path).itemID, 0);
    }
};

TEST_F(Menus, OfferEveryCommandExactlyOnce)
{
    EXPECT_EQ(names(), "File Edit View Panel MIDI Programs Tools Help");
    addPanel("Synth");

    std::vector<int> offered;

    for (const auto& name : window->getMenuBarNames())
    {
        const auto items = menu(name);

        // The true makes the iterator enter submenus as well. Items without a command manager,
        // such as recent files and devices, are not commands and are skipped.
        for (juce::PopupMenu::MenuItemIterator i(items, true); i.next();)
            if (i.getItem().commandManager != nullptr)
                offered.push_back(i.getItem().itemID);
    }

    juce::Array<juce::CommandID> all;
    window->getAllCommands(all);
    // Any order will do, but the counts must match: a command offered twice fails just as a
    // missing one does.
    EXPECT_THAT(offered, testing::UnorderedElementsAreArray(all.begin(), all.end()));
    EXPECT_EQ(describe(menu("File")),
              "New Panel|-|Open Panel|Open recent>!|-|Save|Save As|Save versioned|Export>|Close");
}

TEST_F(Menus, ARestrictedInstanceOffersNoEditing)
{
    restartAsInstance(InstanceSingleRestriced);
    EXPECT_EQ(names(), "File Edit View MIDI Programs Tools Help");
    EXPECT_EQ(describe(menu("File")), "");
    EXPECT_EQ(describe(menu("View")), "Zoom In|Zoom Out|-");
    EXPECT_TRUE(describe(menu("MIDI")).startsWith("Refresh devices|"));

    // Panel editing is gone, but MIDI channels can still be chosen and the choice reaches the
    // panel.
    chooseMidi("Output", "Channel", "Channel: 5");
    EXPECT_EQ(window->getActivePanel()->getPropertyInt("panelMidiOutputChannelDevice"), 5);
}

TEST_F(Menus, OnlyARestrictedInstanceHidesWhatItsAuthorChose)
{
    // The list's elements live as long as this variable, so both restarts can read them.
    const Properties hideAll = {{Ids::uiPanelProgramsMenuHideOnExport, true},
                                {Ids::uiPanelMidiControllerMenuHideOnExport, true},
                                {Ids::uiPanelMidiThruMenuHideOnExport, true},
                                {Ids::uiPanelMidiChannelMenuHideOnExport, true}};

    restartAsInstance(InstanceSingle, hideAll);
    EXPECT_EQ(names(), "File Edit View Panel MIDI Programs Tools Help");
    EXPECT_TRUE(describe(menu("MIDI")).contains("#Controller (-- None / CH:1)|Device>|Channel>"));

    restartAsInstance(InstanceSingleRestriced, hideAll);
    EXPECT_EQ(names(), "File Edit View MIDI Tools Help");
    // Without Panel and Programs the bar is File, Edit, View, MIDI, Tools, Help. Tools is
    // therefore at 4, Help at 5, and 6 lies past the end and gives an empty menu.
    EXPECT_EQ(describe(window->getMenuForIndex(4, {})), "MIDI Monitor|MIDI Calculator|Log viewer|Comparator tables");
    EXPECT_EQ(describe(window->getMenuForIndex(6, {})), "");
    EXPECT_EQ(
        describe(menu("MIDI")),
        "Refresh devices|-|#Input (-- None)|Device>|#Output  (-- None)|Device>|-|#Plugin options|"
        "Input from plugin host|Input from host to comparator|Output to plugin host|Input channel>|Output channel>");
}

TEST_F(Menus, MidiHeadersNameTheActivePanelsDevicesAndChannels)
{
    // Without a panel the headers name no device or channel, and the submenus that would set one
    // are disabled.
    EXPECT_EQ(describe(menu("MIDI")),
              "Settings!|Refresh devices|-|#Input|Device>!|Channel>!|#Controller|Device>!|Channel>!|#Output |Device>!|"
              "Channel>!|-|MIDI Thru>|#Plugin options|Input from plugin host|Input from host to comparator|"
              "Output to plugin host|Input channel>!|Output channel>!");

    auto& panel = addPanel("Synth");
    // The input channel is left unset and shows as CH:1. An empty device name reads "No device",
    // while a device that was not set reads "-- None".
    panel.setProperty(Ids::panelMidiInputDevice, "Keys");
    panel.setProperty(Ids::panelMidiControllerChannelDevice, 0);
    panel.setProperty(Ids::panelMidiOutputDevice, "");
    panel.setProperty(Ids::panelMidiOutputChannelDevice, 3);
    EXPECT_THAT(
        describe(menu("MIDI")).toStdString(),
        testing::HasSubstr("#Input (Keys / CH:1)|Device>|Channel>|#Controller (-- None / CH:0)|Device>|Channel>|"
                           "#Output  (No device / CH:3)|Device>|Channel>"));
}

TEST_F(Menus, ChoosingADeviceOpensAndTicksIt)
{
    ports().addInput("Keys");
    ports().addInput("Pads");
    ports().addOutput("Rack");
    ports().addOutput("Busy");
    ports().setRefusesToOpen("Busy", true);
    // The ports were added after the manager was made, so it has to look for devices again before
    // the menus can list them.
    manager().getMIDIDeviceManager().refreshDevices();
    auto& panel = addPanel("Synth");

    // The property keeps the chosen name even if the device will not open, but the tick needs an
    // open device: after "Busy" neither output is ticked. The cases build on each other, so the
    // last one takes the input from "Pads" to "-- None".
    const std::tuple<const char*, const char*, juce::Identifier, const char*> cases[] = {
        {"Input", "Pads", Ids::panelMidiInputDevice, "-- None|Keys|Pads*"},
        {"Controller", "Keys", Ids::panelMidiControllerDevice, "-- None|Keys*|Pads"},
        {"Output", "Rack", Ids::panelMidiOutputDevice, "-- None|Rack*|Busy"},
        {"Output", "Busy", Ids::panelMidiOutputDevice, "-- None|Rack|Busy"},
        {"Input", "-- None", Ids::panelMidiInputDevice, "-- None*|Keys|Pads"},
    };

    for (const auto& [header, device, property, items] : cases)
    {
        // Each choice gets its own transaction, so the undo below takes back just the last one and
        // the input returns to "Pads".
        panel.getUndoManager()->beginNewTransaction();
        chooseMidi(header, "Device", device);
        EXPECT_EQ(panel.getProperty(property), juce::var(device));
        EXPECT_EQ(describe(midiSubMenu(header, "Device")), items);
    }

    invoke(NuvraCommands::undo);
    EXPECT_EQ(panel.getProperty(Ids::panelMidiInputDevice), juce::var("Pads"));
}

TEST_F(Menus, ChoosingAChannelSetsAndTicksIt)
{
    chooseMidi("Input", "Channel", "Channel: 2"); // No panel to act on.
    auto& panel = addPanel("Synth");

    // The last two numbers are the channel to choose and the length of the submenu. Inputs have 17
    // items, "All channels" (stored as 0) and channels 1 to 16; outputs lack the first and have
    // 16.
    const std::tuple<const char*, const char*, juce::Identifier, int, int> cases[] = {
        {"Input", "Channel", Ids::panelMidiInputChannelDevice, 0, 17},
        {"Controller", "Channel", Ids::panelMidiControllerChannelDevice, 7, 17},
        {"Output", "Channel", Ids::panelMidiOutputChannelDevice, 2, 16},
        {"Plugin", "Input channel", Ids::panelMidiInputChannelHost, 9, 17},
        {"Plugin", "Output channel", Ids::panelMidiOutputChannelHost, 16, 16},
    };

    for (const auto& [header, subMenu, property, channel, numItems] : cases)
    {
        SCOPED_TRACE(property.toString());
        const auto text = channel == 0 ? "All channels" : "Channel: " + juce::String(channel);
        chooseMidi(header, subMenu, text);
        EXPECT_EQ((int) panel.getProperty(property), channel);
        EXPECT_TRUE(findItem(midiSubMenu(header, subMenu), text).isTicked);
        // No case chooses channel 1, so a tick there would be one left over from before.
        EXPECT_FALSE(findItem(midiSubMenu(header, subMenu), "Channel: 1").isTicked);
        EXPECT_EQ(midiSubMenu(header, subMenu).getNumItems(), numItems);
    }
}

TEST_F(Menus, ARecentFileOpensOnlyWhenItStillHoldsAPanel)
{
    const auto good = tempFolder().getChildFile("good.panel");
    const auto broken = tempFolder().getChildFile("broken.panel");
    savedPanel().createXml()->writeTo(good);
    broken.replaceWithText("<panel><modulator");

    // The four paths that cannot be opened come before the good one: a deleted file, broken XML, a
    // folder and a relative path. Each has to fail without keeping the next from being chosen.
    const juce::StringArray paths(tempFolder().getChildFile("deleted.panel").getFullPathName(),
                                  broken.getFullPathName(), tempFolder().getFullPathName(), "relative.panel",
                                  good.getFullPathName());
    manager().setProperty(Ids::nuvraRecenetOpenedPanelFiles, paths.joinIntoString(";"));

    for (const auto& path : paths)
        chooseRecent(path);

    ASSERT_EQ(manager().getNumPanels(), 1);
    EXPECT_EQ(window->getActivePanel()->getPropertyString("panelFilePath"), good.getFullPathName());
    // Neither failing nor opening removes or reorders an entry.
    EXPECT_EQ(manager().getRecentFiles(), paths);
}
} // namespace
