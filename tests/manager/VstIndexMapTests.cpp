/*
 * Checks how a map of VST indices to modulators adds, moves and removes its entries, which
 * modulator answers for a shared index, and how it behaves between threads. The VstIndexMapTest
 * cases fill a map of their own with the knobs of an opened panel, apart from the map the manager
 * keeps. The last test needs no fixture: it compares the next index worked out from a saved panel
 * with the one an instance reaches by opening it.
 */
#include "manager/ManagerTest.h"

#include <thread>

struct VstIndexMapTest : ManagerTest
{
    NuvraPanel& panel = *manager.addPanel(makeSavedPanel("A", 2));
    NuvraModulator &first = knob(0), &second = knob(1);
    NuvraVstIndexMap map;
};

TEST_F(VstIndexMapTest, AModulatorHasOneIndexAndMinusOneNeverReplacesIt)
{
    EXPECT_EQ(map.getNextIndex(), 0);
    EXPECT_EQ(map.getLastIndex(), 0);

    // With -1 the modulator is in the map and can be found, but it does not count towards the next
    // index.
    map.add(&first, -1);
    EXPECT_EQ(map.getModulator(-1), &first);
    EXPECT_EQ(map.getNextIndex(), 0);

    map.add(&first, 7);
    map.add(&first, -1);
    EXPECT_EQ(map.getModulator(7), &first);
    EXPECT_EQ(map.getModulator(-1), nullptr);

    // Moving from 7 to 5 gives 7 up, and the next index becomes 6, one past the highest entry
    // left.
    map.add(&first, 5);
    EXPECT_EQ(map.getModulator(4), nullptr);
    EXPECT_EQ(map.getModulator(7), nullptr);
    EXPECT_EQ(map.getNextIndex(), 6);

    // One past the largest int would overflow to a negative index.
    map.add(&first, std::numeric_limits<int>::max());
    EXPECT_GT(map.getNextIndex(), 0);

    second.setProperty(Ids::modulatorVstExported, false);
    map.add(&second, 1);
    EXPECT_FALSE(map.contains(&second));
}

TEST_F(VstIndexMapTest, ASharedIndexAnswersWithTheModulatorRegisteredFirst)
{
    // The order of the add calls decides, not the order of the knobs in the panel.
    map.add(&second, 3);
    map.add(&first, 3);
    EXPECT_EQ(map.getModulator(3), &second);

    map.remove(&second);
    // A repeated removal must not take the entry of first, which shares the index.
    map.remove(&second);
    EXPECT_EQ(map.getModulator(3), &first);
    EXPECT_EQ(map.getLastIndex(), 3);
}

TEST_F(VstIndexMapTest, RemovalWaitsForAThreadThatIsUsingTheModulator)
{
    map.add(&first, 0);
    juce::WaitableEvent inUse;
    std::atomic<bool> finished{false};

    const auto slowUse = [&](NuvraModulator&)
    {
        inUse.signal();
        // Long enough for a remove that did not wait to return while finished is still false.
        juce::Thread::sleep(50);
        finished = true;
    };
    std::thread host([&] { map.withModulator(0, slowUse); });

    // Without this the removal could come first, and withModulator would find nothing to use.
    inUse.wait();
    map.remove(&first);
    EXPECT_TRUE(finished);
    host.join();
}

TEST_F(VstIndexMapTest, TheMessageThreadDoesNotHoldUpOthersWhileItUsesAModulator)
{
    map.add(&first, 0);
    // A lookup that had to wait for the callback to end could not finish from inside it.
    map.withModulator(0, [&](NuvraModulator&) { runOnOtherThread([&] { EXPECT_EQ(map.getModulator(0), &first); }); });
}

TEST_F(VstIndexMapTest, RemovingAPanelsModulatorsLeavesTheOtherPanelsInTheirOrderWithOneChangeMessage)
{
    struct Changes : juce::ChangeListener
    {
        void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } changes;

    auto& other = *manager.addPanel(makeSavedPanel("B", 2, 2));
    NuvraModulator &otherFirst = *other.getModulatorByName("knob-0"),
                   &otherSecond = *other.getModulatorByName("knob-1");
    // Index 3 ends up with first, otherSecond and otherFirst in that order: otherFirst goes to 8
    // and joins again at the back. Once the first panel's knobs are out, otherSecond answers.
    map.add(&first, 3);
    map.add(&otherSecond, 3);
    map.add(&second, 4);
    map.add(&otherFirst, 3);
    map.add(&otherFirst, 8);
    map.add(&otherFirst, 3);
    // Messages from the adds go out before the listener is attached, so it counts those of the
    // removals alone.
    deliverMessages();
    map.addChangeListener(&changes);

    map.removeModulatorsOf(panel);
    map.removeModulatorsOf(panel);
    deliverMessages();

    EXPECT_FALSE(map.contains(&first));
    EXPECT_FALSE(map.contains(&second));
    EXPECT_EQ(map.getModulator(3), &otherSecond);
    EXPECT_EQ(map.getModulator(4), nullptr);
    EXPECT_EQ(map.getLastIndex(), 3);
    EXPECT_EQ(changes.count, 1);

    map.remove(&otherSecond);
    EXPECT_EQ(map.getModulator(3), &otherFirst);
    map.removeChangeListener(&changes);
}

TEST_F(VstIndexMapTest, AModulatorMovedOffASharedIndexTakesOnlyItsOwnEntryWithIt)
{
    auto& third = *panel.createNewModulator(Ids::uiSlider);
    map.add(&first, 3);
    map.add(&second, 3);
    map.add(&third, 3);

    // Taken from between first and third, which have to keep their places at 3.
    map.add(&second, 5);
    EXPECT_EQ(map.getModulator(3), &first);
    EXPECT_EQ(map.getModulator(5), &second);

    map.remove(&first);
    EXPECT_EQ(map.getModulator(3), &third);

    // Back to the shared index, it comes after the one still there.
    map.add(&second, 3);
    map.remove(&third);
    EXPECT_EQ(map.getModulator(3), &second);
    EXPECT_EQ(map.getModulator(5), nullptr);
    EXPECT_FALSE(map.contains(&first));
    EXPECT_TRUE(map.contains(&second));
}

TEST(VstIndexMapOfASavedPanel, TheNextIndexIsKnownBeforeThePanelOpens)
{
    // Each saved control: its type, its saved index (none when absent) and whether it is exported (absent when 0).
    struct Control
    {
        const char* type;
        std::optional<int> vstIndex;
        int exported;
    };
    struct Case
    {
        const char* what;
        std::vector<Control> controls;
        int next;
    };
    const auto slider = "uiSlider";
    // An index left out or saved as -1 becomes the next one at that moment: after 5 come 6 and 7,
    // so 8 follows. A control no longer exported still takes part in the count, then leaves: 40
    // gives the next control 41 and the result 42, but alone it leaves 0.
    const Case cases[] = {
        {"no controls", {}, 0},
        {"indices in order", {{slider, 0, 1}, {slider, 1, 1}, {slider, 2, 1}}, 3},
        {"made without an index", {{slider, 5, 1}, {slider, {}, 0}, {slider, {}, 0}}, 8},
        {"-1 keeps the index it was made with", {{slider, 4, 1}, {slider, -1, 1}}, 6},
        {"a static control has none", {{"uiLabel", 90, 1}, {"uiGroup", 91, 0}, {slider, 2, 1}}, 3},
        {"one exported no more leaves, but moved the others on", {{slider, 40, -1}, {slider, {}, 0}}, 42},
        {"only one exported no more", {{slider, 7, -1}}, 0},
        {"a shared index", {{slider, 3, 1}, {slider, 3, 1}}, 4},
        {"out of order", {{slider, 9, 1}, {slider, 2, 1}, {slider, {}, 0}}, 11},
    };

    for (const auto& [what, controls, next] : cases)
    {
        SCOPED_TRACE(what);
        auto saved = makeSavedPanel("Synth");
        int number = 0;
        for (const auto& [type, vstIndex, exported] : controls)
        {
            juce::ValueTree modulator(Ids::modulator, {{Ids::name, "control-" + juce::String(number++)}});
            if (vstIndex.has_value())
                modulator.setProperty(Ids::vstIndex, *vstIndex, nullptr);
            if (exported != 0)
                modulator.setProperty(Ids::modulatorVstExported, exported > 0, nullptr);
            modulator.appendChild({Ids::component, {{Ids::uiType, type}, {Ids::componentRectangle, "8 8 64 64"}}},
                                  nullptr);
            saved.appendChild(modulator, nullptr);
        }
        // A modulator without a control makes none.
        saved.appendChild({Ids::modulator, {{Ids::name, "bare"}, {Ids::vstIndex, 500}}}, nullptr);

        EXPECT_EQ(NuvraVstIndexMap::nextIndexAfterOpening(saved), next);

        // The instance that opens it gets there.
        embedInstance(saved);
        const Instance instance;
        ASSERT_NE(instance.manager.getActivePanel(), nullptr);
        EXPECT_EQ(instance.manager.getVstIndexMap().getNextIndex(), next);
    }
}
