/*
 * Follows MIDI through a panel's input thread: from a virtual port or the host's block, past the
 * channel and real-time filters, into the comparator that finds matching modulators, and on to
 * listeners, scripts and outputs. Most checks end with a marker message, whose arrival proves that
 * everything sent before it has been handled. moved() then compares modulator values before and
 * after, while play() returns what the listeners heard. The later tests hold the input thread
 * inside a script and change the panel meanwhile, to show that nothing deadlocks, gets lost or
 * falls back to an old state.
 */
#include "lua/NuvraLuaMethodManager.h"
#include "midi/NuvraMIDIDeviceManager.h"
#include "midi/NuvraMidiInputComparator.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraPanelMIDIInputThread.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "shared/NuvraMappedMemory.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"

#include <sys/resource.h>

using testing::HasSubstr;
using Texts = juce::StringArray;

namespace
{
/** Passes every filter and moves nothing, so its arrival shows that all before it has been dealt with. */
constexpr const char* marker = "f3 7f";

// Registers itself on construction and leaves on destruction, so it must not outlive the panel it
// refers to.
struct ReceivedMidi : NuvraPanel::Listener
{
    explicit ReceivedMidi(NuvraPanel& owner) : panel(owner) { panel.addPanelListener(this); }
    ~ReceivedMidi() override { panel.removePanelListener(this); }

    void midiReceived(const juce::MidiMessage& message, int) override { texts.add(hex(message)); }

    // Waits for the marker, takes it out of the list and hands over the rest, leaving the list
    // empty for the next call. If the marker does not come in time, the test is marked as failed
    // but still gets what did arrive.
    Texts takeUpToMarker()
    {
        EXPECT_TRUE(waitUntil([this] { return texts.contains(marker); }));
        texts.removeString(marker);
        return std::exchange(texts, {});
    }

    NuvraPanel& panel;
    Texts texts;
};

/** A panel between the virtual ports "In", "Control" and "Out". */
struct MidiInput : testing::Test, ModulatorRig
{
    MidiInput()
    {
        // The ports exist and the manager has been refreshed before the panel picks its devices by
        // name.
        ports().addInput("In");
        ports().addInput("Control");
        ports().addOutput("Out");
        manager.getMIDIDeviceManager().refreshDevices();

        connect(panel);
        panel.setProperty(Ids::panelMidiOutputToHost, false);
        panel.setProperty(Ids::panelMidiControllerDevice, "Control");
    }

    // Static, so that a second panel can share the same ports. Edit mode is switched off because
    // modulators do not follow MIDI while it is on.
    static void connect(NuvraPanel& target)
    {
        target.setProperty(Ids::panelMidiInputDevice, "In");
        target.setProperty(Ids::panelMidiOutputDevice, "Out");
        target.getEditor()->setProperty(Ids::uiPanelEditMode, false);
    }

    // Starts from an NRPN modulator and replaces its list of parts. Parts are separated by colons;
    // a last field of -1 takes the modulator's value from that part, and -2 makes the part carry
    // the modulator's number.
    NuvraModulator& addMulti(const juce::String& name, const juce::String& list, int number = 1)
    {
        auto& modulator = addNrpn(name, number);
        modulator.getMainMidiMessage().setProperty(Ids::midiMessageMultiList, list);
        return modulator;
    }

    // Gives one modulator a channel of its own, in place of the one the panel would have it use.
    static void overrideChannel(NuvraModulator& modulator, int channel)
    {
        modulator.getMainMidiMessage().setProperty(Ids::midiMessageChannelOverride, true);
        modulator.getMainMidiMessage().setProperty(Ids::midiMessageChannel, channel);
    }

    /** Sends into a port and returns what reached the panel's listeners. */
    Texts play(std::initializer_list<const char*> messages, const juce::String& port = "In")
    {
        ports().send(port, messages);
        // The marker goes through the same port, behind the messages, so it cannot arrive ahead of
        // them.
        ports().send(port, {marker});
        return received.takeUpToMarker();
    }

    /** Sends into a port and names every modulator that has moved, as "name=value". */
    juce::String moved(std::initializer_list<const char*> messages, const juce::String& port = "In")
    {
        // Only a changed value is noticed. A message that sets the value a modulator already has
        // looks like no match, which is why successive cases use different values.
        std::map<NuvraModulator*, int> before;
        for (auto* modulator : panel.getModulators())
            before[modulator] = modulator->getModulatorValue();

        play(messages, port);

        Texts changes;
        for (auto* modulator : panel.getModulators())
            if (modulator->getModulatorValue() != before[modulator])
                changes.add(modulator->getName() + "=" + juce::String(modulator->getModulatorValue()));
        return changes.joinIntoString(" ");
    }

    // The panel belongs to a base class, so it is built before this listener and destroyed after
    // it.
    ReceivedMidi received{panel};
};

/** Holds the input thread inside a script, by way of the modulator's value-from-MIDI hook, for as long as it lives. */
class StalledPass
{
public:
    // The order counts: the script and the property are set first, then the Lua lock is taken, and
    // only then is the message sent. Sent earlier, it could run through the hook before there was
    // a lock to stop it.
    StalledPass(NuvraPanel& panel, NuvraModulator& modulator, const char* message)
    {
        addLuaMethod(panel, "pass", "function pass(mod, message, value) return value end");
        modulator.setProperty(Ids::luaModulatorGetValueFromMIDI, "pass");
        callLock.emplace(panel.getMethodManager().getCallLock());

        // The bytes are merged just before the hook is called.
        ports().send("In", {message});
        EXPECT_TRUE(waitUntil(
            [&]
            {
                // The input thread writes this message while the test polls it, hence the lock
                // around each look.
                const NuvraMidiMessage::ScopedLock lock(modulator.getMainMidiMessage());
                return modulator.getMainMidiMessage().toString() == message;
            }));
    }

private:
    // Optional, because the lock can be taken only after the constructor has installed the script.
    // Its destruction lets the input thread go on.
    std::optional<ScopedLuaLock> callLock;
};
} // namespace

TEST_F(MidiInput, EachMessageMovesItsOwnModulatorsAndNothingElse)
{
    // With channel 0 the input filter lets other channels through, so the empty results for b2 and
    // c1 below come from the matching and not from the filter.
    panel.setProperty(Ids::panelMidiInputChannelDevice, 0);
    panel.setProperty(Ids::panelMidiRealtimeIgnore, false);

    addModulator("volume", CC, 7);
    addModulator("twin", CC, 7);
    overrideChannel(addModulator("volume2", CC, 7), 2);
    addModulator("pan", CC, 10);
    addModulator("on", NoteOn, 60);
    addModulator("off", NoteOff, 60);
    addModulator("touch", Aftertouch, 7);
    addModulator("pressure", ChannelPressure);
    addModulator("program", ProgramChange);
    // The pitch wheel has 14 bits and needs the larger maximum: e0 2c 02 gives 2 * 128 + 44 = 300.
    addModulator("bend", PitchWheel).setProperty(Ids::modulatorMax, 16383);
    addModulator("clock", MidiClock);
    addModulator("silent", None, 7);
    addModulator("static", CC, 7).setProperty(Ids::modulatorIsStatic, true);
    // xx marks the value and z4 the place of a checksum over the four bytes before it. For 40 00
    // 04 64 the sum is 168, which leaves 40 modulo 128, and 128 - 40 = 88 is the 58 in the
    // message.
    addSysEx("level", "F0 41 10 42 12 40 00 04 xx z4 F7");
    // MS and LS are the high and low seven bits: 02 2c makes 300. z5 covers five bytes, whose sum
    // here is 115, and 128 - 115 = 13 is the 0d in the message.
    addSysEx("tune", "F0 41 10 42 12 40 00 05 MS LS z5 F7").setProperty(Ids::modulatorMax, 16383);
    addNrpn("nrpn300", 300);
    addNrpn("nrpn301", 301);

    // The cases run in order on the same modulators, so each builds on the values left before it.
    // 90 3c 00 is a note-on with velocity 0: it counts as a note-off, takes "off" from 33 to 0 and
    // leaves "on" alone. Of the last two SysEx messages, one has another address with a matching
    // checksum, and the other is a byte short.
    const std::pair<const char*, const char*> cases[] = {
        {"b0 07 10", "volume=16 twin=16"},
        {"b0 07 11", "volume=17 twin=17"},
        {"b1 07 12", "volume2=18"},
        {"b2 07 13", ""},
        {"b0 08 14", ""},
        {"b0 7f 14", ""},
        {"90 3c 40", "on=64"},
        {"80 3c 21", "off=33"},
        {"90 3c 00", "off=0"},
        {"a0 07 22", "touch=34"},
        {"d0 23", "pressure=35"},
        {"c0 24", "program=36"},
        {"c1 25", ""},
        {"e0 2c 02", "bend=300"},
        {"f8", ""},
        {"f0 41 10 42 12 40 00 04 64 58 f7", "level=100"},
        {"f0 41 10 42 12 40 00 05 02 2c 0d f7", "tune=300"},
        {"f0 41 10 42 12 40 00 06 64 56 f7", ""},
        {"f0 41 10 42 12 40 00 04 65 f7", ""},
    };
    for (const auto& [message, expected] : cases)
    {
        // A second of silence separates the cases, so that no controller of one can be taken for a
        // part of a multi message begun in another.
        ports().advanceClock(1000);
        EXPECT_EQ(moved({message}), expected) << message;
    }

    ports().advanceClock(1000);
    // Controllers 63 and 62 carry the number, 2 * 128 + 44 = 300, and 06 and 26 the value, 7 * 128
    // + 104 = 1000. The two sequences after it address 301 and 302, and no modulator has 302.
    EXPECT_EQ(moved({"b0 63 02", "b0 62 2c", "b0 06 07", "b0 26 68"}), "nrpn300=1000");
    EXPECT_EQ(moved({"b0 63 02", "b0 62 2d", "b0 06 00", "b0 26 01"}), "nrpn301=1");
    EXPECT_EQ(moved({"b0 63 02", "b0 62 2e", "b0 06 00", "b0 26 02"}), "");

    // Nothing that came in was sent back.
    panel.sendMidi(midi(marker));
    // The panel's own marker is the first thing to reach the port, so nothing received earlier was
    // echoed.
    EXPECT_EQ(ports().takeSent("Out", 1), Texts{marker});
}

TEST_F(MidiInput, OfTwoSysExMasksTheFirstInKeyOrderWinsWhateverMatchedBefore)
{
    addSysEx("any", "F0 xx ii F7");
    addSysEx("exact", "F0 xx 05 F7");

    EXPECT_EQ(moved({"f0 01 04 f7"}), "any=1");
    // Both masks fit this message. "exact" takes it although "any" was added first and has just
    // matched the message before.
    EXPECT_EQ(moved({"f0 02 05 f7"}), "exact=2");
}

TEST_F(MidiInput, AMultiMessageThatStallsPast200MsDoesNotMatch)
{
    addNrpn("nrpn", 300);

    // The message thread does not run between the parts.
    const auto sendWithGaps = [](double gapMs, std::initializer_list<const char*> parts)
    {
        // Ends whatever sequence came before, so each call starts afresh.
        ports().advanceClock(1000);
        for (const auto* part : parts)
        {
            ports().send("In", {part});
            ports().advanceClock(gapMs);
        }
    };

    // The last part arrives 570 ms after the first, but no single gap is longer than 190 ms.
    sendWithGaps(190, {"b0 63 02", "b0 62 2c", "b0 06 00"});
    EXPECT_EQ(moved({"b0 26 01"}), "nrpn=1") << "the limit is on each gap, not on the whole";

    // The value's two halves are 380 ms apart here. The note falls at 190 ms and splits that into
    // two gaps under the limit.
    sendWithGaps(190, {"b0 63 02", "b0 62 2c", "b0 06 00", "90 3c 40"});
    EXPECT_EQ(moved({"b0 26 02"}), "nrpn=2") << "a note is no part, but it ends the silence";

    // After 210 ms the first part is forgotten, and the three that follow do not make a whole
    // message without it.
    sendWithGaps(210, {"b0 63 02"});
    EXPECT_EQ(moved({"b0 62 2c", "b0 06 00", "b0 26 03"}), "");

    ports().advanceClock(210);
    EXPECT_EQ(moved({"b0 63 02", "b0 62 2c", "b0 06 00", "b0 26 04"}), "nrpn=4");
}

TEST_F(MidiInput, MultiMessagesOfSeveralShapesMatchAndReachTheScripts)
{
    addMulti("short", "CC,ByteValue,MSB7bitValue,1,-1:CC,ByteValue,LSB7bitValue,33,-1");
    addMulti("endsInZero", "CC,ByteValue,ByteValue,1,-1:CC,ByteValue,ByteValue,2,-1:CC,ByteValue,ByteValue,3,-2", 0);
    addMulti("note", "ProgramChange,ByteValue,ByteValue,0,-2:NoteOn,ByteValue,ByteValue,60,-1", 9);
    addLuaMethod(panel, "multi", "function multi(message) seen = (seen or '') .. message:toString() .. ';' end");
    panel.setProperty(Ids::luaPanelMidiMultiReceived, "multi");

    // The parts carry the high and low seven bits: 2 * 128 + 44 = 300.
    EXPECT_EQ(moved({"b0 01 02", "b0 21 2c"}), "short=300");
    // The third part must equal the modulator's number, 0, so 01 is refused; the next line sends
    // 00 and matches with the value 5 from the first two parts.
    EXPECT_EQ(moved({"b0 01 05", "b0 02 05", "b0 03 01"}), "");
    EXPECT_EQ(moved({"b0 01 05", "b0 02 05", "b0 03 00"}), "endsInZero=5");

    play({"c0 09"});
    // Adding a modulator between the two parts must not throw away the progress of the sequence
    // that c0 09 began; the note then completes it.
    addModulator("unrelated", CC, 90);
    EXPECT_EQ(moved({"90 3c 40"}), "note=64");

    // The script runs from the message thread, so its calls are delivered before the variable is
    // read. The refused sequence is absent from the text.
    deliverMessages();
    EXPECT_EQ(evalLua(panel, "seen"), "b0 01 02 b0 21 2c;b0 01 05 b0 02 05 b0 03 00;c0 09 90 3c 40;");
}

TEST_F(MidiInput, TheControllerDeviceHasItsOwnMessageChannelAndValue)
{
    auto& cutoff = addModulator("cutoff", CC, 74);
    // The expression turns the incoming value into the modulator's, which tells a match by its
    // doubling: 5 becomes 10 from the input device and 7 becomes 14 from the controller.
    cutoff.setProperty(Ids::modulatorValueExpressionReverse, "midiValue * 2");
    cutoff.getMidiMessage(controllerDevice)->setProperty(Ids::midiMessageType, CC);
    cutoff.getMidiMessage(controllerDevice)->setProperty(Ids::midiMessageNuvraNumber, 20);

    // 4a is 74, the main message's number, and 14 is 20, the controller message's. Each device
    // answers to its own number alone, so the second message here and in the next line moves
    // nothing.
    EXPECT_EQ(moved({"b0 4a 05", "b0 14 06"}), "cutoff=10");
    EXPECT_EQ(moved({"b0 14 07", "b0 4a 08"}, "Control"), "cutoff=14");

    // The filter is set for the controller device only: b4, channel 5, now passes there while the
    // input device still accepts b0. SysEx has no channel and passes anyway.
    panel.setProperty(Ids::panelMidiControllerChannelDevice, 5);
    EXPECT_EQ(play({"b0 14 01", "b4 14 02", "f0 01 f7"}, "Control"), (Texts{"b4 14 02", "f0 01 f7"}));
    EXPECT_EQ(play({"b0 14 01", "b4 14 02"}), Texts{"b0 14 01"});
}

TEST_F(MidiInput, MatchingFollowsTheChannelTheModulatorsAndEditMode)
{
    panel.setProperty(Ids::panelMidiInputChannelDevice, 0);
    panel.setProperty(Ids::panelMidiControllerChannelDevice, 0);
    auto& knob = addModulator("knob", CC, 7);
    auto& nrpn = addNrpn("nrpn", 1);
    // Copies the main message's state, so the same four-part sequence can be matched from the
    // controller device too.
    nrpn.getMidiMessage(controllerDevice)->restoreState(nrpn.getMainMidiMessage().getMidiTree());

    // Modulators without an override listen on the panel's output channel. With 3 that is b2, and
    // the same controller on b0 no longer counts.
    panel.setProperty(Ids::panelMidiOutputChannelDevice, 3);
    EXPECT_EQ(moved({"b2 63 00", "b2 62 01", "b2 06 00", "b2 26 09"}), "nrpn=9");
    EXPECT_EQ(moved({"b2 63 00", "b2 62 01", "b2 06 00", "b2 26 08"}, "Control"), "nrpn=8");
    EXPECT_EQ(moved({"b2 07 01", "b0 07 02"}), "knob=1");

    // The new number must take effect at once and the old one stop matching: 8 moves the knob and
    // 7 does not.
    knob.getMainMidiMessage().setProperty(Ids::midiMessageNuvraNumber, 8);
    EXPECT_EQ(moved({"b2 08 03", "b2 07 04"}), "knob=3");

    // Matching rests during edit mode, but the channel and the set of modulators change meanwhile.
    // After leaving it, the knob must answer on channel 1.
    panel.getEditor()->setProperty(Ids::uiPanelEditMode, true);
    panel.setProperty(Ids::panelMidiOutputChannelDevice, 1);
    panel.removeModulator(&nrpn);
    EXPECT_EQ(moved({"b0 08 05"}), "");

    panel.getEditor()->setProperty(Ids::uiPanelEditMode, false);
    EXPECT_EQ(moved({"b0 08 06"}), "knob=6");

    panel.removeModulator(&knob);
    // With its last modulator gone the panel still passes messages on to its listeners.
    EXPECT_EQ(play({"b0 08 07"}), Texts{"b0 08 07"});
}

TEST_F(MidiInput, OneByteMessagesAreDroppedOnlyWhenAsked)
{
    // The filter goes by length: f8 and fe are single bytes and vanish, while the two-byte marker
    // gets through and ends the wait.
    EXPECT_EQ(play({"f8", "b0 01 01", "fe"}), Texts{"b0 01 01"});

    panel.setProperty(Ids::panelMidiRealtimeIgnore, false);
    EXPECT_EQ(play({"f8", "b0 01 01", "fa"}), (Texts{"f8", "b0 01 01", "fa"}));
}

TEST_F(MidiInput, DeviceMidiIsForwardedAsRouted)
{
    panel.setProperty(Ids::panelMidiInputChannelDevice, 0);
    panel.setProperty(Ids::panelMidiOutputChannelHost, 10);
    // The override makes the knob listen on channel 3, which is where the messages below are sent.
    overrideChannel(addModulator("knob", CC, 7), 3);

    play({"b2 07 01"});
    // Without the two routing properties nothing reaches the host, though the knob's own message
    // has come in.
    EXPECT_EQ(processBlock(), Texts());

    panel.setProperty(Ids::panelMidiThruD2D, true);
    panel.setProperty(Ids::panelMidiThruD2H, true);
    EXPECT_EQ(moved({"b2 07 02", "92 3c 40"}), "knob=2");
    // The marker takes the same route as the rest, so it closes both lists.
    EXPECT_EQ(ports().takeSent("Out", 3), (Texts{"b2 07 02", "92 3c 40", marker}));
    EXPECT_EQ(processBlock(), (Texts{"b2 07 02", "92 3c 40", marker}));

    panel.setProperty(Ids::panelMidiThruD2HChannelize, true);
    play({"b2 07 03", "f0 01 f7"});
    EXPECT_EQ(ports().takeSent("Out", 3), (Texts{"b2 07 03", "f0 01 f7", marker}));
    // The host's copy is moved to channel 10, b2 becoming b9, while the copy for the device keeps
    // channel 3. SysEx has no channel to change.
    EXPECT_EQ(processBlock(), (Texts{"b9 07 03", "f0 01 f7", marker}));
}

TEST_F(MidiInput, HostMidiIsMatchedOnlyWhenAskedAndNeverForwarded)
{
    auto& first = addModulator("first", CC, 1);
    auto& second = addModulator("second", CC, 2);
    const int untouched = first.getModulatorValue();
    panel.setProperty(Ids::panelMidiThruD2D, true);
    panel.setProperty(Ids::panelMidiInputFromHost, true);

    // Input from the host is on but comparing is not, so this message must leave "first" where it
    // was; the check comes after the next marker.
    processBlock({"b0 01 05"});
    panel.setProperty(Ids::panelMidiInputFromHostCompare, true);

    juce::MidiBuffer block;
    block.addEvent(midi("b0 02 06"), 0);
    block.addEvent(midi(marker), 1);
    // The block is filled beforehand, so the count covers the hand-over alone, which has to do
    // without the heap because a host calls it on its audio thread.
    EXPECT_EQ(countAllocations([&] { panel.getMidiInputThread().handleMIDIFromHost(block); }), 0);
    EXPECT_EQ(received.takeUpToMarker(), Texts{"b0 02 06"});
    EXPECT_EQ(first.getModulatorValue(), untouched);
    EXPECT_EQ(second.getModulatorValue(), 6);

    processBlock({"b0 01 07", marker});
    received.takeUpToMarker();
    EXPECT_EQ(first.getModulatorValue(), 7);

    // Sends just a marker through the device port. Device-to-device routing is on, so it shows up
    // at the output, and being the only message there it proves that the host's MIDI was not
    // forwarded.
    play({});
    EXPECT_EQ(ports().takeSent("Out", 1), Texts{marker});
}

TEST_F(MidiInput, TheAudioThreadFillsMostOfAFreshPanelsHostQueueWithoutAPageFault)
{
    if (!NuvraMappedMemory::isMapped(NuvraMappedMemory::smallestMapped))
        GTEST_SKIP() << "this build keeps every block on the heap";

    if (underThreadSanitizer)
        GTEST_SKIP() << "the sanitizer's shadow memory faults pages in at each first touch";

    // Each block's storage is 900 bytes: 400 of them reach far into the room, however often the thread drains it.
    juce::MidiBuffer block;
    // Each event takes nine bytes in the buffer, three of data after a header of six, so 400
    // blocks come to 360,000 bytes.
    for (int i = 0; i < 100; ++i)
        block.addEvent(midi("b0 07 01"), i);
    auto& thread = panel.getMidiInputThread();
    // Its room is made once the panel matches the host's MIDI, before the audio thread hands it any.
    panel.setProperty(Ids::panelMidiInputFromHostCompare, true);
    thread.handleMIDIFromHost(block); // the code's own pages

    rusage before{}, after{};
    // RUSAGE_THREAD counts the calling thread's faults alone; those of the input thread draining
    // the queue do not enter.
    getrusage(RUSAGE_THREAD, &before);
    for (int i = 0; i < 400; ++i)
        thread.handleMIDIFromHost(block);
    getrusage(RUSAGE_THREAD, &after);

    EXPECT_EQ(after.ru_minflt - before.ru_minflt, 0);
    EXPECT_EQ(after.ru_majflt - before.ru_majflt, 0);
}

TEST_F(MidiInput, ABurstWithAHugeDumpArrivesWholeAndInOrder)
{
    panel.setProperty(Ids::panelMidiThruD2D, true);
    const std::vector<juce::uint8> dump(100'000, 0x55);
    Texts expected;
    {
        // The thread is held until the end of this block, so all 5000 messages pile up behind the
        // first. They are pitch wheels and SysEx, which do not reach the knob's hook.
        const StalledPass stalled(panel, addModulator("knob", CC, 7), "b0 07 01");
        expected.add("b0 07 01");

        for (int i = 0; i < 5000; ++i)
        {
            // The dump sits in the middle, with small messages on both sides, so a wrong order
            // around it would show.
            const auto message = i == 2500 ? juce::MidiMessage::createSysExMessage(dump.data(), (int) dump.size())
                                           : juce::MidiMessage::pitchWheel(1, i);
            ports().send("In", message);
            expected.add(hex(message));
        }
    }

    // Comparing inside EXPECT_TRUE keeps a failure from printing the whole dump. play() strips the
    // marker, so it joins the expected list only for the output port below.
    EXPECT_TRUE(play({}) == expected);
    expected.add(marker);
    EXPECT_TRUE(ports().takeSent("Out", expected.size()) == expected);
}

TEST_F(MidiInput, NoChangeWaitsForAPassThatWaitsForLua)
{
    auto& stalling = addModulator("stalling", CC, 7);
    auto& next = addModulator("next", CC, 7);
    auto& last = addModulator("last", CC, 7);
    {
        // From here this thread holds the Lua lock that the input thread is waiting for. A change
        // below that waited for the pass in turn would never return.
        const StalledPass stalled(panel, stalling, "b0 07 09");

        // Removes the modulator whose hook is running and the one due after it; the pass must then
        // skip both and still reach "last".
        panel.removeModulator(&stalling);
        panel.removeModulator(&next);
        panel.setProperty(Ids::panelMidiOutputChannelDevice, 2);
        panel.setProperty(Ids::panelMidiOutputChannelDevice, 1);
        // Leaves and rejoins the device while a message from it is still being handled.
        panel.setProperty(Ids::panelMidiInputDevice, "-- None");
        panel.setProperty(Ids::panelMidiInputDevice, "In");
        manager.getMIDIDeviceManager().refreshDevices();
        panel.dumpComparatorTables();
        deliverMessages();
    }

    play({});
    EXPECT_EQ(last.getModulatorValue(), 9);
    EXPECT_EQ(moved({"b0 07 0a"}), "last=10");
}

TEST_F(MidiInput, AMessageMatchedBeforeAChangeOfChannelDoesNotBringTheOldChannelBack)
{
    auto& stalling = addModulator("stalling", CC, 7);
    auto& next = addModulator("next", CC, 7);
    {
        const StalledPass stalled(panel, stalling, "b0 07 09");
        // The stalled message has already been merged with channel 1; finishing it must not put
        // that channel back into the modulators.
        panel.setProperty(Ids::panelMidiOutputChannelDevice, 2);
    }

    play({});
    move(next, 10);
    // b1 is channel 2, the one chosen during the stall, and 0a is the value 10 just set.
    EXPECT_EQ(ports().takeSent("Out", 1), Texts{"b1 07 0a"});
}

TEST_F(MidiInput, PanelsShareDevicesUntilTheLastOneLeaves)
{
    addModulator("knob", CC, 7);
    auto& other = addPanel();
    connect(other);

    // The second panel leaves in both ways, first by choosing no device and later by being
    // deleted. Neither may close the ports under the first panel.
    other.setProperty(Ids::panelMidiInputDevice, "-- None");
    other.setProperty(Ids::panelMidiOutputDevice, "-- None");
    connect(other);
    manager.removePanel(other.getEditor());
    manager.getMIDIDeviceManager().refreshDevices();

    EXPECT_EQ(moved({"b0 07 01"}), "knob=1");
    panel.sendMidi(midi("c0 01"));
    EXPECT_EQ(ports().takeSent("Out", 1), Texts{"c0 01"});

    panel.setProperty(Ids::panelMidiInputDevice, "-- None");
    panel.setProperty(Ids::panelMidiOutputDevice, "-- None");
    // Now the last user has gone, and the ports must close.
    EXPECT_FALSE(ports().isOpen("In"));
    EXPECT_FALSE(ports().isOpen("Out"));
}

TEST_F(MidiInput, ChoosingADeviceLeavesTheFormerOne)
{
    auto& thread = panel.getMidiInputThread();
    manager.getMIDIDeviceManager().getDeviceByName("In", inputDevice, false)->addUser(); // keeps the port open

    EXPECT_TRUE(thread.setInputDevice("In"));
    EXPECT_EQ(play({"c0 01"}), Texts{"c0 01"});

    // A failed choice still detaches the thread from "In". The port stays open through the extra
    // user, so c0 02 is delivered but must not be heard by this panel.
    EXPECT_FALSE(thread.setInputDevice("No such port"));
    ports().send("In", {"c0 02"});

    EXPECT_TRUE(thread.setInputDevice("In"));
    EXPECT_EQ(play({"c0 03"}), Texts{"c0 03"});
}

TEST_F(MidiInput, APanelCanBeDeletedWithMidiStillWaiting)
{
    LogCapture log;
    auto& other = addPanel();
    connect(other);

    for (int i = 0; i < 2000; ++i)
        ports().send("In", {"b0 07 01"});
    manager.removePanel(other.getEditor());

    // The first panel listens to the same port and must get all 2000 messages, whatever happens to
    // its neighbour's queue.
    EXPECT_EQ(play({}).size(), 2000);
    EXPECT_EQ(log.texts(NuvraLog::Warning),
              (Texts{"NuvraPanelMIDIInputThread::run stopping", "NuvraPanelMIDIInputThread::run stopping"}));
}

TEST_F(MidiInput, TheDumpListsEveryTableInKeyOrder)
{
    addModulator("pan", CC, 10);
    addModulator("volume", CC, 7);
    addModulator("twin", CC, 7);
    addModulator("program", ProgramChange);
    addSysEx("second", "F0 01 xx F7");
    addSysEx("first", "F0 xx 02 F7");
    addMulti("pair", "CC,ByteValue,ByteValue,1,-1:CC,ByteValue,ByteValue,33,-1");

    // A rule is 77 asterisks wide, and a blank line matches it with 75 spaces between two
    // asterisks.
    const auto rule = "\n" + std::string(77, '*') + "\n";
    const auto blank = "\n*" + std::string(75, ' ') + "*\n";
    const auto dump = panel.getInputComparator().dumpTables().toStdString();

    // Size counts keys and not modulators: three controllers make two keys. 7 comes before 10
    // although "pan" was added first, and modulators sharing a key keep the order in which they
    // were added.
    EXPECT_THAT(dump, testing::StartsWith(rule + "\t\tMAP type: CC, size=2" + rule +
                                          "\n\tindex=7 targets=2\n\t\ttarget=volume\n\t\ttarget=twin"
                                          "\n\tindex=10 targets=1\n\t\ttarget=pan" +
                                          rule + "\n" + rule + "\t\tMAP type: Aftertouch, size=0"));
    // A program change has no number, so its table has the single key -1.
    EXPECT_THAT(dump, HasSubstr("ProgramChange, size=1" + rule + "\n\tindex=-1 targets=1\n\t\ttarget=program"));
    // Placeholder bytes are shown as ff. "first" is listed ahead although it was added second, so
    // the order is the key's and not that of adding.
    EXPECT_THAT(dump, HasSubstr("\t\tMAP SysEx size=2" + rule +
                                "\n\tindex=f0 ff 02 f7 targets=1\n\t\ttarget=first"
                                "\n\tindex=f0 01 ff f7 targets=1\n\t\ttarget=second"));
    // Each part shows its controller number in hex, 33 being 21, with ff in place of the value.
    EXPECT_THAT(dump, testing::EndsWith("\t\tMAP Multi size=1" + rule + blank + "\n*\tb0 01 ff b0 21 ff\n*\t\tpair" +
                                        blank + rule + "\n"));
}
