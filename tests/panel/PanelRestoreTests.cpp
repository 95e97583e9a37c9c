/*
 * Covers bringing saved state back into a panel: restoring a whole panel, bootstrapping it,
 * applying and reading programs, taking over MIDI options, and ignoring MIDI input in edit mode.
 * Lua callbacks count their calls in global variables that the tests read with evalLua(). sent()
 * returns the MIDI recorded since it was last called, so a call whose result is dropped clears the
 * record before the step under test.
 */
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanelUndoManager.h"
#include "plugin/NuvraPaths.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/SavedPanels.h"

namespace
{
struct PanelRestore : testing::Test, ModulatorRig
{
    // Entries keep the order given and names may repeat, which the test of repeated names relies
    // on.
    static juce::ValueTree program(std::initializer_list<std::pair<const char*, int>> values)
    {
        juce::ValueTree tree(Ids::panelState);
        for (const auto& [name, value] : values)
            tree.appendChild({Ids::value, {{Ids::name, name}, {Ids::value, value}}}, nullptr);
        return tree;
    }

    // The name must exist, as the pointer is used unchecked.
    int valueOf(const juce::String& name) { return panel.getModulatorByName(name)->getModulatorValue(); }
};
} // namespace

TEST_F(PanelRestore, ARestoredPanelHasAPathItsOwnSchemeAndNoHistory)
{
    const auto documents = NuvraPaths::get().documentsFolder;
    // Occupies the default file name, so the unnamed panel has to move on to NuvraPanel(2).panel.
    documents.getChildFile("NuvraPanel.panel").create();

    auto& unnamed = *manager.addPanel(makeSavedPanel("Synth", 1));
    EXPECT_EQ(unnamed.getPropertyString("panelFilePath"),
              documents.getChildFile("NuvraPanel(2).panel").getFullPathName());
    EXPECT_FALSE(unnamed.getObjectTree().hasProperty(Ids::panelScheme));
    // Restoring sets many properties, and none of that may be undoable or count as an unsaved
    // change.
    EXPECT_FALSE(unnamed.getUndoManager()->canUndo());
    EXPECT_FALSE(unnamed.hasUnsavedChanges());

    auto saved = makeSavedPanel("Synth");
    saved.setProperty(Ids::panelScheme, 4, nullptr).setProperty(Ids::panelFilePath, "/somewhere/a.panel", nullptr);
    auto& schemed = *manager.addPanel(saved);
    EXPECT_EQ(schemed.getProperty(Ids::panelScheme), juce::var(4));
    EXPECT_EQ(schemed.getPropertyString("panelFilePath"), "/somewhere/a.panel");
}

TEST_F(PanelRestore, ABootstrapWhileRestoringDoesNothing)
{
    addLuaMethod(panel, "loaded", "function loaded() loads = (loads or 0) + 1 end");
    panel.setProperty(Ids::luaPanelLoaded, "loaded");
    panel.setProperty(Ids::panelMidiSendProgramChangeOnLoad, true);
    sent();

    panel.setRestoreState(true);
    panel.bootstrapPanel(true);
    EXPECT_EQ(evalLua(panel, "loads"), "nil");
    EXPECT_EQ(sent(), "");
    // A refused bootstrap must not record itself as done, or the real one below would have nothing
    // to do.
    EXPECT_FALSE(panel.getBootstrapState());

    panel.setRestoreState(false);
    panel.bootstrapPanel(true);
    EXPECT_EQ(evalLua(panel, "loads"), "1");
    // Bank select, high byte (b0 00) and low byte (b0 20), has to precede the program change c0,
    // because a device applies the bank when the program change arrives.
    EXPECT_EQ(sent(), "b0 00 00, b0 20 00, c0 00");
}

TEST_F(PanelRestore, ProgramsSetAndGetTheValuesOfNamedModulators)
{
    addModulator("a", CC, 1);
    addModulator("b", CC, 2);
    addModulator("fixed", CC, 3).setProperty(Ids::modulatorIsStatic, true);
    // The callback notes the program state while it runs. It is true then and false again once
    // setProgram() returns.
    addLuaMethod(panel, "changed",
                 "function changed() changes = (changes or 0) + 1; during = panel:getProgramState() end");
    panel.setProperty(Ids::luaPanelProgramChanged, "changed");
    sent();

    panel.setProgram(juce::ValueTree("other"));
    EXPECT_EQ(evalLua(panel, "changes"), "nil");
    EXPECT_FALSE(panel.getProgramState());

    // The state is found one level down inside another tree, and the unknown name is skipped
    // without stopping b, which follows it.
    panel.setProgram(juce::ValueTree("wrapper", {}, {program({{"a", 10}, {"missing", 5}, {"b", 20}})}));
    EXPECT_EQ(valueOf("a"), 10);
    EXPECT_EQ(valueOf("b"), 20);
    EXPECT_EQ(evalLua(panel, "changes .. ' ' .. tostring(during)"), "1 true");
    EXPECT_FALSE(panel.getProgramState());
    EXPECT_EQ(sent(), "") << "a program is applied quietly";

    juce::ValueTree target("target", {}, {juce::ValueTree("old")});
    const auto returned = panel.getProgram(target);
    EXPECT_EQ(returned.getNumChildren(), 0);
    EXPECT_TRUE(returned.hasProperty(Ids::panelVersionMajor) && returned.hasProperty(Ids::time));
    // The values go into target and the details into the returned tree. The old child is cleared,
    // as it would make three, and the static modulator is left out.
    ASSERT_EQ(target.getNumChildren(), 2) << target.toXmlString();
    EXPECT_EQ(target.getChild(1)[Ids::name].toString(), "b");
    EXPECT_EQ(target.getChild(1)[Ids::value], juce::var(20));
    EXPECT_EQ(panel.getProgram().getNumChildren(), 2);
}

TEST_F(PanelRestore, AProgramThatRepeatsANameServesItsHoldersInPanelOrder)
{
    auto& first = addModulator("twin", CC, 1);
    auto& second = addModulator("other", CC, 2);
    auto& lone = addModulator("lone", CC, 3);
    second.setProperty(Ids::name, "twin"); // a saved panel may hold two of a name
    // Read and not assumed, because the first program does not mention this modulator.
    const int untouched = lone.getModulatorValue();

    // The rows build on each other, so their order matters. In the second, 11 goes to the first
    // twin, 21 to the second, and 31 back to the first, which ends at 31. The last two leave the
    // second twin at 21.
    const struct
    {
        juce::ValueTree program;
        int first, second, lone;
    } cases[] = {
        {program({{"twin", 10}, {"twin", 20}}), 10, 20, untouched},
        // Past its holders a name falls back to the first of them.
        {program({{"twin", 11}, {"lone", 5}, {"twin", 21}, {"twin", 31}}), 31, 21, 5},
        // A lone holder takes every entry of its name.
        {program({{"lone", 6}, {"lone", 7}}), 31, 21, 7},
        // Each program starts afresh.
        {program({{"twin", 12}}), 12, 21, 7},
    };

    for (const auto& c : cases)
    {
        panel.setProgram(c.program);
        EXPECT_EQ(first.getModulatorValue(), c.first);
        EXPECT_EQ(second.getModulatorValue(), c.second);
        EXPECT_EQ(lone.getModulatorValue(), c.lone);
    }
}

TEST_F(PanelRestore, MidiOptionsComeOnlyFromAPanelState)
{
    // Carries a name as well, to show that only the MIDI options are taken from the state.
    const juce::ValueTree state(Ids::panelState, {{Ids::panelMidiThruH2H, true}, {Ids::name, "Other"}});
    panel.restoreMidiOptions(juce::ValueTree("other", {{Ids::panelMidiThruH2D, true}}));
    EXPECT_FALSE(panel.getMidiOption(panelMidiThruH2D));

    panel.restoreMidiOptions(state);
    EXPECT_TRUE(panel.getMidiOption(panelMidiThruH2H));
    EXPECT_NE(panel.getPanelName(), "Other");
}

TEST_F(PanelRestore, InEditModeIncomingMidiMovesNothing)
{
    auto& volume = addModulator("volume", CC, 7);
    panel.setProperty(Ids::panelMidiInputFromHostCompare, true);
    panel.setProperty(Ids::panelMidiInputFromHost, true);

    panel.setEditMode(true);
    processBlock({"b0 07 64"});
    // The change would arrive through the message queue, so the queue runs for a fixed 200 ms
    // before its absence is checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
    EXPECT_NE(volume.getModulatorValue(), 100);

    panel.setEditMode(false);
    // Hex 65 is 101, where the first message carried 64, or 100. A late arrival of the ignored
    // message therefore cannot pass for this one.
    processBlock({"b0 07 65"});
    EXPECT_TRUE(waitUntil([&] { return volume.getModulatorValue() == 101; }));
}
