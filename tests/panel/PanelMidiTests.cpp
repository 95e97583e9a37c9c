/*
 * Checks how a panel routes MIDI between host, devices, modulators and Lua, using virtual ports in
 * place of hardware. A fixture gives each test a running panel whose output is a virtual device,
 * with helpers that log Lua callbacks and read back what the device was sent. Tests set panel
 * properties, push events in through the processor, the input thread or the panel's queue, then
 * compare the results as hex text. Input queued from another thread reaches Lua and listeners only
 * once the message loop runs, so those tests deliver messages or wait before they look. The last
 * tests cover the audio thread: its allocations, its independence from the Lua lock, and changes
 * made to panels while it runs.
 */
#include "lua/NuvraLuaMethodManager.h"
#include "midi/NuvraMIDIDeviceManager.h"
#include "midi/NuvraPanelMIDIInputThread.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "shared/NuvraCoalescedUpdate.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/VirtualPorts.h"

#include <thread>

namespace
{
using Texts = juce::StringArray;

/** A running panel with the output "Out"; nothing goes to the host until a test says so. */
struct PanelMidi : testing::Test, ModulatorRig
{
    PanelMidi()
    {
        // The ports must exist before refreshDevices, and the refresh must come before a device is
        // chosen by name.
        ports().addInput("In");
        ports().addOutput("Out");
        ports().addOutput("Other");
        manager.getMIDIDeviceManager().refreshDevices();

        panel.setProperty(Ids::panelMidiOutputToHost, false);
        panel.setProperty(Ids::panelMidiOutputDevice, "Out");
    }

    static void switchOn(NuvraPanel& target, std::initializer_list<juce::Identifier> options)
    {
        for (const auto& option : options)
            target.setProperty(option, true);
    }

    /** Binds a method that notes its arguments, for calls(). */
    void record(const juce::Identifier& property, const juce::String& arguments = "...")
    {
        const auto name = property.toString();
        // Each call starts a fresh global table, so record all methods before triggering any of
        // them; functions bound earlier then write to the same table, which gives one log in call
        // order. The arguments must yield strings or numbers, because table.concat accepts nothing
        // else; objects are therefore passed as expressions such as "(...):toString()".
        addLuaMethod(panel, name,
                     "calls = {} function " + name + "(...) calls[#calls + 1] = table.concat({" + arguments +
                         "}, ' ') end");
        panel.setProperty(property, name);
    }

    juce::String calls() { return evalLua(panel, "table.concat(calls, ', ')"); }

    /** All that "Out" has been sent, found by sending a marker after it. */
    Texts sentToDevice()
    {
        // The marker goes straight to the device, past the panel's own routing and pauses, so it
        // arrives even when the panel sends nothing. That lets a test prove silence without
        // waiting for a time-out.
        manager.getMIDIDeviceManager().getDeviceByName("Out", outputDevice, true)->sendMidiMessage(midi("fe"), 0);

        Texts all;
        // A failure already recorded in the test ends the loop, so it cannot spin for ever. It
        // also means that after one failed check this returns an empty list, and later mismatches
        // in the same test may only be consequences of the first.
        while (!all.contains("fe") && !HasFailure())
            all.addArray(ports().takeSent("Out", 1));
        // Takes out every "fe", so a test cannot use this to check for active sensing of its own.
        all.removeString("fe");
        return all;
    }
};

/** Calls the processor without pause, as a host's audio thread does, until it goes out of scope. */
class AudioThread
{
public:
    explicit AudioThread(NuvraProcessor& processor)
        : thread(
              [this, &processor]
              {
                  juce::AudioBuffer<float> audio(2, 64);
                  juce::MidiBuffer buffer;
                  while (running)
                  {
                      buffer.clear();
                      buffer.addEvent(juce::MidiMessage::controllerEvent(1, 7, blocks % 128), 0);
                      processor.setParameter(0, (float) (blocks % 2));
                      processor.processBlock(audio, buffer);
                      // Adds 1 when the processor left the buffer empty and 0 otherwise. One
                      // controller goes into each block, so with host thru on the count should
                      // stay at 0.
                      blocksWithoutOutput += buffer.isEmpty();
                      ++blocks;
                      std::this_thread::sleep_for(std::chrono::microseconds(20));
                  }
              })
    {
    }

    ~AudioThread()
    {
        // The flag must be cleared before the join, or the loop would not end; and without the
        // join, destroying a running std::thread terminates the program.
        running = false;
        thread.join();
    }

    void waitForBlocks(int count) const
    {
        // Counts finished blocks from the moment of the call. With a count of 2, the first may
        // have been under way already, but the second began afterwards, so at least one whole
        // block has seen whatever the caller changed just before.
        for (const int target = blocks + count; blocks < target;)
            std::this_thread::yield();
    }

    std::atomic<int> blocksWithoutOutput{0};

private:
    std::atomic<int> blocks{0};
    std::atomic<bool> running{true};
    // Declared last on purpose: members are initialised in order of declaration, and the thread's
    // loop uses the counters and the flag as soon as it starts.
    std::thread thread;
};
} // namespace

TEST_F(PanelMidi, EachOptionPropertyHasItsOwnBit)
{
    // The check with ~bit below needs the other option bits to be off, so this one is cleared
    // before the loop. Each round likewise clears its own bit before the next begins.
    panel.setProperty(Ids::panelMidiRealtimeIgnore, false);

    const std::pair<int, const char*> options[] = {{2, "InputFromHost"},        {4, "InputFromHostCompare"},
                                                   {8, "OutputToHost"},         {16, "ThruH2H"},
                                                   {32, "ThruH2HChannelize"},   {64, "ThruH2D"},
                                                   {128, "ThruH2DChannelize"},  {256, "ThruD2D"},
                                                   {512, "ThruD2DChannelize"},  {1024, "ThruD2H"},
                                                   {2048, "ThruD2HChannelize"}, {4096, "RealtimeIgnore"}};

    for (const auto& [bit, name] : options)
    {
        const auto property = NuvraPanel::getMidiOptionIdentifier(bit);
        EXPECT_EQ(property.toString(), juce::String("panelMidi") + name);

        panel.setProperty(property, true);
        EXPECT_TRUE(panel.getMidiOption(bit) && !panel.getMidiOption(~bit)) << name;
        panel.setProperty(property, false);
    }

    // Bit 8192 has a property whose name breaks the pattern of the table, and bit 1 has none, so
    // the lookup gives the null identifier.
    EXPECT_TRUE(NuvraPanel::getMidiOptionIdentifier(8192) == Ids::panelMidiControllerToLua);
    EXPECT_TRUE(NuvraPanel::getMidiOptionIdentifier(1) == Ids::null);
}

TEST_F(PanelMidi, ChoosingADeviceIsReportedTruthfully)
{
    record(Ids::luaPanelMessageHandler);
    ports().setRefusesToOpen("Other", true);

    panel.setProperty(Ids::panelMidiInputDevice, "In");
    panel.setProperty(Ids::panelMidiControllerDevice, "Missing");
    panel.setProperty(Ids::panelMidiOutputDevice, "Other");
    panel.setProperty(Ids::panelMidiOutputDevice, "Missing");
    panel.setProperty(Ids::panelMidiInputDevice, noneChoice);

    // Four device names are tried but three reports come. The last one follows "Other", so it
    // belongs to the output; the missing controller device and the choice of none report nothing.
    // The trailing number is 0 for success and 1 for failure.
    EXPECT_EQ(calls(), "Open OK: [In] 0, Open FAILED: [Other] 1, Open FAILED: [Missing] 1");
    EXPECT_FALSE(ports().isOpen("In"));
    // The failed choices do not fall back to the previous output: "Out" was open from the fixture
    // and is closed by now.
    EXPECT_FALSE(ports().isOpen("Out"));
}

TEST_F(PanelMidi, SharedOutputStaysOpenUntilItsLastPanelLeaves)
{
    auto& other = addPanel();
    other.setProperty(Ids::panelMidiOutputDevice, "Out");

    panel.setProperty(Ids::panelMidiOutputDevice, noneChoice);
    panel.sendMidi(midi("c0 01"));
    other.sendMidi(midi("c0 02"));
    // The first panel's message was sent earlier, so if it had still reached the device it would
    // be the one taken here instead of c0 02.
    EXPECT_EQ(ports().takeSent("Out", 1), Texts("c0 02"));

    manager.removePanel(other.getEditor());
    EXPECT_FALSE(ports().isOpen("Out"));
}

TEST_F(PanelMidi, ModulatorsFollowTheOutputChannelWithinItsLimits)
{
    auto& knob = addModulator("knob", CC, 7);
    record(Ids::luaPanelMidiChannelChanged);

    int value = 0;
    for (const int channel : {5, 0, 20})
    {
        panel.setProperty(Ids::panelMidiOutputChannelDevice, channel);
        move(knob, ++value);
    }
    panel.setProperty(Ids::panelMidiControllerChannelDevice, 9);

    // Channels are limited to 1 to 16 only when a message is built: 5 gives status b4, 0 is raised
    // to channel 1 (b0) and 20 is lowered to channel 16 (bf). Lua is told the value as it was set,
    // so its log keeps the 0 and the 20.
    EXPECT_EQ(sentToDevice(), Texts("b4 07 01", "b0 07 02", "bf 07 03"));
    EXPECT_EQ(calls(), "1 5, 1 0, 1 20, 4 9");
}

TEST_F(PanelMidi, EmptyMethodNameKeepsTheBindingAndNoneDropsIt)
{
    record(Ids::luaPanelMessageHandler);

    panel.setProperty(Ids::luaPanelMessageHandler, "");
    panel.notify("kept", NotifyWarning);
    panel.setProperty(Ids::luaPanelMessageHandler, noneChoice);
    panel.notify("dropped", NotifyWarning);

    EXPECT_EQ(calls(), "kept 3");
}

TEST_F(PanelMidi, ProgramChangeGoesOutWithItsBankButNotWhileRestoring)
{
    record(Ids::luaPanelProgramChanged);
    panel.setProperty(Ids::panelMidiOutputChannelDevice, 10);

    // Bank changes made while restoring are stored without being sent. The later program change
    // still uses them, which shows in the bank bytes 01 and 02 below.
    panel.setRestoreState(true);
    panel.setProperty(Ids::panelMidiBankMsb, 1);
    panel.setProperty(Ids::panelMidiBankLsb, 2);
    panel.setRestoreState(false);
    panel.setProperty(Ids::panelMidiProgram, 130);

    // Channel 10 gives the low nibble 9. The bank goes first, as controller 0 and then controller
    // 20 hex, because a receiver applies it at the next program change. Program 130 does not fit
    // in seven bits and goes out as 130 - 128 = 2, while Lua gets 130 followed by LSB and MSB.
    EXPECT_EQ(sentToDevice(), Texts("b9 00 01", "b9 20 02", "c9 02"));
    EXPECT_EQ(calls(), "130 2 1");
}

TEST_F(PanelMidi, PausesAndTheHostOptionDecideWhereEverySendGoes)
{
    auto& nrpn = addNrpn("nrpn", 300);
    juce::MidiBuffer buffer;
    buffer.addEvent(midi("c0 02"), 0);
    // Parameter 300 is 2 * 128 + 44, hence 02 and 2c; value 1000 is 7 * 128 + 104, hence 07 and
    // 68. Then come the two program changes, and last the host's own note, which joins when the
    // block is processed.
    const Texts everything("b0 63 02", "b0 62 2c", "b0 06 07", "b0 26 68", "c0 01", "c0 02", "90 3c 64");
    switchOn(panel, {Ids::panelMidiThruH2D});

    struct Case
    {
        bool toHost, pauseIn, pauseOut, reachesDevice, reachesHost;
    };

    // Pausing the input cuts off the host but not the device, whereas pausing the output silences
    // both.
    for (const auto row : {Case{false, false, false, true, false}, Case{true, false, false, true, true},
                           Case{true, true, false, true, false}, Case{true, false, true, false, false}})
    {
        SCOPED_TRACE(testing::Message() << row.toHost << row.pauseIn << row.pauseOut);
        panel.setProperty(Ids::panelMidiOutputToHost, row.toHost);
        panel.setProperty(Ids::panelMidiPauseIn, row.pauseIn);
        panel.setProperty(Ids::panelMidiPauseOut, row.pauseOut);

        nrpn.getProcessor().setValue({1000, changedByGUI}, true);
        panel.sendMidi(midi("c0 01"));
        panel.sendMidi(buffer);

        // The block has to be processed before the device is read, since the host's note only
        // passes through to the device during that call.
        EXPECT_EQ(processBlock({"90 3c 64"}), row.reachesHost ? everything : Texts());
        EXPECT_EQ(sentToDevice(), row.reachesDevice ? everything : Texts());
    }
}

TEST_F(PanelMidi, GlobalDelayHoldsMessagesBack)
{
    panel.setProperty(Ids::panelMidiGlobalDelay, 60);
    const auto before = juce::Time::getMillisecondCounter();
    panel.sendMidi(midi("f8"));

    // An assertion rather than an expectation, because the next line reads the first element and
    // must not run on an empty list.
    ASSERT_TRUE(waitUntil([] { return !ports().getSent("Out").empty(); }));
    // The clock was read before sending, so time lost in between can only make the gap longer; the
    // 2 ms below the set 60 allow for rounding.
    EXPECT_GE(ports().getSent("Out")[0].getTimeStamp(), before + 58.0);
}

TEST_F(PanelMidi, HostMidiIsRoutedAndChannelizedAsTheOptionsSay)
{
    panel.setProperty(Ids::panelMidiOutputChannelDevice, 2);
    panel.setProperty(Ids::panelMidiOutputChannelHost, 3);
    // The SysEx after the note has no channel, so it shows that channelizing leaves such messages
    // as they are. A null note stands for no output at all.
    const auto events = [](const char* note) { return note != nullptr ? Texts(note, "f0 7d f7") : Texts(); };

    struct Case
    {
        int options;
        const char *toDevice, *toHost;
    };

    // Each destination uses its own channel: 2 for the device (91) and 3 for the host (92), even
    // when both are on. The last row has only the channelize bits, which pass nothing on by
    // themselves.
    for (const auto row : {Case{64, "90 3c 64", nullptr}, Case{64 + 128, "91 3c 64", nullptr},
                           Case{16, nullptr, "90 3c 64"}, Case{16 + 32, nullptr, "92 3c 64"},
                           Case{16 + 32 + 64 + 128, "91 3c 64", "92 3c 64"}, Case{32 + 128, nullptr, nullptr}})
    {
        SCOPED_TRACE(row.options);
        // All four bits are written in each row, so nothing carries over from the row before.
        for (const int bit : {16, 32, 64, 128})
            panel.setProperty(NuvraPanel::getMidiOptionIdentifier(bit), (row.options & bit) != 0);

        EXPECT_EQ(processBlock(events("90 3c 64")), events(row.toHost));
        EXPECT_EQ(sentToDevice(), events(row.toDevice));
    }
}

TEST_F(PanelMidi, EveryPanelsThruReachesTheHost)
{
    auto& other = addPanel();
    switchOn(panel, {Ids::panelMidiThruH2H});
    switchOn(other, {Ids::panelMidiThruH2H, Ids::panelMidiThruH2HChannelize});
    other.setProperty(Ids::panelMidiOutputChannelHost, 16);

    EXPECT_EQ(processBlock({"90 3c 64"}), Texts("90 3c 64", "9f 3c 64"));
}

TEST_F(PanelMidi, ThruOfManyPanelsComesInTimeOrderAndInPanelOrderAtEachTime)
{
    auto& second = addPanel();
    auto& third = addPanel();
    switchOn(panel, {Ids::panelMidiThruH2H});
    for (auto* each : {&second, &third})
        switchOn(*each, {Ids::panelMidiThruH2H, Ids::panelMidiThruH2HChannelize});
    second.setProperty(Ids::panelMidiOutputChannelHost, 16);
    third.setProperty(Ids::panelMidiOutputChannelHost, 2);

    // Results are grouped by event and, within an event, by the order in which the panels were
    // added. Channels 16 and 2 give nibbles f and 1, which tells the copies apart; f8 has no
    // channel, so its three copies are identical.
    EXPECT_EQ(processBlock({"90 3c 64", "b0 07 10", "f8"}),
              Texts({"90 3c 64", "9f 3c 64", "91 3c 64", "b0 07 10", "bf 07 10", "b1 07 10", "f8", "f8", "f8"}));
}

TEST_F(PanelMidi, ThruOfMorePanelsThanAreMergedAtOnceKeepsTimeAndPanelOrder)
{
    // Panel i passes the host's events back unchanged, on its own host channel, on the channel that it gives the
    // device copy (which the host copy keeps), or not at all.
    std::vector<NuvraPanel*> panels{&panel};
    while (panels.size() < 40)
        panels.push_back(&addPanel());

    const Texts events{"90 3c 64", "f8", "b0 07 10", "b0 07 11", "c0 05"};
    // Two pairs share a position, so the order within a single time is tested as well as the order
    // between times.
    const int positions[] = {0, 0, 3, 7, 7};
    juce::MidiBuffer block, expected;
    for (size_t e = 0; e < (size_t) events.size(); ++e)
        block.addEvent(midi(events[(int) e]), positions[e]);

    for (size_t i = 0; i < panels.size(); ++i)
    {
        auto& each = *panels[i];
        const int channel = (int) i % 16 + 1;
        // For example, panel 17 has kind 1 and channel 2, so the host gets its note as 91 3c 64.
        // Panel 2 has kind 2 and channel 3: only its device option channelizes, yet its host copy
        // is expected as 92 3c 64 too.
        const int kind = (int) i % 4;
        switchOn(each, {kind == 3 ? Ids::panelMidiInputFromHost : Ids::panelMidiThruH2H});
        if (kind == 1)
        {
            switchOn(each, {Ids::panelMidiThruH2HChannelize});
            each.setProperty(Ids::panelMidiOutputChannelHost, channel);
        }
        else if (kind == 2)
        {
            switchOn(each, {Ids::panelMidiThruH2D, Ids::panelMidiThruH2DChannelize});
            each.setProperty(Ids::panelMidiOutputChannelDevice, channel);
        }

        for (const auto event : block)
        {
            auto message = event.getMessage();
            // getChannel returns 0 for f8, which therefore stays unchanged.
            if (kind != 0 && message.getChannel() > 0)
                message.setChannel(channel);
            if (kind != 3)
                expected.addEvent(message, event.samplePosition);
        }
    }

    juce::AudioBuffer<float> audio(2, 64);
    // The processor writes its output over the input block, so the expected buffer has to be
    // complete before this call.
    processor.processBlock(audio, block);
    EXPECT_EQ(hex(block), hex(expected));
    // The hex text covers only the messages; the raw data also holds the sample positions.
    EXPECT_TRUE(block.data == expected.data) << "the same times";
}

TEST_F(PanelMidi, HostControllerMovesAModulatorOnlyOnceThePanelTakesPart)
{
    auto& ignored = addModulator("ignored", CC, 1);
    auto& volume = addModulator("volume", CC, 7);

    switchOn(panel, {Ids::panelMidiInputFromHostCompare});
    // Comparing alone does not bring the panel into the host's MIDI, so this controller is lost.
    // The next block gets through because thru to the device is on by then.
    processBlock({"b0 01 10"});
    switchOn(panel, {Ids::panelMidiThruH2D});
    processBlock({"b0 07 64"});

    // Waiting for the second controller (64 hex is 100) first means the check on the ignored
    // modulator is not made too early.
    EXPECT_TRUE(waitUntil([&] { return volume.getModulatorValue() == 100; }));
    EXPECT_EQ(ignored.getModulatorValue(), -1);
    EXPECT_EQ(sentToDevice(), Texts("b0 07 64"));
}

TEST_F(PanelMidi, HostMidiIsMatchedPromptlyWhileItFlowsAndAfterAQuietSpell)
{
    auto& volume = addModulator("volume", CC, 7);
    switchOn(panel, {Ids::panelMidiInputFromHost, Ids::panelMidiInputFromHostCompare});

    // While host MIDI flows the input thread looks at its queue by itself; after a quiet spell only the audio thread's
    // signal wakes it. With the idle time-out longer than any wait here, a lost wake-up leaves a block unmatched.
    auto& thread = panel.getMidiInputThread();
    thread.setIdleWaitForTesting(3600 * 1000.0);

    int value = 0;
    for (const bool afterQuietSpell : {false, false, false, true, true, true})
    {
        SCOPED_TRACE(value);
        if (afterQuietSpell)
        {
            ASSERT_TRUE(waitUntil([&] { return thread.waitsForHostMidiSignal(); }))
                << "the input thread never went back to waiting for a signal";
        }
        ++value;

        // The value is a single digit after a fixed 0, so this format holds up to 9; the rounds
        // use 1 to 6.
        processBlock({"b0 07 0" + juce::String(value)});
        ASSERT_TRUE(waitUntil([&] { return volume.getModulatorValue() == value; }))
            << "the block was never matched: the input thread missed its wake-up";
    }
}

TEST_F(PanelMidi, HostEventsBeforeTheBlocksStartAreNotMatched)
{
    auto& early = addModulator("early", CC, 1);
    auto& onTime = addModulator("onTime", CC, 2);
    const int untouched = early.getModulatorValue();
    switchOn(panel, {Ids::panelMidiInputFromHostCompare});

    juce::MidiBuffer block;
    // The buffer sorts by position, so both early events come before the one at 0. Once that one
    // has moved its modulator, the early ones have already been passed over, and the check on them
    // needs no extra wait.
    block.addEvent(midi("b0 01 05"), -1);
    block.addEvent(midi("b0 02 06"), 0);
    block.addEvent(midi("b0 01 07"), -2);
    // Handed directly to the input thread, so the compare option is enough here, unlike for a
    // block that comes in through the processor.
    panel.getMidiInputThread().handleMIDIFromHost(block);

    EXPECT_TRUE(waitUntil([&] { return onTime.getModulatorValue() == 6; }));
    EXPECT_EQ(early.getModulatorValue(), untouched);
}

TEST_F(PanelMidi, ReceivedMidiReachesLuaAndListenersInOrderUnlessPaused)
{
    struct Recorder : NuvraPanel::Listener
    {
        void midiReceived(const juce::MidiMessage& message, int source) override
        {
            received.add(hex(message) + " from " + juce::String(source));
        }
        Texts received;
    } listener;

    panel.addPanelListener(&listener);
    record(Ids::luaPanelMidiReceived, "(...):toString()");
    record(Ids::luaPanelMidiMultiReceived, "'multi', (...):getSize()");

    juce::MidiBuffer buffer;
    buffer.addEvent(midi("b0 07 64"), 0);
    // The huge position must not delay the event: both are expected from the same delivery.
    buffer.addEvent(midi("f0 7d f7"), 2000000000);
    NuvraMidiMessage multi;
    fill(multi, {"b0 63 02", "b0 62 2c"});

    runOnOtherThread(
        [&]
        {
            panel.queueMidiBuffer(buffer);
            panel.queueMultiMidiMessage(multi);
        });
    // Queuing from another thread runs no Lua by itself; the calls appear only after the messages
    // are delivered.
    EXPECT_EQ(calls(), "");
    deliverMessages();

    switchOn(panel, {Ids::panelMidiPauseIn});
    panel.queueMidiBuffer(buffer);
    deliverMessages();

    // The multi message is logged first although it was queued last; its size of 6 is two messages
    // of three bytes. Nothing from the paused round is added to either log.
    EXPECT_EQ(calls(), "multi 6, b0 07 64, f0 7d f7");
    EXPECT_EQ(listener.received, Texts("b0 07 64 from 1", "f0 7d f7 from 1"));
    // The listener lives on this function's stack and the panel outlives it, so it must be removed
    // before the test ends.
    panel.removePanelListener(&listener);
}

TEST_F(PanelMidi, ABurstReachesLuaAndListenersWholeAndInOrderThroughAListenersMessageLoop)
{
    std::vector<juce::MidiMessage> sent;
    // The two data bytes carry the index in base 128, which makes each message unique: 2999
    // becomes 17 37. A lost, repeated or swapped message therefore shows up.
    for (int i = 0; i < 3000; ++i)
        sent.push_back(midi(juce::String::formatted("f0 41 10 %02x %02x 00 f7", i / 128, i % 128)));
    const std::vector<juce::MidiMessage> later{midi("b0 07 01"), midi("f0 7d 01 f7")};

    struct Recorder : NuvraPanel::Listener
    {
        explicit Recorder(NuvraPanel& owner) : panel(owner) {}

        void midiReceived(const juce::MidiMessage& message, int) override
        {
            received.add(hex(message));
            // More arrives, and the panel's update runs inside this one while most of the burst is still to come.
            if (received.size() == 10)
            {
                for (const auto& each : *laterMessages)
                    panel.queueMidiMessage(each.getRawData(), each.getRawDataSize());
                deliverMessages();
            }
        }

        NuvraPanel& panel;
        const std::vector<juce::MidiMessage>* laterMessages = nullptr;
        Texts received;
    } listener(panel);
    listener.laterMessages = &later;

    panel.addPanelListener(&listener);
    record(Ids::luaPanelMidiReceived, "(...):toString()");

    std::vector<NuvraMidiQueue::Event> events;
    // For short messages getRawData points into the message object itself, so the vector must be
    // full before the pointers are taken; growing it would move the messages.
    for (const auto& message : sent)
        events.push_back({message.getRawData(), message.getRawDataSize()});
    runOnOtherThread([&] { panel.queueMidiMessages(events); });
    deliverMessages();

    Texts expected;
    for (const auto& message : sent)
        expected.add(hex(message));
    // Messages that arrive during the nested update still come after the whole burst, not at the
    // point where they were queued.
    for (const auto& message : later)
        expected.add(hex(message));

    EXPECT_EQ(listener.received, expected);
    EXPECT_EQ(calls(), expected.joinIntoString(", "));
    panel.removePanelListener(&listener);
}

TEST_F(PanelMidi, ASlowListenerGetsEveryMessageInOrderWhileTheLoopKeepsReturning)
{
    // A millisecond a message: a backlog of 300 handed on at once would hold the message thread 300 ms.
    struct SlowRecorder : NuvraPanel::Listener
    {
        void midiReceived(const juce::MidiMessage& message, int) override
        {
            received.add(hex(message));
            juce::Thread::sleep(1);
        }
        Texts received;
    } listener;
    panel.addPanelListener(&listener);

    std::vector<juce::MidiMessage> sent;
    std::vector<NuvraMidiQueue::Event> events;
    for (int i = 0; i < 300; ++i)
        sent.push_back(midi(juce::String::formatted("b0 %02x %02x", i / 128, i % 128)));
    for (const auto& message : sent)
        events.push_back({message.getRawData(), message.getRawDataSize()});
    runOnOtherThread([&] { panel.queueMidiMessages(events); });

    int returns = 0;
    EXPECT_TRUE(waitUntil(
        [&]
        {
            ++returns;
            return listener.received.size() == (int) sent.size();
        }));
    RecordProperty("pump_returns", returns);

    Texts expected;
    for (const auto& message : sent)
        expected.add(hex(message));
    EXPECT_EQ(listener.received, expected);
    // Each round hands on a frame's share, and the loop returns between rounds.
    EXPECT_GE(returns, (int) sent.size() / ((int) NuvraUpdateDispatcher::roundBudgetMs + 2));
    panel.removePanelListener(&listener);
}

TEST_F(PanelMidi, AudioHookSeesTheHostsBlock)
{
    record(Ids::luaAudioProcessBlock, "(...):getNumEvents()");
    switchOn(panel, {Ids::panelMidiInputFromHost});

    runOnOtherThread([&] { processBlock({"90 3c 64", "80 3c 00"}); });
    EXPECT_EQ(calls(), "2");
}

TEST_F(PanelMidi, AudioCallbackAllocatesNothingAndDoesNotWaitForLua)
{
    auto& knob = addSysEx("knob", "F0 41 10 xx z2 F7");
    knob.setProperty(Ids::modulatorValueExpression, "127 - modulatorValue");
    addLuaMethod(panel, "hook", "function hook(modulator, value) return value + 1 end");
    knob.setProperty(Ids::luaModulatorGetValueForMIDI, "hook");
    record(Ids::luaAudioProcessBlock, "'audio'");

    manager.setProperty(Ids::nuvraLogOptions, 256 + 512);
    switchOn(panel, {Ids::panelMidiInputFromHostCompare, Ids::panelMidiOutputToHost, Ids::panelMidiThruH2H,
                     Ids::panelMidiThruH2HChannelize, Ids::panelMidiThruH2D, Ids::panelMidiThruH2DChannelize});

    // As the plug-in wrapper has it.
    juce::AudioBuffer<float> audio(2, 256);
    juce::MidiBuffer buffer;
    // Room is reserved up front because a buffer that grew inside the counted section would be
    // counted as an allocation.
    buffer.ensureSize(2048);
    // Built outside the counted section, since a message this long needs heap memory of its own;
    // the short controller events made inside it do not.
    const auto dump = midi("f0 7d" + juce::String::repeatedString(" 01", 200) + " f7");

    // Gives the processor a backlog to deal with during the counted blocks.
    for (int i = 0; i < 1000; ++i)
        processor.addMessageToOutputQueue(midi("b0 01 00"));

    // Starts at -1 so that the check for 0 fails if the count was not taken.
    int allocations = -1;
    {
        // The message thread is in a script for the whole time.
        const ScopedLuaLock inLua(panel.getMethodManager().getCallLock());
        runOnOtherThread(
            [&]
            {
                // Counting begins inside the other thread, so starting that thread is not part of
                // it.
                allocations = countAllocations(
                    [&]
                    {
                        for (int block = 0; block < 10; ++block)
                        {
                            buffer.clear();
                            buffer.addEvent(dump, 0);
                            for (int i = 0; i < 64; ++i)
                                buffer.addEvent(juce::MidiMessage::controllerEvent(1, i, block), i);

                            processor.setParameter(0, (float) (block % 2));
                            processor.getParameter(0);
                            processor.processBlock(audio, buffer);
                        }
                    });
            });
    }

    EXPECT_EQ(allocations, 0);
    // The audio hook is skipped while Lua is busy, not kept for later, so nothing has been logged
    // even after the lock is released.
    EXPECT_EQ(calls(), "");
    // The last block sets the parameter to 1, which gives 127; the expression makes that 0 and the
    // hook 1, hence the data byte 01. The checksum is 128 - (16 + 1) = 111, or 6f.
    EXPECT_TRUE(waitUntil([&] { return sentToDevice().contains("f0 41 10 01 6f f7"); })) << "the last automation value";
}

TEST_F(PanelMidi, PanelsModulatorsAndDevicesComeAndGoUnderARunningAudioThread)
{
    switchOn(panel, {Ids::panelMidiThruH2H, Ids::panelMidiThruH2D});
    // Created after host thru is switched on, so that the first block already has output; it stops
    // when the test's scope ends, while the processor still exists.
    AudioThread audio(processor);

    for (int round = 0; round < 20; ++round)
    {
        auto& passing = addPanel();
        switchOn(passing, {Ids::panelMidiThruH2D, Ids::panelMidiInputFromHostCompare});
        passing.setProperty(Ids::panelMidiOutputDevice, "Other");

        for (int i = 0; i < 5; ++i)
        {
            auto* modulator = passing.createNewModulator(Ids::uiSlider);
            modulator->getMainMidiMessage().setProperty(Ids::midiMessageType, CC);
            modulator->getMainMidiMessage().setProperty(Ids::midiMessageNuvraNumber, 7);
            audio.waitForBlocks(2);
            // The fifth modulator stays, so that removing the panel also has to take down a
            // modulator while audio runs.
            if (i < 4)
                passing.removeModulator(modulator);
        }

        // Even rounds move the lasting panel onto the device the passing panel also uses, odd
        // rounds move it back, so devices change hands while blocks are being sent.
        panel.setProperty(Ids::panelMidiOutputDevice, round % 2 == 0 ? "Other" : "Out");
        manager.removePanel(passing.getEditor());
    }

    // The first panel's host thru must give output in each block, whatever is added or removed
    // beside it.
    EXPECT_EQ(audio.blocksWithoutOutput, 0);
}
