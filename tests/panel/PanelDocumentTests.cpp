/*
 * Exercises a panel as a live document: its default tree, undo and change count, modulator names
 * and look-ups, radio groups and global variables. The fixture takes manager and panel from
 * ModulatorRig and adds a reference to the panel's undo manager. Part of the panel's work waits
 * for the message loop, so tests call deliverMessages before they check titles, change counts, or
 * what another thread has set. Checks placed before that call pin what must already hold, or must
 * not have happened yet.
 */
#include "components/NuvraComponent.h"
#include "panel/NuvraPanelUndoManager.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraManagerWindowManager.h"
#include "plugin/NuvraVstIndexMap.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"

namespace
{
struct PanelDocument : testing::Test, ModulatorRig
{
    // Makes a toggle button and puts it in a radio group. Group 0 means no group: a toggle made
    // with it keeps its state when another one is switched.
    NuvraComponent& addToggle(int radioGroup)
    {
        auto& modulator = *panel.createNewModulator(Ids::uiToggleButton);
        modulator.setComponentType(Ids::uiToggleButton);
        modulator.getComponent()->setProperty(Ids::componentRadioGroupId, radioGroup);
        return *modulator.getComponent();
    }

    // Base classes are constructed before members, so the panel already exists when this reference
    // is bound.
    NuvraPanelUndoManager& undo = *panel.getUndoManager();
};

// Records additions as "+name" and removals as "-name", in the order they are announced. The panel
// holds only a pointer to it, so it has to be taken off the panel before it goes out of scope.
struct ModulatorEvents : NuvraPanel::Listener
{
    void modulatorAdded(NuvraModulator* modulator) override { events.add("+" + modulator->getName()); }
    void modulatorRemoved(NuvraModulator* modulator) override { events.add("-" + modulator->getName()); }

    juce::StringArray events;
};
} // namespace

TEST_F(PanelDocument, NewPanelHasTheDefaultPropertiesAndThreeChildren)
{
    NuvraPanel fresh(manager, "Fresh");
    // A ValueTree is a handle to shared data; without the copy, the removals below would change
    // the panel itself.
    auto tree = fresh.getObjectTree().createCopy();

    EXPECT_EQ(tree.getNumProperties(), 81);
    EXPECT_EQ(tree[Ids::panelInstanceUID].toString().length(), 4);
    EXPECT_EQ(tree[Ids::panelInstanceManufacturerID].toString().length(), 4);
    EXPECT_TRUE(tree[Ids::panelUID].toString().containsChar('.'));
    // The colon added at the end lets 64 values be compared with 64 repeats of "-1:".
    EXPECT_EQ(tree[Ids::panelGlobalVariables].toString() + ":", juce::String::repeatedString("-1:", 64));
    // Taking out the four properties checked above leaves 77 of the 81 for the grouping below.
    for (const auto& checked :
         {Ids::panelInstanceUID, Ids::panelInstanceManufacturerID, Ids::panelUID, Ids::panelGlobalVariables})
        tree.removeProperty(checked, nullptr);

    // Groups the property names by value. The map sorts the values as text, so "10" and "10000"
    // come before "32", while names within a group keep the order of the tree. A new default
    // property therefore changes both the count above and one group below.
    std::map<juce::String, juce::StringArray> namesByValue;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        namesByValue[tree[tree.getPropertyName(i)]].add(tree.getPropertyName(i).toString());

    std::vector<juce::String> defaults;
    for (const auto& [value, names] : namesByValue)
        defaults.push_back(value + " = " + names.joinIntoString(" "));

    EXPECT_THAT(
        defaults,
        testing::ElementsAre(
            " = panelAuthorName panelAuthorEmail panelAuthorDonateUrl panelAuthorUrl panelAuthorDesc panelVersionName "
            "panelVendor panelDevice panelFilePath panelLastSaveDir",
            ", = panelModulatorListCsvDelimiter",
            "-- None = panelMidiInputDevice panelMidiControllerDevice panelMidiOutputDevice luaPanelMidiChannelChanged "
            "luaPanelMidiReceived luaPanelMidiMultiReceived luaPanelLoaded luaPanelBeforeLoad luaPanelSaved "
            "luaPanelResourcesLoaded luaPanelProgramChanged luaPanelGlobalChanged luaPanelMessageHandler "
            "luaPanelModulatorValueChanged luaPanelSaveState luaPanelRestoreState luaPanelMidiSnapshotPost "
            "luaPanelMidiSnapshotPre luaAudioProcessBlock luaPanelOSCReceived panelModulatorListColumns panelResources",
            "-1 = panelOSCPort",
            "0 = panelVersionMinor panelMidiSnapshotAfterLoad panelMidiSnapshotAfterProgramChange "
            "panelMidiSnapshotShowProgress panelMidiInputFromHost panelMidiOutputToHost panelMidiThruH2H "
            "panelMidiThruH2HChannelize panelMidiThruH2D panelMidiThruH2DChannelize panelMidiThruD2D "
            "panelMidiThruD2DChannelize panelMidiThruD2H panelMidiThruD2HChannelize panelMidiProgram panelMidiBankLsb "
            "panelMidiBankMsb panelMidiSendProgramChangeOnLoad panelMidiProgramCalloutOnprogramChange "
            "panelMidiGlobalDelay panelMidiPauseOut panelMidiPauseIn panelOSCEnabled panelOSCProtocol "
            "panelPropertyDisplayIDs nuvraUseEditorWrapper",
            "1 = panelShowDialogs panelVersionMajor panelMidiInputChannelDevice panelMidiControllerChannelDevice "
            "panelMidiOutputChannelDevice panelMidiInputChannelHost panelMidiOutputChannelHost panelMidiRealtimeIgnore "
            "panelModulatorListSortOption",
            "10 = panelMidiSnapshotDelay", "10000 = panelMessageTime", "32 = panelMidiMatchCacheSize",
            "4 = panelScheme", "7 = panelMidiInputThreadPriority", "Fresh = name",
            "nuvraModulator = panelModulatorListXmlModulator", "nuvraModulatorList = panelModulatorListXmlRoot"));

    juce::StringArray children;
    for (const auto& child : tree)
        children.add(child.getType().toString());
    EXPECT_EQ(children, juce::StringArray("luaManager", "uiWindowManager", "panelResources"));

    EXPECT_EQ(fresh.getUndoManager()->getUndoDescription(), "Panel::ctor");
    EXPECT_EQ(fresh.getPanelWindowTitle(), "Fresh*");
    EXPECT_EQ(manager.getInvalidPanel().getObjectTree().getNumProperties(), 0);
}

TEST_F(PanelDocument, EditorIsMadeOnceOnRequestAndFollowsThePanelsName)
{
    NuvraPanel fresh(manager, "Fresh");
    EXPECT_EQ(fresh.getEditor(false), nullptr);

    auto* editor = fresh.getEditor(true);
    EXPECT_EQ(fresh.getEditor(true), editor);
    // The editor adds its own child to the three that a new panel has.
    EXPECT_EQ(fresh.getObjectTree().getNumChildren(), 4);

    fresh.setProperty(Ids::name, "Renamed");
    // The editor's name cannot be set on its own: the panel's name stays in force.
    editor->setProperty(Ids::name, "Something else");
    EXPECT_EQ(editor->getPropertyString("name"), "Renamed");
}

TEST_F(PanelDocument, VersionTextAndInstanceCode)
{
    EXPECT_EQ(panel.getVersionString(true, false), "1_0");
    panel.setProperty(Ids::panelVersionName, "beta");
    // The wildcards leave open the part of the text that differs between runs.
    EXPECT_TRUE(panel.getVersionString(true, true, ".").matchesWildcard("1.0.beta.2*-*-*_*-*", false));

    panel.setProperty(Ids::panelInstanceUID, "abc");
    // The getter brings a code that is too short up to four characters, but a longer one, as
    // below, is returned whole.
    EXPECT_EQ(panel.getPanelInstanceUID().length(), 4);
    panel.setProperty(Ids::panelInstanceUID, "abcde");
    EXPECT_EQ(panel.getPanelInstanceUID(), "abcde");
}

TEST_F(PanelDocument, ChangeCountFollowsEditsUndoAndRedo)
{
    // The count is not assumed to start at 0, so the checks use the difference from this value.
    const int saved = panel.getChangeCount();
    // Delivers the waiting messages first, since the changes made in one pass are only then closed
    // into one step and shown in the title.
    const auto editsAndTitle = [&]
    {
        deliverMessages();
        return juce::String(panel.getChangeCount() - saved) + " " + panel.getEditor()->getName();
    };

    EXPECT_FALSE(undo.undoStep());
    EXPECT_EQ(editsAndTitle(), "0 Nuvra Panel");

    for (const char* author : {"a", "b", "c"})
        panel.setProperty(Ids::panelAuthorName, author, true);
    EXPECT_EQ(editsAndTitle(), "1 Nuvra Panel*") << "changes of one pass count once";

    EXPECT_TRUE(undo.undoStep());
    EXPECT_EQ(editsAndTitle(), "0 Nuvra Panel");
    EXPECT_TRUE(undo.redoStep());
    EXPECT_EQ(editsAndTitle(), "1 Nuvra Panel*");

    // No messages are delivered between this undo and the next edit. The undo takes the count from
    // 1 to 0 and the edit takes it back to 1, so the two must not be merged into one step.
    undo.undoStep();
    panel.setProperty(Ids::panelVendor, "right after an undo", true);
    EXPECT_EQ(editsAndTitle(), "1 Nuvra Panel*");

    // Marking the saved point also empties the undo history, so no step can lead back past it.
    undo.setSavedPoint();
    deliverMessages();
    EXPECT_FALSE(panel.hasUnsavedChanges());
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(PanelDocument, TypedPropertyAccessChecksNamesAndIsNotUndoable)
{
    const int numProperties = panel.getObjectTree().getNumProperties();
    // A name with a blank and an empty name are both refused without adding a property, and
    // reading the empty name gives 0.
    panel.setPropertyString("with blank", "x");
    panel.setPropertyInt("", 1);
    EXPECT_EQ(panel.getObjectTree().getNumProperties(), numProperties);
    EXPECT_EQ(panel.getPropertyInt(""), 0);

    panel.setPropertyColour("colour", juce::Colours::red);
    EXPECT_EQ(panel.getPropertyString("colour"), "ffff0000");
    // A fully transparent black is stored as "0" and not padded to eight digits.
    panel.setPropertyColour("colour", juce::Colours::transparentBlack);
    EXPECT_EQ(panel.getPropertyString("colour"), "0");

    panel.setPropertyString("text", "12");
    EXPECT_EQ(panel.getPropertyInt("text"), 12);
    panel.removeProperty("text");
    panel.getEditor()->setProperty(Ids::uiPanelZoom, 2.0, true);
    EXPECT_FALSE(undo.canUndo());

    // In contrast to the typed calls above, adding a modulator and removing one of its properties
    // leaves something to undo.
    addModulator("knob").removeProperty(Ids::modulatorBaseValue);
    EXPECT_TRUE(undo.canUndo());
}

TEST_F(PanelDocument, ModulatorNamesAreMadeUniqueExceptWhileRestoring)
{
    for (const char* name : {"knob", "knob-1", "osc-7", "big-2147483647"})
        addModulator(name);

    // With knob and knob-1 taken, knob becomes knob-2, and a trailing number counts on from
    // itself. An empty name or one ending in a dash gets 4 here, with four modulators present. The
    // last case needs a number that does not wrap at the 32-bit limit.
    const std::pair<const char*, const char*> cases[] = {{"free", "free"},   {"knob", "knob-2"},
                                                         {"osc-7", "osc-8"}, {"lfo-", "lfo--4"},
                                                         {"", "-4"},         {"big-2147483647", "big-2147483648"}};
    for (const auto& [proposed, unique] : cases)
        EXPECT_EQ(panel.getUniqueModulatorName(proposed), unique);

    // While a panel is restored, names stay as proposed even if taken, so a saved panel keeps its
    // own names.
    panel.setRestoreState(true);
    EXPECT_EQ(panel.getUniqueModulatorName("knob"), "knob");
}

TEST_F(PanelDocument, NewModulatorsTakeTheNextHostIndexAcrossPanels)
{
    auto* first = panel.createNewModulator(Ids::uiSlider);
    auto* label = panel.createNewModulator(Ids::uiLabel);
    auto* elsewhere = addPanel().createNewModulator(Ids::uiSlider);

    EXPECT_EQ(first->getName(), "modulator-1");
    EXPECT_EQ(label->getName(), "modulator-2");
    // A label takes no host index, so the slider in the other panel gets index 1. The map belongs
    // to the manager and counts across its panels.
    EXPECT_FALSE(manager.getVstIndexMap().contains(label));
    EXPECT_EQ(manager.getVstIndexMap().getModulator(0), first);
    EXPECT_EQ(manager.getVstIndexMap().getModulator(1), elsewhere);
}

TEST_F(PanelDocument, LookUpsFollowRenamesAndPreferTheFirstOfARepeatedName)
{
    auto& first = addModulator("a");
    auto& second = addSysEx("b", "F0 xx F7");
    second.setComponentType(Ids::uiCombo);

    // A plain rename is not made unique, so two modulators now share the name b and the look-up
    // has to choose the one that was added first.
    first.setProperty(Ids::name, "b");
    EXPECT_EQ(panel.getModulatorByName("a"), nullptr);
    EXPECT_EQ(panel.getModulatorByName("b"), &first);

    EXPECT_EQ(panel.getModulatorsWithProperty(Ids::name, "b"), (juce::Array<NuvraModulator*>{&first, &second}));
    EXPECT_EQ(panel.getModulatorsWithProperty(Ids::uiType, "uiCombo"), (juce::Array<NuvraModulator*>{&second}));
    EXPECT_EQ(panel.getModulatorsByUIType(Ids::uiNone), (juce::Array<NuvraModulator*>{&first}));
    EXPECT_EQ(panel.getSysExModulators(), (juce::Array<NuvraModulator*>{&second}));

    panel.removeModulator(&first);
    // The look-up must remember each holder of a name: once the first is gone, the second answers
    // for it.
    EXPECT_EQ(panel.getModulatorByName("b"), &second);
}

TEST_F(PanelDocument, RemovalLeavesNoTraceAndSparesAModulatorStillInUse)
{
    ModulatorEvents listener;
    panel.addPanelListener(&listener);
    auto* modulator = panel.createNewModulator(Ids::uiSlider);
    // The tree handle keeps the data alive after the modulator is gone, so its parent can still be
    // checked at the end.
    const auto tree = modulator->getObjectTree();

    // Asking this panel to remove another panel's modulator must not reach this panel's listener;
    // the event list below has no trace of it.
    panel.removeModulator(addPanel().createNewModulator(Ids::uiSlider));
    {
        // While this scope lasts, a removed modulator is detached but not deleted, even when
        // messages are delivered. After the scope the pointer must not be used any more, so the
        // later checks go through the tree, the panel and the index map.
        const NuvraPanel::ScopedModulatorUse use(panel);
        panel.removeModulator(modulator);
        deliverMessages();
        EXPECT_TRUE(modulator->isDetached());
    }
    deliverMessages();

    EXPECT_EQ(listener.events, juce::StringArray("+modulator-1", "-modulator-1"));
    EXPECT_EQ(panel.getNumModulators(), 0);
    EXPECT_FALSE(tree.getParent().isValid());
    EXPECT_EQ(manager.getVstIndexMap().getModulator(0), nullptr);
    panel.removePanelListener(&listener);
}

TEST_F(PanelDocument, RadioGroupKeepsExactlyOneMemberOn)
{
    auto &first = addToggle(1), &second = addToggle(1), &otherGroup = addToggle(2), &alone = addToggle(0);
    // With a CC message on the modulator, a change of its value could send MIDI; without one, the
    // check for no output would prove nothing.
    first.getOwner().getMainMidiMessage().setProperty(Ids::midiMessageType, CC);
    for (auto* toggle : {&first, &otherGroup, &alone})
        toggle->setToggleState(true, true);
    deliverMessages();
    // Drops the messages sent by switching the toggles on, so the later check sees only what the
    // radio group sends.
    sent();

    EXPECT_TRUE(panel.checkRadioGroup(&second, true));
    EXPECT_FALSE(first.getToggleState());
    EXPECT_EQ(first.getOwner().getProperty(Ids::modulatorValue), juce::var(false));
    EXPECT_EQ(first.getOwner().getModulatorValue(), 0) << "what a program stores";
    EXPECT_EQ(sent(), "");
    EXPECT_TRUE(otherGroup.getToggleState() && alone.getToggleState());

    // No other member of group 1 is on at this point, so turning second off is not accepted and it
    // ends up on.
    panel.checkRadioGroup(&second, false);
    EXPECT_TRUE(second.getToggleState());
}

TEST_F(PanelDocument, InternalFunctionOpensTheMidiMonitor)
{
    auto& button = addToggle(0);
    // Without an internal function set, the call opens no window.
    panel.performComponentInternalFunction(&button);
    EXPECT_FALSE(manager.getWindowManager().isWindowOpen(NuvraManagerWindowManager::MidiMonWindow));

    button.setProperty(Ids::componentInternalFunction, 2);
    panel.performComponentInternalFunction(&button);
    EXPECT_TRUE(manager.getWindowManager().isWindowOpen(NuvraManagerWindowManager::MidiMonWindow));
}

TEST_F(PanelDocument, GlobalVariablesAndTheirText)
{
    addLuaMethod(panel, "changed", "calls = '' function changed(i, v) calls = calls .. i .. '=' .. v .. ' ' end");
    panel.setProperty(Ids::luaPanelGlobalChanged, "changed");

    // Only 0 to 63 are valid indices. 64 and -1 change neither the text nor call Lua, so just
    // index 2 shows up in both.
    for (const int index : {64, -1, 2})
        panel.setGlobalVariable(index, 3);
    EXPECT_EQ(panel.getPropertyString("panelGlobalVariables"), "-1:-1:3" + juce::String::repeatedString(":-1", 61));
    EXPECT_EQ(evalLua(panel, "calls"), "2=3 ");

    undo.undoStep();
    EXPECT_EQ(panel.getGlobalVariable(2), -1);

    // A shorter text replaces all the values: index 5 lies past its end and now reads 0, not the
    // -1 of a new panel.
    panel.setProperty(Ids::panelGlobalVariables, "1:2");
    EXPECT_EQ(panel.getGlobalVariable(1), 2);
    EXPECT_EQ(panel.getGlobalVariable(5), 0);
}

TEST_F(PanelDocument, GlobalSetOnAnotherThreadShowsAtOnceButReachesTreeAndLuaOnTheMessageThread)
{
    addLuaMethod(panel, "changed", "calls = '' function changed(i, v) calls = calls .. i .. '=' .. v .. ' ' end");
    panel.setProperty(Ids::luaPanelGlobalChanged, "changed");
    panel.setProperty(Ids::panelGlobalVariables, "0:0");

    runOnOtherThread(
        [&]
        {
            // The same thread reads its new value back at once: the next line gets 5 and stores 6.
            // The tree and Lua still show the old state until the message thread has run.
            panel.setGlobalVariable(0, 5);
            panel.setGlobalVariable(1, panel.getGlobalVariable(0) + 1);
        });
    EXPECT_EQ(panel.getPropertyString("panelGlobalVariables"), "0:0");
    EXPECT_EQ(evalLua(panel, "calls"), "");

    deliverMessages();
    EXPECT_EQ(panel.getPropertyString("panelGlobalVariables"), "5:6");
    EXPECT_EQ(evalLua(panel, "calls"), "0=5 1=6 ");
}
