/*
 * Feeds MIDI bytes to a panel's input comparators and checks what they leave behind: the
 * modulator's value, the bytes of its message, what the host and Lua hear, and what is sent.
 * match() turns hex texts into one buffer of events, and bytesOf() reads a message under its lock,
 * by which time bytes that waited after a match must have been merged. Some cases call the
 * processor's own methods with old bytes, to stand for a match that began before a change, and one
 * matches on a second thread while modulators come and go.
 */
#include "midi/NuvraMidiInputComparator.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraPanelMIDIInputThread.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"

#include <thread>

using Texts = juce::StringArray;

namespace
{
/** Matches on the panel's comparators from the test's own thread, as the input threads do with what arrives. */
struct MidiMatching : testing::Test, ModulatorRig, juce::AudioProcessorListener
{
    MidiMatching()
    {
        panel.setEditMode(false);
        processor.addListener(this);
    }

    // The processor keeps a plain pointer to its listener, so the fixture has to leave before it
    // is gone.
    ~MidiMatching() override { processor.removeListener(this); }

    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    // Keeps the index of each call in order, so the tests can check how often the host was told
    // and for which parameter.
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override { toldHost.add(index); }

    static void match(NuvraMidiInputComparator& comparator, const Texts& hexTexts)
    {
        // The messages must all be in place before the events are made. A short juce::MidiMessage
        // holds its bytes within itself, so a later push_back could move them away from the
        // pointers taken below. The vector must also outlive matchMidiBuffer().
        std::vector<juce::MidiMessage> messages;
        for (const auto& text : hexTexts)
            messages.push_back(midi(text));

        NuvraMidiInputComparator::Events events;
        // The time comes from the number of events so far, so it rises by 0.001 with each message,
        // starting at 0.
        for (const auto& message : messages)
            events.push_back({message.getRawData(), message.getRawDataSize(), (double) events.size() * 0.001});
        comparator.matchMidiBuffer(events);
    }

    // Uses the panel's own comparator. The static overload is there for a device thread that has
    // one of its own.
    void match(const Texts& hexTexts) { match(panel.getInputComparator(), hexTexts); }

    /** The bytes as anyone who uses them sees them: under the message lock. */
    static juce::String bytesOf(NuvraModulator& modulator, int deviceType = inputDevice)
    {
        auto& message = *modulator.getMidiMessage(deviceType);
        // Held until the text is built, so a matching thread can't change the bytes halfway
        // through.
        const NuvraMidiMessage::ScopedLock lock(message);
        return message.toString();
    }

    juce::Array<int, juce::CriticalSection> toldHost; // the matching thread tells the host too
};
} // namespace

TEST_F(MidiMatching, EveryKindOfMessageLeavesTheBytesThatAMessageMadeOfItWouldHold)
{
    // A pitch wheel value has fourteen bits, low seven first: e0 2c 02 is 44 + 2 * 128 = 300. The
    // maximum is raised so that this value is in range.
    addModulator("bend", PitchWheel).setProperty(Ids::modulatorMax, 16383);
    // Three rows don't simply repeat a data byte. A note-on with velocity 0 counts as a note-off,
    // so its bytes become 80 3c 00. The 0x90 sent to "loud" is beyond a data byte and ends as 127.
    // In the SysEx row the sum 0x40 + 0x00 + 0x04 + 0x64 is 168, or 40 modulo 128, and 128 - 40
    // gives the checksum 0x58.
    const struct
    {
        NuvraModulator& modulator;
        const char* incoming;
        int value;
        juce::String bytes;
    } cases[] = {
        {addModulator("volume", CC, 7), "b0 07 10", 16, "b0 07 10"},
        {addModulator("on", NoteOn, 60), "90 3c 40", 64, "90 3c 40"},
        {addModulator("off", NoteOff, 60), "90 3c 00", 0, "80 3c 00"},
        {addModulator("touch", Aftertouch, 7), "a0 07 22", 34, "a0 07 22"},
        {addModulator("pressure", ChannelPressure), "d0 23", 35, "d0 23"},
        {addModulator("program", ProgramChange), "c0 24", 36, "c0 24"},
        {*panel.getModulatorByName("bend"), "e0 2c 02", 300, "e0 2c 02"},
        {addModulator("loud", CC, 8), "b0 08 90", 127, "b0 08 7f"},
        {addSysEx("level", "F0 41 10 42 12 40 00 04 xx z4 F7"), "f0 41 10 42 12 40 00 04 64 58 f7", 100,
         "f0 41 10 42 12 40 00 04 64 58 f7"},
    };

    // The value is checked before the bytes are read, so it must be there as soon as match()
    // returns and can't depend on a reader taking the lock.
    for (const auto& [modulator, incoming, value, bytes] : cases)
    {
        match({incoming});
        EXPECT_EQ(modulator.getModulatorValue(), value) << incoming;
        EXPECT_EQ(bytesOf(modulator), bytes) << incoming;
    }
}

TEST_F(MidiMatching, BytesLeftByAMatchAreMergedBeforeTheyAreReadOrSent)
{
    auto& volume = addModulator("volume", CC, 7);
    auto& cutoff = addModulator("cutoff", CC, 74);
    // Gives the controller's message number 20 (0x14) while the main one stays on 74 (0x4a), so
    // the bytes show which of the two a match has changed.
    cutoff.getMidiMessage(controllerDevice)->setProperty(Ids::midiMessageType, CC);
    cutoff.getMidiMessage(controllerDevice)->setProperty(Ids::midiMessageNuvraNumber, 20);

    match({"b0 07 10"});
    // Reads through Lua without calling bytesOf() first, so this road has to merge the waiting
    // bytes too.
    EXPECT_EQ(evalLua(panel, "panel:getModulatorByName('volume'):getMidiMessage():getValue()"), "16");

    // Sent after the match, the value must not be overwritten by the incoming bytes that waited.
    match({"b0 07 11"});
    move(volume, 5);
    EXPECT_EQ(sent(), "b0 07 05");
    EXPECT_EQ(bytesOf(volume), "b0 07 05");

    // Arrives at the controller's own comparator. The modulator takes the value 0x21 = 33, but
    // only the message for that device may get the bytes.
    match(panel.getMidiInputThread(controllerDevice).getInputComparator(), {"b0 14 21"});
    EXPECT_EQ(cutoff.getModulatorValue(), 33);
    EXPECT_EQ(bytesOf(cutoff, controllerDevice), "b0 14 21");
    EXPECT_EQ(bytesOf(cutoff), "b0 4a 00") << "the main message is another one";
}

TEST_F(MidiMatching, DetoursApplyWhileSetAndTheValueComesStraightOnceTheyAreGone)
{
    auto& volume = addModulator("volume", CC, 7);
    addLuaMethod(panel, "plusOne", "function plusOne(mod, message, value) return value + 1 end");

    // Both detours start from 0x10 = 16, so doubling gives 32 and the hook gives 17. Each is
    // switched off again before the next, so they never act together.
    const struct
    {
        const char* detour;
        std::function<void(bool)> set;
        int valueWith;
    } cases[] = {
        {"reverse expression",
         [&](bool on) { volume.setProperty(Ids::modulatorValueExpressionReverse, on ? "midiValue * 2" : "midiValue"); },
         32},
        {"hook", [&](bool on) { volume.setProperty(Ids::luaModulatorGetValueFromMIDI, on ? "plusOne" : "-- None"); },
         17},
    };

    for (const auto& [detour, set, valueWith] : cases)
    {
        set(true);
        match({"b0 07 10"});
        EXPECT_EQ(volume.getModulatorValue(), valueWith) << detour;

        set(false);
        // Another number than before, so 12 can be neither the value left by the detour nor a
        // detour's result, which would be 24 or 13.
        match({"b0 07 0c"});
        EXPECT_EQ(volume.getModulatorValue(), 12) << detour;
        EXPECT_EQ(bytesOf(volume), "b0 07 0c") << detour;
    }

    // 0x64 is 100, the number of "Mid", which is second in the map. Positions count from 0 in the
    // order written, not in the order of the numbers.
    volume.getProcessor().setValueMap("Low=10\nMid=100\nHigh=50");
    match({"b0 07 64"});
    EXPECT_EQ(volume.getModulatorValue(), 1) << "a mapped number gives its position";
}

TEST_F(MidiMatching, EveryValueReachesTheTreeAndTheHostOfItsCurrentParameter)
{
    auto& volume = addModulator("volume", CC, 7);
    // The global seen is nil at the first call, hence the "or". It grows by one entry for each
    // call, so a lost or doubled call shows in the text.
    addLuaMethod(panel, "changed", "function changed(mod, value, source) seen = (seen or '') .. value .. ';' end");
    volume.setProperty(Ids::luaModulatorValueChange, "changed");
    volume.setProperty(Ids::vstIndex, 3);

    // Messages are delivered after each match, so the first update is over when the second value
    // arrives and the second needs a post of its own.
    for (const auto* incoming : {"b0 07 0a", "b0 07 0b"})
    {
        match({incoming});
        deliverMessages();
    }
    EXPECT_EQ(volume.getProperty(Ids::modulatorValue), juce::var(11)) << "the second update was posted too";
    EXPECT_EQ(evalLua(panel, "seen"), "10;11;");

    // The new index has to count for the very next match, with no messages delivered in between.
    volume.setProperty(Ids::vstIndex, 5);
    match({"b0 07 0c"});
    volume.setProperty(Ids::modulatorVstExported, false);
    match({"b0 07 0d"});
    // Four matches but three calls: two for index 3, one for index 5, and none once the parameter
    // is no longer exported.
    EXPECT_EQ(toldHost, juce::Array<int>({3, 3, 5}));
}

TEST_F(MidiMatching, AValueThatIsAlreadyThereChangesNothingAndTellsNobody)
{
    auto& volume = addModulator("volume", CC, 7);
    volume.setProperty(Ids::vstIndex, 3);
    // Puts the value at 16 from the GUI side. The list is cleared afterwards so that only calls
    // caused by the matches below are counted.
    move(volume, 16);
    deliverMessages();
    toldHost.clear();

    // 0x10 is the 16 that is already there, so the source must still name the GUI.
    match({"b0 07 10"});
    EXPECT_EQ(volume.getProcessor().getValueAndSource().source, changedByGUI);
    EXPECT_TRUE(toldHost.isEmpty());
    EXPECT_EQ(bytesOf(volume), "b0 07 10");

    // A value that does differ gets through, which shows that the silence above came from the
    // equal value and not from a modulator that was never reached.
    match({"b0 07 11"});
    EXPECT_EQ(volume.getProcessor().getValueAndSource().source, changedByMidiIn);
    EXPECT_EQ(toldHost, juce::Array<int>({3}));
}

TEST_F(MidiMatching, AMatchMadeBeforeTheTargetChangedLeavesItsNewNumberAndKind)
{
    // What a matching thread does with tables filled a moment before the change, on both roads.
    const juce::uint8 oldBytes[] = {0xb0, 0x07, 0x30};
    // The direct road is tried first, then the long one through setValueFromMIDI(), each with a
    // new modulator.
    for (const bool direct : {true, false})
    {
        auto& knob = addModulator(direct ? "direct" : "long", CC, 7);
        move(knob, 5);
        knob.getMainMidiMessage().setProperty(Ids::midiMessageNuvraNumber, 9);
        // Asserted because the rest means nothing unless the message already has its new number
        // before the old bytes arrive.
        ASSERT_EQ(bytesOf(knob), "b0 09 05");

        auto& road = knob.getProcessor();
        // The direct road may refuse by returning false, and the bytes then go the long way, as
        // here. With direct off, the first condition ends the test and the direct call isn't made.
        if (!direct || !road.takeMidiValueDirectly(road.getValueCell(), processor, oldBytes, 3, 0x30, inputDevice))
            road.setValueFromMIDI(oldBytes, 3, inputDevice);
        // Only status and number are compared. Whether the old value 0x30 still lands is left
        // open.
        EXPECT_TRUE(bytesOf(knob).startsWith("b0 09")) << bytesOf(knob);

        // Now the kind changes as well, so the old status 0xb0 must not come back either.
        knob.getMainMidiMessage().setProperty(Ids::midiMessageType, NoteOn);
        if (!direct || !road.takeMidiValueDirectly(road.getValueCell(), processor, oldBytes, 3, 0x30, inputDevice))
            road.setValueFromMIDI(oldBytes, 3, inputDevice);
        EXPECT_TRUE(bytesOf(knob).startsWith("90 09")) << bytesOf(knob);

        // A message of its number now still moves it.
        match({"90 09 21"});
        EXPECT_EQ(knob.getModulatorValue(), 33);
        EXPECT_EQ(bytesOf(knob), "90 09 21");
    }
}

TEST_F(MidiMatching, TablesFollowModulatorsThatChangeWhileAnotherThreadMatches)
{
    // Every message matches some modulator at some time; the thread keeps matching while they come and go.
    Texts stream;
    // Numbers 0 to 15 alternate between channels 1 and 2 and carry their number plus one: number 5
    // becomes b1 05 06.
    for (int number = 0; number < 16; ++number)
        stream.add(hex(juce::MidiMessage::controllerEvent(1 + number % 2, number, number + 1)));
    stream.add("f0 41 10 42 12 40 00 04 64 58 f7");

    // Read by one thread while the other writes it, which a plain bool would not allow. The thread
    // also refers to stream, so it has to be joined before either goes out of scope.
    std::atomic<bool> stop{false};
    std::thread matcher(
        [&]
        {
            while (!stop)
                match(stream);
        });

    juce::Array<NuvraModulator*> added;
    for (int round = 0; round < 60; ++round)
    {
        auto& knob = addModulator("knob" + juce::String(round), CC, round % 16);
        added.add(&knob);
        move(knob, round);
        // The text isn't needed: the call is made to take the lock and read the bytes while the
        // other thread may be leaving new ones.
        bytesOf(knob);

        // Moves the knob to a number it was not added with, and every third one to channel 2, so
        // the tables in use by the other thread go out of date again and again.
        knob.getMainMidiMessage().setProperty(Ids::midiMessageNuvraNumber, (round + 5) % 16);
        knob.getMainMidiMessage().setProperty(Ids::midiMessageChannelOverride, round % 3 == 0);
        knob.getMainMidiMessage().setProperty(Ids::midiMessageChannel, 2);
        if (round % 10 == 0)
            addSysEx("level" + juce::String(round), "F0 41 10 42 12 40 00 04 xx z4 F7");
        // Removes the oldest knob, which has been in the tables for some rounds. This happens in
        // 15 of the 60 rounds, so the knobs of rounds 0 to 14 go and 45 stay.
        if (round % 4 == 3)
            panel.removeModulator(added.removeAndReturn(0));
        deliverMessages();
    }

    stop = true;
    // From here on nothing else matches, so the values read below can't shift between the two
    // looks at them. What was posted is delivered first.
    matcher.join();
    deliverMessages();

    // Afterwards a message moves exactly the modulators that are on its number and channel now.
    const std::map<juce::String, int> before = [&]
    {
        std::map<juce::String, int> values;
        for (auto* modulator : panel.getModulators())
            values[modulator->getName()] = modulator->getModulatorValue();
        return values;
    }();

    // Controller 5 on channel 2 with the value 0x63 = 99, higher than anything the stream or the
    // knobs' own moves use for a controller.
    match({"b1 05 63"});
    Texts moved, expected;
    for (auto* modulator : panel.getModulators())
    {
        if (modulator->getModulatorValue() != before.at(modulator->getName()))
            moved.add(modulator->getName());

        const NuvraMidiMessage::ScopedLock lock(modulator->getMainMidiMessage());
        const auto& message = modulator->getMainMidiMessage();
        // A modulator that was already at 99 would not show up as moved, so it isn't expected
        // either.
        if (message.getType() == CC && message.getNumber() == 5 && message.getChannel() == 2 &&
            before.at(modulator->getName()) != 99)
            expected.add(modulator->getName());
    }
    EXPECT_EQ(moved, expected);
    // Guards against two empty lists being equal. The knob of round 48 should be there: (48 + 5) %
    // 16 is 5, 48 % 3 is 0 so it has its own channel 2, and it was not removed.
    EXPECT_FALSE(expected.isEmpty());
}

TEST_F(MidiMatching, InBuffersOfAnyLengthEachMessageOfAMixedStreamMovesOnlyItsOwnModulator)
{
    // Two SysEx layouts of one length and three channel messages, interleaved, so that each message is matched with
    // the type of its own bytes and not of a neighbour's.
    const std::function<juce::String(int)> messageOf[] = {
        [](int value)
        {
            // The outer modulo turns 128 into 0, since 128 is no data byte. For the value 60 the
            // sum is 128, so the checksum is (128 - 0) % 128 = 0.
            const int checksum = (128 - (0x40 + 0x04 + value) % 128) % 128;
            return juce::String::formatted("f0 41 10 42 12 40 00 04 %02x %02x f7", value, checksum);
        },
        [](int value) { return juce::String::formatted("f0 41 10 42 12 40 00 05 00 %02x f7", value); },
        [](int value) { return juce::String::formatted("b0 07 %02x", value); },
        [](int value) { return juce::String::formatted("90 3c %02x", value); },
        [](int value) { return juce::String::formatted("c0 %02x", value); },
    };
    // In the same order as messageOf, because one index picks both the message and the modulator
    // it should move.
    NuvraModulator* modulators[] = {
        &addSysEx("sysA", "F0 41 10 42 12 40 00 04 xx z4 F7"),
        &addSysEx("sysB", "F0 41 10 42 12 40 00 05 00 xx F7"),
        &addModulator("volume", CC, 7),
        &addModulator("note", NoteOn, 60),
        &addModulator("program", ProgramChange),
    };
    constexpr int numKinds = (int) std::size(modulators);

    std::map<juce::String, int> expected, moved;
    // Starts from the present values, as the short buffers have no message for some of the
    // modulators, and those must stay as they are.
    for (auto* modulator : modulators)
        expected[modulator->getName()] = modulator->getModulatorValue();

    for (const int length : {1, 2, 3, 7, 500})
    {
        Texts stream;
        for (int i = 0; i < length; ++i)
        {
            // Steps of 3 modulo 5 reach each kind once in five messages, so neighbours always
            // differ in kind. The value lies between 1 and 127; it is never 0, which would turn
            // the note-on into a note-off. With length 7 and i = 2 the kind is 13 % 5 = 3 and the
            // value 81 % 127 + 1 = 82.
            const int kind = (i * 3 + length) % numKinds, value = (i * 37 + length) % 127 + 1;
            stream.add(messageOf[kind](value));
            // A later message of the same kind overwrites this, so the last one in the buffer is
            // what counts.
            expected[modulators[kind]->getName()] = value;
        }
        match(stream);

        for (auto* modulator : modulators)
            moved[modulator->getName()] = modulator->getModulatorValue();
        EXPECT_EQ(moved, expected) << length << " messages";
    }
}

TEST_F(MidiMatching, SysExValuesAreReadFromWhereverTheFormulaPutsThemAndTheBytesArriveAsTheyCame)
{
    // MS and LS are seven-bit halves, so 01 05 is 1 * 128 + 5 = 133. For ms and ls only the low
    // nibbles count: 17 and 2d give 0x7d, and the high nibbles are ignored. The second byte
    // differs from row to row, so a message can match no formula but its own.
    const struct
    {
        const char* formula;
        const char* incoming;
        int value;
    } cases[] = {
        {"F0 41 10 42 12 40 00 04 xx z4 F7", "f0 41 10 42 12 40 00 04 64 58 f7", 100},
        {"F0 42 MS LS F7", "f0 42 01 05 f7", 133},
        {"F0 43 LS MS 10 F7", "f0 43 05 01 10 f7", 133},
        {"F0 44 ms ls 10 F7", "f0 44 17 2d 10 f7", 0x7d},
        {"F0 45 ls 20 ms F7", "f0 45 0d 20 07 f7", 0x7d},
        {"F0 46 MS LS F7", "f0 46 7f 7f f7", 16383},
        {"F0 47 1y yy xx F7", "f0 47 15 04 22 f7", 34},
        {"F0 48 FF xx F7", "f0 48 33 22 f7", 34},
        {"F0 4A xx ii ii ii ii ii ii F7", "f0 4a 22 01 02 03 04 05 06 f7", 34},
        {"F0 49 xx ii ii ii ii ii ii ii F7", "f0 49 22 01 02 03 04 05 06 07 f7", 34},
    };

    for (const auto& [formula, incoming, value] : cases)
    {
        // The formula also serves as the name, by which the Lua call below finds the modulator.
        auto& modulator = addSysEx(formula, formula);
        // Leaves room for the largest case, 7f 7f, which is 127 * 128 + 127 = 16383.
        modulator.setProperty(Ids::modulatorMax, 16383);

        match({incoming});
        EXPECT_EQ(modulator.getModulatorValue(), value) << formula;
        EXPECT_EQ(modulator.getProcessor().getValueAndSource().source, changedByMidiIn) << formula;
        // The whole message is compared, so the bytes and nibbles that aren't part of the value
        // must be kept as well.
        EXPECT_EQ(bytesOf(modulator), incoming) << formula;
        EXPECT_EQ(
            evalLua(panel, "panel:getModulatorByName('" + juce::String(formula) + "'):getMidiMessage():getValue()"),
            juce::String(value))
            << formula;
    }
}

TEST_F(MidiMatching, SysExDetoursApplyWhileSetAndTheValueComesStraightOnceTheyAreGone)
{
    auto& level = addSysEx("level", "F0 41 10 42 12 40 00 04 xx z4 F7");
    addLuaMethod(panel, "plusOne", "function plusOne(mod, message, value) return value + 1 end");

    // The same two detours as for the controller, now with the value taken from a SysEx message:
    // 0x10 is 16, which gives 32 doubled and 17 through the hook.
    const struct
    {
        const char* detour;
        std::function<void(bool)> set;
        int valueWith;
    } cases[] = {
        {"reverse expression",
         [&](bool on) { level.setProperty(Ids::modulatorValueExpressionReverse, on ? "midiValue * 2" : "midiValue"); },
         32},
        {"hook", [&](bool on) { level.setProperty(Ids::luaModulatorGetValueFromMIDI, on ? "plusOne" : "-- None"); },
         17},
    };

    for (const auto& [detour, set, valueWith] : cases)
    {
        set(true);
        match({"f0 41 10 42 12 40 00 04 10 2c f7"});
        EXPECT_EQ(level.getModulatorValue(), valueWith) << detour;

        set(false);
        // With no detour left, 0x0c must come out as 12. The bytes must be those received,
        // checksum 0x30 included.
        match({"f0 41 10 42 12 40 00 04 0c 30 f7"});
        EXPECT_EQ(level.getModulatorValue(), 12) << detour;
        EXPECT_EQ(bytesOf(level), "f0 41 10 42 12 40 00 04 0c 30 f7") << detour;
    }

    level.getProcessor().setValueMap("Low=10\nMid=100\nHigh=50");
    match({"f0 41 10 42 12 40 00 04 64 58 f7"});
    EXPECT_EQ(level.getModulatorValue(), 1) << "a mapped number gives its position";
}

TEST_F(MidiMatching, SysExBytesWaitForTheirReaderAndFollowTheFormula)
{
    auto& level = addSysEx("level", "F0 41 10 42 12 40 00 04 xx z4 F7");
    level.setProperty(Ids::vstIndex, 3);
    // Low enough that the value 100 sent further down is out of range.
    level.setProperty(Ids::modulatorMax, 50);

    // Only the newest bytes are merged; a value beyond the range is not taken, but its bytes are.
    match({"f0 41 10 42 12 40 00 04 10 2c f7", "f0 41 10 42 12 40 00 04 0c 30 f7"});
    EXPECT_EQ(bytesOf(level), "f0 41 10 42 12 40 00 04 0c 30 f7");
    match({"f0 41 10 42 12 40 00 04 64 58 f7"});
    EXPECT_EQ(level.getModulatorValue(), 12);
    EXPECT_EQ(bytesOf(level), "f0 41 10 42 12 40 00 04 64 58 f7");
    // One call each for 16 and 12. The 100 that was refused must not reach the host.
    EXPECT_EQ(toldHost, juce::Array<int>({3, 3}));

    // What is sent after a match is not overwritten by the bytes that waited.
    match({"f0 41 10 42 12 40 00 04 0b 31 f7"});
    // The value 5 gets a new checksum: 0x40 + 0x04 + 5 is 73, and 128 - 73 is 0x37. The 0x0b 0x31
    // of the match before must not show up in what is sent.
    move(level, 5);
    EXPECT_EQ(sent(), "f0 41 10 42 12 40 00 04 05 37 f7");
    EXPECT_EQ(bytesOf(level), "f0 41 10 42 12 40 00 04 05 37 f7");

    // A new formula moves the value, and a message matched on the old one leaves the new constants.
    level.getMainMidiMessage().setProperty(Ids::midiMessageSysExFormula, "F0 41 10 42 12 40 00 05 z4 xx F7");
    // Value and checksum have changed places, so 33 comes from the 0x21 in the tenth byte; reading
    // the old place would give 0.
    match({"f0 41 10 42 12 40 00 05 00 21 f7"});
    EXPECT_EQ(level.getModulatorValue(), 33);
    EXPECT_EQ(bytesOf(level), "f0 41 10 42 12 40 00 05 00 21 f7");

    const auto oldBytes = midi("f0 41 10 42 12 40 00 04 22 14 f7");
    auto& road = level.getProcessor();
    // Hands the old bytes to the processor without a comparator, which would no longer match them.
    // Only the two variable places, 22 14, are taken over; the constant stays 05 although 04 came
    // in.
    ASSERT_TRUE(road.takeSysExValueDirectly(processor, oldBytes.getRawData(), oldBytes.getRawDataSize()));
    EXPECT_EQ(bytesOf(level), "f0 41 10 42 12 40 00 05 22 14 f7");

    // Between a change of the bytes and its notice (a keyboard changes the type so), the bytes of a match have no
    // places to go: those far into a long message would land beyond a note's.
    auto& keys = addSysEx("keys", "F0 41 10 42 12 40 00 04 00 00 00 00 00 00 00 00 00 xx z4 F7");
    const auto keysBytes = midi("f0 41 10 42 12 40 00 04 00 00 00 00 00 00 00 00 00 22 5e f7");
    // Has to succeed while the message is still SysEx, so that the places of the value are known
    // before the type changes. The value is the eighteenth byte, far beyond the three of a note.
    ASSERT_TRUE(
        keys.getProcessor().takeSysExValueDirectly(processor, keysBytes.getRawData(), keysBytes.getRawDataSize()));
    {
        // Held for the change of type alone; the block ends before bytesOf() takes the lock again.
        const NuvraMidiMessage::ScopedLock lock(keys.getMainMidiMessage());
        keys.getMainMidiMessage().setMidiMessageType(NoteOn);
    }
    const auto note = bytesOf(keys);
    // The result is not checked, since taking or refusing the value is both allowed here. What
    // counts is that the note's bytes stay the same.
    keys.getProcessor().takeSysExValueDirectly(processor, keysBytes.getRawData(), keysBytes.getRawDataSize());
    EXPECT_EQ(bytesOf(keys), note);
}
