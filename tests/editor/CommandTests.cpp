/*
 * Drives the window's commands by id and by key press and checks the state they leave in the
 * panel, its editor, the manager and the dialogs. The enabled and ticked sets are read afresh from
 * the window each time, so they show the state at that moment. Most tests go through invoke() or
 * press(), which move the window's clock on so that no command is dropped for following too
 * closely; the test of that rule sets the clock itself. Dialog answers and chosen files are queued
 * before the command that asks for them.
 */
#include "editor/EditorTest.h"

#include "components/NuvraComponent.h"
#include "dialogs/NuvraAbout.h"
#include "midi/NuvraMIDIDeviceManager.h"
#include "midi/NuvraModulator.h"
#include "panel_editor/NuvraComponentSelection.h"
#include "plugin/NuvraManagerWindowManager.h"
#include "plugin/NuvraSettings.h"
#include "support/SavedPanels.h"
#include "support/VirtualPorts.h"

#include <set>
#include <typeindex>

using namespace NuvraCommands;

namespace
{
using CommandSet = std::set<juce::CommandID>;

struct Commands : EditorTest
{
    juce::ApplicationCommandInfo infoOf(juce::CommandID command)
    {
        juce::ApplicationCommandInfo info(command);
        window->getCommandInfo(command, info);
        return info;
    }

    // Collects the commands whose flag bit is set, or those where it is clear when isSet is false.
    CommandSet commandsWhere(int flag, bool isSet)
    {
        juce::Array<juce::CommandID> all;
        window->getAllCommands(all);
        CommandSet result;

        for (const auto command : all)
            if (((infoOf(command).flags & flag) != 0) == isSet)
                result.insert(command);

        return result;
    }

    // The framework marks commands as disabled, not as enabled, so this asks for those with the
    // flag clear.
    CommandSet enabled() { return commandsWhere(juce::ApplicationCommandInfo::isDisabled, false); }
    CommandSet ticked() { return commandsWhere(juce::ApplicationCommandInfo::isTicked, true); }
    juce::KeyPressMappingSet& keys() { return *manager().getCommandManager().getKeyMappings(); }
};

TEST_F(Commands, AreEnabledAsTheModeAllows)
{
    CommandSet expected{0x2001, 0x2002, 0x2003, 0x2005,  0x2006,  0x2007,
                        0x2008, 0x200a, 0x200b, 0x10002, 0x10004, 0x10008};
    EXPECT_EQ(enabled(), expected);
    EXPECT_EQ(ticked(), CommandSet());

    // The host options are enabled with no panel to act on.
    EXPECT_TRUE(invoke(outputToHost));

    addPanel("Synth");
    // 53 equals the 8 global and 45 panel commands that DescribeThemselves counts, so a new
    // command changes the numbers in both tests.
    EXPECT_EQ(enabled().size(), 53u);

    restartAsInstance(InstanceSingle);
    EXPECT_EQ(enabled().size(), 53u);

    // The lock is on in this instance, yet its toggle, 0x300b, is neither enabled nor ticked: it
    // is missing from the set below, and ticked() stays empty.
    restartAsInstance(InstanceSingleRestriced, {{Ids::uiPanelLock, true}});
    expected.insert({0x3001, 0x3002, 0x300c, 0x3018, 0x3019, 0x3020, 0x6003, 0x6004, 0x10010, 0x10020, 0x10040, 0x10080,
                     0x10100, 0x10200, 0x10400, 0x10800});
    expected.erase(newPanel);
    expected.erase(openPanel);
    EXPECT_EQ(enabled(), expected);
    EXPECT_EQ(ticked(), CommandSet());
}

TEST_F(Commands, DescribeThemselves)
{
    EXPECT_EQ(manager().getCommandManager().getCommandsInCategory("Global").size(), 8);
    EXPECT_EQ(manager().getCommandManager().getCommandsInCategory("Panel").size(), 45);
    EXPECT_EQ(infoOf(regenerateUid).shortName, "Re-generate UID []");

    const auto uid = addPanel("Synth").getPropertyString("panelUID");
    // Only the window is made anew; the panel stays in the manager, so the new window has to pick
    // up its UID from there.
    reopenWindow();
    EXPECT_EQ(infoOf(regenerateUid).shortName, "Re-generate UID [" + uid + "]");
}

TEST_F(Commands, EverySwitchTogglesItsOwnPropertyAndTick)
{
    auto& panel = addPanel("Synth");
    auto& editor = *panel.getEditor();

    // Each row names the object that holds the property, since some switches live on the editor
    // and the others on the panel.
    const std::tuple<juce::CommandID, NuvraLuaObject*, juce::Identifier> switches[] = {
        {0x300b, &editor, Ids::uiPanelLock},
        {0x3027, &editor, Ids::uiPanelDisableCombosOnEdit},
        {0x3020, &panel, Ids::panelPropertyDisplayIDs},
        {0x6003, &panel, Ids::panelMidiSnapshotAfterLoad},
        {0x6004, &panel, Ids::panelMidiSnapshotAfterProgramChange},
        {0x10002, &panel, Ids::panelMidiInputFromHost},
        {0x10004, &panel, Ids::panelMidiInputFromHostCompare},
        {0x10008, &panel, Ids::panelMidiOutputToHost},
        {0x10010, &panel, Ids::panelMidiThruH2H},
        {0x10020, &panel, Ids::panelMidiThruH2HChannelize},
        {0x10040, &panel, Ids::panelMidiThruH2D},
        {0x10080, &panel, Ids::panelMidiThruH2DChannelize},
        {0x10100, &panel, Ids::panelMidiThruD2D},
        {0x10200, &panel, Ids::panelMidiThruD2DChannelize},
        {0x10400, &panel, Ids::panelMidiThruD2H},
        {0x10800, &panel, Ids::panelMidiThruD2HChannelize},
    };

    for (const auto& [command, object, property] : switches)
    {
        SCOPED_TRACE(property.toString());
        invoke(command);
        EXPECT_TRUE(object->getProperty(property));
        // Comparing the whole set also proves that no other switch was turned on. The second
        // invoke below turns this one off again, which the next row relies on.
        EXPECT_EQ(ticked(), CommandSet{command});
        invoke(command);
        EXPECT_FALSE(object->getProperty(property));
    }
}

TEST_F(Commands, OneThatFollowsWithinTwentyMillisecondsIsDropped)
{
    // The gap counts from the last command that was carried out, not from a dropped one. The
    // command at 20 runs, being exactly 20 after the one at 0, though only 1 after the dropped one
    // at 19. At 39.9 only 19.9 have passed, so it is dropped, and 45 runs because it is 25 after
    // 20.
    const std::pair<double, int> panelsAfterCommandAt[] = {{0, 1}, {19, 1}, {20, 2}, {39.9, 2}, {45, 3}};

    for (const auto& [time, panels] : panelsAfterCommandAt)
    {
        window->now = time;
        // A dropped command still returns true, so only the number of panels tells the two apart.
        // Calling perform() directly keeps the clock at the time set here, which invoke() would
        // move on.
        EXPECT_TRUE(window->perform(newPanel));
        EXPECT_EQ(manager().getNumPanels(), panels) << "at " << time;
    }
}

TEST_F(Commands, ZoomStepsWithinItsRange)
{
    auto& editor = *addPanel("Synth").getEditor();
    // From 1.0 a step is 0.1 either way. A step that would leave the range is not shortened to
    // fit: 9.95 stays 9.95 and does not move up to a limit.
    const std::tuple<double, juce::CommandID, double> cases[] = {
        {1.0, zoomIn, 1.1}, {1.0, zoomOut, 0.9}, {9.95, zoomIn, 9.95}, {0.1, zoomOut, 0.1}};

    for (const auto& [before, command, after] : cases)
    {
        editor.setProperty(Ids::uiPanelZoom, before);
        invoke(command);
        EXPECT_DOUBLE_EQ(editor.getProperty(Ids::uiPanelZoom), after) << before;
    }
}

TEST_F(Commands, UndoAndRedoMoveThePanelBetweenSavedAndChanged)
{
    auto& panel = addPanel("Synth");

    // The editor's name follows the change by message, so messages must be delivered before it is
    // read.
    const auto stateAfter = [&](juce::CommandID command)
    {
        invoke(command);
        deliverMessages();
        // A routing option's number is its command's offset from routingBase.
        return std::pair{panel.getMidiOption(thruH2H - routingBase), panel.getEditor()->getName()};
    };

    // These three calls build on one another: undo needs the change made here, and redo needs the
    // undo.
    EXPECT_THAT(stateAfter(thruH2H), testing::Pair(true, "Synth*"));
    EXPECT_THAT(stateAfter(undo), testing::Pair(false, "Synth"));
    EXPECT_THAT(stateAfter(redo), testing::Pair(true, "Synth*"));
}

TEST_F(Commands, DefaultKeysAreUniqueAndReachTheirCommands)
{
    for (const auto& definition : getDefinitions())
    {
        if (definition.defaultKey.isValid())
        {
            // The lookup gives a single command for a key, so if two definitions shared one, the
            // check would fail for one of them.
            EXPECT_EQ(keys().findCommandForKeyPress(definition.defaultKey), definition.id) << definition.shortName;
        }
    }

    EXPECT_TRUE(press("ctrl + N"));
    // Stops here if no panel was made, as the next line dereferences it.
    ASSERT_NE(window->getActivePanel(), nullptr);
    auto& panel = *window->getActivePanel();
    EXPECT_TRUE(panel.getEditMode());

    press("ctrl + E");
    EXPECT_FALSE(panel.getEditMode());

    press("ctrl + shift + L");
    EXPECT_EQ(ticked(), CommandSet{togglePanelLock});

    // Last, because the log viewer takes the keyboard focus.
    press("ctrl + L");
    EXPECT_TRUE(manager().getWindowManager().isWindowOpen(NuvraManagerWindowManager::LogViewer));
    EXPECT_EQ(ticked(), CommandSet{togglePanelLock});
}

TEST_F(Commands, ChangedKeysAreStoredForTheNextWindow)
{
    const auto controlT = juce::KeyPress::createFromDescription("ctrl + T");

    // The host closes the window behind the dialog.
    dialogs().onModal = [&](auto&)
    {
        // The key is added and the window destroyed while the dialog is still up, so the changed
        // keys have to be stored without any later help from that window.
        keys().addKeyPress(showLogViewer, controlT);
        window.reset();
        return 0;
    };

    invoke(showKeyboardMapping);
    EXPECT_EQ(dialogs().modalTitles, juce::StringArray("Keyboard mapping"));
    // Read before restart(), which replaces the processor; the value is then handed to the new
    // manager by hand.
    const auto stored = manager().getProperty(Ids::nuvraKeyboardMapping);

    restart();
    manager().setProperty(Ids::nuvraKeyboardMapping, stored);
    reopenWindow();
    EXPECT_EQ(keys().findCommandForKeyPress(controlT), showLogViewer);

    // A stored value that cannot be read must leave the default keys: ctrl + T finds no command,
    // and the log viewer has just one key again.
    manager().setProperty(Ids::nuvraKeyboardMapping, "not XML");
    reopenWindow();
    EXPECT_EQ(keys().findCommandForKeyPress(controlT), 0);
    EXPECT_EQ(keys().getKeyPressesAssignedToCommand(showLogViewer).size(), 1);
}

TEST_F(Commands, GlobalOnesReachTheManager)
{
    std::vector<std::pair<std::type_index, bool>> shown;
    dialogs().onModal = [&](juce::DialogWindow::LaunchOptions& options)
    {
        // typeid needs the referenced object, not a pointer, to give the content's actual class.
        auto& content = *options.content;
        shown.emplace_back(typeid(content), options.resizable);
        return 0;
    };

    invoke(showPreferences);
    invoke(showAbout);
    EXPECT_EQ(dialogs().modalTitles, juce::StringArray("Nuvra/Settings", "Nuvra/About"));
    EXPECT_EQ(shown, (decltype(shown){{typeid(NuvraSettings), true}, {typeid(NuvraAbout), false}}));

    invoke(openPanel);
    ASSERT_EQ(dialogs().fileRequests.size(), 1u);
    EXPECT_EQ(dialogs().fileRequests[0].title, "Open panel");

    // The port appears only after the window was opened, so the refresh has to find it.
    ports().addInput("Plugged in later");
    invoke(refreshDevices);
    EXPECT_EQ(manager().getMIDIDeviceManager().getNumDevices(inputDevice), 1);
}

TEST_F(Commands, CloseOffersToSaveChangesFirst)
{
    addPanel("Synth").setProperty(Ids::panelAuthorName, "Me", true);
    deliverMessages();

    // The answers are used in order: the first close is cancelled and keeps the panel, the second
    // discards the changes and removes it.
    dialogs().answers = {"Cancel", "Discard"};
    invoke(closePanel);
    EXPECT_EQ(manager().getNumPanels(), 1);
    invoke(closePanel);
    EXPECT_EQ(manager().getNumPanels(), 0);
}

TEST_F(Commands, SavingAndExportingWriteTheirForm)
{
    auto& panel = addPanel("Synth");
    const std::pair<juce::CommandID, const char*> cases[] = {
        {saveAs, "a.panel"}, {exportCompressedXml, "b.panelz"}, {exportBinary, "c.bpanel"}};

    // Each file is read back through the same openPanel(), which has to recognise all three forms.
    for (const auto& [command, fileName] : cases)
    {
        const auto file = tempFolder().getChildFile(fileName);
        dialogs().files = {file};
        invoke(command);
        EXPECT_EQ(NuvraPanel::openPanel(file)[Ids::name], juce::var("Synth")) << fileName;
    }

    const auto uid = panel.getProperty(Ids::panelUID);
    invoke(regenerateUid);
    EXPECT_NE(panel.getProperty(Ids::panelUID), uid);
}
} // namespace

TEST_F(Commands, TheSelectionsKeysActOnItWhenNoPartOfTheWindowHasTheKeyboard)
{
    // As a host that hands the keys on to the window without its focus delivers them.
    auto saved = makeSavedPanel("Synth", 3);
    // Edit mode is set on the panel and then on its editor child; setProperty() returns the tree
    // it was called on, which allows the chain.
    saved.setProperty(Ids::uiPanelEditMode, true, nullptr)
        .getChildWithName(Ids::uiPanelEditor)
        .setProperty(Ids::uiPanelEditMode, true, nullptr);
    auto& panel = *manager().addPanel(saved);
    panel.bootstrapPanel(false);
    deliverMessages();
    ASSERT_TRUE(panel.getEditMode());
    auto& selection = panel.getEditor()->getSelection();
    // Looks the control up anew on each call and gives null once it has been deleted.
    const auto control = [&](int number) { return panel.getModulatorByName("knob-" + juce::String(number)); };

    selection.selectOnly(control(0)->getComponent());
    // A copy of the position, so it keeps the starting point while the control moves.
    const auto start = control(0)->getComponent()->getPosition();
    juce::Component::unfocusAllComponents();
    press("cursor right");
    press("cursor down");
    // A key handled twice, by the window and by the editor, would move the control by two pixels.
    EXPECT_EQ(control(0)->getComponent()->getPosition(), start + juce::Point(1, 1)) << "each arrow moves it once";

    press("delete");
    EXPECT_EQ(control(0), nullptr);

    selection.selectOnly(control(1)->getComponent());
    press("backspace");
    EXPECT_EQ(control(1), nullptr);
    EXPECT_NE(control(2), nullptr) << "only the selected control goes";
}
