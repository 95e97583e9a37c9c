/*
 * Sets modulator values from code, the host, MIDI and Lua and checks where they go. A new value is
 * reported to the host at once, while the property tree, the component and the listeners get it
 * when the pending update is run, by deliverMessages or updateNow. The first fixture records what
 * the host and the listeners were told; the second binds Lua functions to the hooks around the
 * expressions. Some threaded tests hold the Lua lock to stop another thread at a hook, and the
 * last test takes value cells straight from their pool.
 */
#include "components/NuvraComponent.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"

#include <thread>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

namespace
{
struct ModulatorValue : testing::Test, ModulatorRig, juce::AudioProcessorListener, NuvraPanel::Listener
{
    ModulatorValue()
    {
        processor.addListener(this);
        panel.addPanelListener(this);
    }

    // The rig outlives this destructor's body, so processor and panel are still there to take the
    // listeners off.
    ~ModulatorValue() override
    {
        panel.removePanelListener(this);
        processor.removeListener(this);
    }

    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        toldHost.emplace_back(index, value);
    }

    void modulatorChanged(NuvraModulator* modulator) override { announced.push_back(modulator->getModulatorValue()); }

    static NuvraValueChangeSource sourceOf(NuvraModulator& modulator)
    {
        return modulator.getProcessor().getValueAndSource().source;
    }

    NuvraModulator& volume = addModulator("volume", CC, 7);
    std::vector<std::pair<int, float>> toldHost;
    std::vector<int> announced;
};

struct ModulatorHooks : testing::Test, ModulatorRig
{
    void bind(const juce::Identifier& hook, const juce::String& name, const juce::String& definition)
    {
        // `definition` starts with the parameter list: "(mod, value) return value" becomes
        // "function same(mod, value) return value end". The method comes first, so that the hook's
        // property names one that exists.
        addLuaMethod(panel, name, "function " + name + definition + " end");
        volume.setProperty(hook, name);
    }

    const NuvraLuaCallLock& luaLock() { return panel.getMethodManager().getCallLock(); }

    NuvraModulator& volume = addModulator("volume", CC, 7);
};
} // namespace

TEST_F(ModulatorValue, GoesToBytesAndComesBack)
{
    // NRPN number 300 is 2 * 128 + 44, bytes 02 2c, and 1000 is 7 * 128 + 104, bytes 07 68. In the
    // SysEx, xx takes the value and z4 a checksum of the four bytes before it: in hex, 40 + 00 +
    // 7f + 05 is c4, its low seven bits are 44, and 80 - 44 is 3c.
    const struct
    {
        NuvraModulator& modulator;
        int value;
        juce::StringArray bytes;
    } cases[] = {{volume, 100, {"b0 07 64"}},
                 {addNrpn("nrpn", 300), 1000, {"b0 63 02", "b0 62 2c", "b0 06 07", "b0 26 68"}},
                 {addSysEx("sysex", "F0 41 10 42 12 40 00 7F xx z4 F7"), 5, {"f0 41 10 42 12 40 00 7f 05 3c f7"}}};

    for (const auto& [modulator, value, bytes] : cases)
    {
        SCOPED_TRACE(modulator.getName());
        move(modulator, value);
        EXPECT_EQ(processBlock(), bytes);

        // Moves the value away and empties the output, so that the receive is a real change and an
        // echo would stand alone.
        move(modulator, 0);
        processBlock();
        receive(modulator, bytes);
        EXPECT_EQ(modulator.getModulatorValue(), value);
        EXPECT_EQ(sourceOf(modulator), changedByMidiIn);
        EXPECT_EQ(sent(), "") << "received MIDI must not be echoed";
    }
}

TEST_F(ModulatorValue, ReachesTheHostAtOnceAndTheTreeAndComponentLater)
{
    volume.setComponentType(Ids::uiSlider);
    // Three changes in a row: the host hears each, in order, but the listeners only the last,
    // after delivery.
    move(volume, 127);
    move(volume, 0);
    receive(volume, {"b0 07 7f"});

    const int index = volume.getVstIndex();
    EXPECT_THAT(toldHost, ElementsAre(Pair(index, 1.0f), Pair(index, 0.0f), Pair(index, 1.0f)));
    EXPECT_THAT(announced, IsEmpty());

    deliverMessages();
    EXPECT_EQ(volume.getProperty(Ids::modulatorValue), juce::var(127));
    EXPECT_EQ(volume.getComponent()->getComponentValue(), 127.0);
    EXPECT_THAT(announced, ElementsAre(127));
}

TEST_F(ModulatorValue, AnUnchangedValueIsOnlyResentWhenForced)
{
    move(volume, 5);
    deliverMessages();

    volume.getProcessor().setValue({5, changedByLua});
    deliverMessages();
    EXPECT_EQ(sent(), "b0 07 05");
    EXPECT_THAT(announced, ElementsAre(5));

    // Forced: sent and announced again, but the recorded source stays with the change that first
    // brought the 5, and the host isn't told again.
    volume.getProcessor().setValue({5, changedByLua}, true);
    deliverMessages();
    EXPECT_EQ(sent(), "b0 07 05");
    EXPECT_THAT(announced, ElementsAre(5, 5));
    EXPECT_EQ(sourceOf(volume), changedByGUI);
    EXPECT_EQ(toldHost.size(), 1u);
}

TEST_F(ModulatorValue, AnUpdateMadeAtOnceAnnouncesTheValueOncePostedOrNot)
{
    for (const auto& [posted, value] : {std::pair{false, 10}, {true, 20}})
    {
        SCOPED_TRACE(posted ? "posted" : "not posted");
        announced.clear();

        volume.getProcessor().setValue({value, changedByLua}, false, false, posted);
        // updateNow has to use up a posted update too, or the delivery below would announce the
        // value a second time.
        volume.getProcessor().updateNow();
        EXPECT_EQ(volume.getProperty(Ids::modulatorValue), juce::var(value));
        EXPECT_THAT(announced, ElementsAre(value));

        deliverMessages();
        EXPECT_THAT(announced, ElementsAre(value));
    }
}

TEST_F(ModulatorValue, MutedOrRestoringItTakesTheValueButSendsNothing)
{
    // Three ways to keep quiet: this call's third argument, the mute property and the restore
    // state. The host still hears of 1, 2 and 3, but not of the value it set itself.
    volume.getProcessor().setValue({1, changedByLua}, false, true);

    volume.setProperty(Ids::modulatorMute, true);
    move(volume, 2);
    volume.getProcessor().setValueFromHost(1.0f);
    volume.setProperty(Ids::modulatorMute, false);

    volume.setRestoreState(true);
    move(volume, 3);
    deliverMessages();

    EXPECT_EQ(sent(), "");
    EXPECT_EQ(toldHost.size(), 3u);
    EXPECT_EQ(volume.getProperty(Ids::modulatorValue), juce::var(3));
    EXPECT_EQ(volume.getMainMidiMessage().toString(), "b0 07 03") << "a snapshot sends these bytes";
    EXPECT_THAT(announced, IsEmpty());
}

TEST_F(ModulatorValue, TheHostOnlyHearsOfExportedModulatorsAndOnlyWithinItsRange)
{
    volume.setProperty(Ids::modulatorVstExported, false);
    move(volume, 1);
    volume.setProperty(Ids::modulatorVstExported, true);
    volume.setProperty(Ids::vstIndex, -1);
    move(volume, 2);
    EXPECT_THAT(toldHost, IsEmpty());

    volume.setProperty(Ids::vstIndex, 9);
    // 500 is past the maximum of 127 and is reported as 1. A maximum of 0 leaves no range to
    // divide by, so the next report must be 0.
    move(volume, 500);
    volume.setProperty(Ids::modulatorMax, 0);
    move(volume, 0);
    EXPECT_THAT(toldHost, ElementsAre(Pair(9, 1.0f), Pair(9, 0.0f)));
}

TEST_F(ModulatorValue, AHostValueRoundsToEvenAndIsNotReportedBack)
{
    // 0.5 * 127 is 63.5 and goes to 64, 0x40; 0.5 * 125 is 62.5 and goes to 62, 0x3e. The repeated
    // 0.5 changes nothing and sends nothing.
    volume.getProcessor().setValueFromHost(0.5f);
    volume.getProcessor().setValueFromHost(0.5f);
    volume.setProperty(Ids::modulatorMax, 125);
    volume.getProcessor().setValueFromHost(0.5f);

    EXPECT_EQ(sent(), "b0 07 40, b0 07 3e");
    EXPECT_EQ(sourceOf(volume), changedByHost);
    EXPECT_THAT(toldHost, IsEmpty());
}

TEST_F(ModulatorValue, MidiThatDoesNotFitIsIgnored)
{
    LogCapture log;
    volume.setProperty(Ids::modulatorMin, 10);
    volume.setProperty(Ids::modulatorMax, 20);

    // Both limits are allowed, 0x0a and 0x14; 9 and 21, just outside, leave the value where it
    // was.
    for (const auto& [bytes, expected] :
         {std::pair{"b0 07 0a", 10}, {"b0 07 09", 10}, {"b0 07 14", 20}, {"b0 07 15", 20}})
    {
        receive(volume, {bytes});
        EXPECT_EQ(volume.getModulatorValue(), expected) << bytes;
    }

    // 15 is in range, but two messages don't match a modulator that has one, so neither counts.
    receive(volume, {"b0 07 0f", "b0 07 0f"});
    EXPECT_EQ(volume.getModulatorValue(), 20);
    EXPECT_TRUE(log.contains("mergeMidiData two incompatible midi messages", NuvraLog::Warning));
}

TEST_F(ModulatorValue, AValueMapTranslatesBetweenPositionsAndNumbers)
{
    volume.getProcessor().setValueMap("Low=10\nMid=100\nHigh=50");
    EXPECT_EQ(volume.getMaxModulatorValue(), 2);

    // Position 1 gives 100, 0x64. Position 7 has no entry and gives 0. Position 2 then gives 50 +
    // 2 + 10 = 62, 0x3e, the 10 being the smallest number in the map.
    move(volume, 1);
    move(volume, 7);
    volume.setProperty(Ids::modulatorValueExpression, "modulatorMappedValue + modulatorValue + modulatorMappedMin");
    move(volume, 2);
    EXPECT_EQ(sent(), "b0 07 64, b0 07 00, b0 07 3e");

    receive(volume, {"b0 07 0a"});
    EXPECT_EQ(volume.getModulatorValue(), 0) << "a position below the smallest number is still a position";
    receive(volume, {"b0 07 02"});
    EXPECT_EQ(volume.getModulatorValue(), 0) << "no entry has that number";
}

TEST_F(ModulatorValue, TheControllerHasItsOwnMessageButTheSameReverseExpression)
{
    volume.setProperty(Ids::modulatorValueExpressionReverse, "midiValue / 2");
    volume.getMidiMessage(controllerDevice)->setProperty(Ids::midiMessageType, CC);
    move(volume, 2);

    // 0x50 is 80, halved to 40. The main message isn't rebuilt for it and keeps the 2 of the move.
    receive(volume, {"b0 01 50"}, controllerDevice);
    EXPECT_EQ(volume.getModulatorValue(), 40);
    EXPECT_EQ(sourceOf(volume), changedByMidiIn);
    EXPECT_EQ(volume.getMainMidiMessage().toString(), "b0 07 02");
}

TEST_F(ModulatorValue, IsMirroredIntoItsGlobalVariableWhileLinked)
{
    volume.setProperty(Ids::modulatorGlobalVariable, 3);
    move(volume, 42);
    deliverMessages();

    volume.setProperty(Ids::modulatorGlobalVariable, -1);
    move(volume, 43);
    deliverMessages();
    EXPECT_EQ(panel.getGlobalVariable(3), 42);
}

TEST_F(ModulatorHooks, RunAfterTheExpressionsAndBeforeTheRangeCheck)
{
    volume.setProperty(Ids::modulatorValueExpression, "modulatorValue * 2");
    volume.setProperty(Ids::modulatorValueExpressionReverse, "midiValue / 2");
    bind(Ids::luaModulatorGetValueForMIDI, "toMidi", "(mod, value) return value + 1");
    bind(Ids::luaModulatorGetValueFromMIDI, "fromMidi", "(mod, message, value) return value + message:getValue()");
    bind(Ids::luaModulatorValueChange, "changed", "(mod, value, source) seen = value .. ' by ' .. source");

    // 10 * 2 + 1 is 21, 0x15, while the change hook gets the 10 itself.
    move(volume, 10);
    deliverMessages();
    EXPECT_EQ(sent(), "b0 07 15");
    EXPECT_EQ(evalLua(panel, "seen"), "10 by 4");

    // 0x14 gives 20 / 2 + 20 = 30. 0x7e gives 63 + 126 = 189, beyond the range, and is dropped, so
    // the change hook last saw 30.
    receive(volume, {"b0 07 14"});
    receive(volume, {"b0 07 7e"});
    deliverMessages();
    EXPECT_EQ(evalLua(panel, "seen"), "30 by 2");

    volume.setProperty(Ids::luaModulatorGetValueForMIDI, "-- None");
    volume.setRestoreState(true);
    move(volume, 1);
    deliverMessages();
    EXPECT_EQ(volume.getMainMidiMessage().toString(), "b0 07 02");
    EXPECT_EQ(evalLua(panel, "seen"), "30 by 2");
}

TEST_F(ModulatorHooks, AHookThatSetsItsOwnModulatorWithoutEndIsDisabled)
{
    // The hook's setValue calls the hook again with a value one higher, until Lua's stack runs
    // out.
    bind(Ids::luaModulatorGetValueForMIDI, "runaway", "(mod, value) mod:setValue(value + 1, false) return value");
    move(volume, 0);
    deliverMessages();
    ASSERT_EQ(dialogs().getAlerts().size(), 1u);
    EXPECT_TRUE(dialogs().getAlerts()[0].text.contains("stack overflow"));

    processBlock();
    move(volume, 1);
    EXPECT_EQ(sent(), "b0 07 01");
}

TEST_F(ModulatorHooks, ASendHeldUpByLuaDoesNotOvertakeANewerValue)
{
    // setGlobal shows that the other thread has read its value and is on its way to the hook.
    volume.setProperty(Ids::modulatorValueExpression, "setGlobal(0, modulatorValue)");
    bind(Ids::luaModulatorGetValueForMIDI, "same", "(mod, value) return value");

    std::thread other;
    {
        // With Lua held here, the other thread stops at its hook with the 1 in hand, and the 2
        // below is sent first. Once the lock is free, the 1 must be dropped as out of date.
        const ScopedLuaLock inLua(luaLock());
        other = std::thread([&] { move(volume, 1); });
        EXPECT_TRUE(spinUntil([&] { return panel.getGlobalVariable(0) == 1; }));
        move(volume, 2);
    }
    // After the lock's scope: joining while holding Lua would wait for a thread that waits for
    // Lua.
    other.join();

    EXPECT_EQ(sent(), "b0 07 02");
}

TEST_F(ModulatorHooks, AScriptCanUseAModulatorWhoseMidiThreadIsWaitingForLua)
{
    volume.setProperty(Ids::modulatorValueExpressionReverse, "setGlobal(0, midiValue)");
    bind(Ids::luaModulatorGetValueFromMIDI, "fromMidi", "(mod, message, value) return value + 1");
    bind(Ids::luaModulatorValueChange, "changed", "(mod, value) if value == 5 then mod:setValue(6, false) end");

    std::thread midiThread;
    {
        const ScopedLuaLock inLua(luaLock());
        midiThread = std::thread([&] { receive(volume, {"b0 07 40"}); });
        EXPECT_TRUE(spinUntil([&] { return panel.getGlobalVariable(0) == 0x40; }));

        // With the modulator's lock held on the way to the hook, this would wait for ever.
        move(volume, 5);
        // Runs the pending update here and now; its change hook sees the 5 and sets the 6.
        volume.getProcessor().handleUpdateNowIfNeeded();
        EXPECT_EQ(sent(), "b0 07 05, b0 07 06");
    }
    midiThread.join();

    EXPECT_EQ(volume.getModulatorValue(), 0x41);
}

TEST_F(ModulatorHooks, ScriptsExpressionsAndMidiCrossOnTwoThreads)
{
    auto& pan = addModulator("pan", CC, 10);
    // The 0 * terms make each expression read the other modulator without changing the result, so
    // the two threads need each other's values as well as Lua.
    volume.setProperty(Ids::modulatorValueExpression, "setGlobal(1, modulatorValue) + 0 * panel.pan");
    pan.setProperty(Ids::modulatorValueExpression, "modulatorValue + 0 * panel.volume");
    bind(Ids::luaModulatorGetValueForMIDI, "toMidi", "(mod, value) target = mod return value");
    bind(Ids::luaModulatorGetValueFromMIDI, "fromMidi", "(mod, message, value) return message:getValue()");
    // The global can change before any toMidi hook has run, hence the test of `target`.
    addLuaMethod(panel, "global", "function global() if target then target:getMidiMessage():toString() end end");
    panel.setProperty(Ids::luaPanelGlobalChanged, "global");

    constexpr int rounds = 300;
    std::thread midiThread(
        [&]
        {
            for (int i = 0; i < rounds; ++i)
            {
                receive(volume, {i % 2 == 0 ? "b0 07 01" : "b0 07 02"});
                move(volume, i % 100);
            }
        });

    move(volume, 127);
    // Ends early at a failure, but falls through to the join: a std::thread destroyed while
    // joinable ends the program.
    for (int i = 0; i < rounds && !HasFailure(); ++i)
    {
        EXPECT_EQ(evalLua(panel, "target:setValue(" + juce::String(i % 100) + ", true) or nil"), "nil");
        move(pan, i % 100);
        volume.getMainMidiMessage().setProperty(Ids::midiMessageType, i % 2 == 0 ? Aftertouch : CC);
    }
    midiThread.join();

    deliverMessages();
    EXPECT_THAT(dialogs().getAlerts(), IsEmpty());
    EXPECT_EQ((int) volume.getProperty(Ids::modulatorValue), volume.getModulatorValue());
}

TEST_F(ModulatorHooks, TheAudioThreadNeitherAllocatesNorWaitsForLuaAndItsValueIsSaved)
{
    volume.setProperty(Ids::modulatorValueExpression, "modulatorValue - 1");
    bind(Ids::luaModulatorGetValueForMIDI, "toMidi", "(mod, value) return value - 1");
    {
        const ScopedLuaLock inLua(luaLock());
        // Must return while this thread holds Lua, so the hook is left for later.
        runOnOtherThread([&]
                         { EXPECT_EQ(countAllocations([&] { volume.getProcessor().setValueFromHost(1.0f); }), 0); });

        // The value gets into the tree although its bytes still wait for Lua.
        panel.deliverPendingValues();
        EXPECT_EQ(volume.getProperty(Ids::modulatorValue), juce::var(127));
    }

    juce::String bytes;
    // The bytes follow once Lua is free, at a time the test can't know: 127 - 1 - 1 is 125, 0x7d.
    EXPECT_TRUE(waitUntil([&] { return (bytes += sent()).isNotEmpty(); }));
    EXPECT_EQ(bytes, "b0 07 7d");
}

TEST(ValueCell, ComesFreshFromThePoolAndBelongsToOneHolderAtATime)
{
    // More than a block of cells, written all over and returned: the next ones taken must look new.
    {
        std::vector<std::unique_ptr<NuvraValueCell::Owned>> held;
        for (int i = 0; i < 2500; ++i)
        {
            auto& cell = held.emplace_back(std::make_unique<NuvraValueCell::Owned>())->get();
            cell.value = {i, changedByLua};
            cell.maxValue = cell.minValue = cell.hostIndex = i;
            cell.waitingBytes[0] = cell.waitingBytes[1] = 0x03123456;
            cell.usesValueMap = cell.takesDetours = cell.updatePosted = true;
        }
    }
    for (int i = 0; i < 2500; ++i)
    {
        const NuvraValueCell::Owned owned;
        const auto& cell = owned.get();
        const auto [value, source] = cell.value.load();
        // A new cell holds -1 from initialValue, the range 0 to 127 and no host index.
        ASSERT_TRUE(value == -1 && source == initialValue && cell.maxValue == 127 && cell.minValue == 0 &&
                    cell.waitingBytes[0] == 0 && cell.waitingBytes[1] == 0 && cell.hostIndex == -1 &&
                    !cell.usesValueMap && !cell.takesDetours && !cell.updatePosted)
            << "cell " << i;
    }

    // Threads that take and return cells all the time never find their own written over.
    std::atomic<int> sharedCells{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back(
            [thread, &sharedCells]
            {
                for (int round = 0; round < 200; ++round)
                {
                    std::vector<std::unique_ptr<NuvraValueCell::Owned>> held;
                    // No two cells held at one time share a number: thread 3's cell 5 gets 305,
                    // thread 2's gets 205. A cell given to two holders would show the wrong one.
                    for (int i = 0; i < 20; ++i)
                        held.emplace_back(std::make_unique<NuvraValueCell::Owned>())->get().value = {thread * 100 + i,
                                                                                                     changedByLua};
                    std::this_thread::yield();
                    for (int i = 0; i < 20; ++i)
                        if (held[(size_t) i]->get().value.load().value != thread * 100 + i)
                            ++sharedCells;
                }
            });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(sharedCells, 0);
}
