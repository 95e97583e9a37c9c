/*
 * Turns MIDI messages into hex text and compares it with the expected bytes, for messages built
 * from properties, raw bytes, saved trees, multi lists and SysEx formulas. Typically properties go
 * in, the message rebuilds its elements, and toString(), the input mask, getNumber() and
 * getValue() are read back. Where a channel, global variables or a lock matter, the message lives
 * in a TestMessageOwner, which it consults while it rebuilds and informs when its definition
 * changes. The closing tests merge incoming messages into owned ones and count allocations.
 */
#include "shared/MidiUtilities.h"
#include "shared/Utilities.h"
#include "support/TestMessageOwner.h"

using testing::ElementsAre;

namespace
{
// Uses the constructor that parses hex text; a failure is kept in getInitializationResult(), so
// callers can still inspect the message.
NuvraMidiMessage fromHex(const juce::String& text)
{
    return NuvraMidiMessage(text);
}

// Shows the mask in the same form as toString(), so the two can be compared byte by byte: ff marks
// a byte that may vary, any other byte must match.
juce::String maskOf(const NuvraMidiMessage& message)
{
    return memoryBlockToHexString(message.getInputMask());
}

// Passes raw bytes straight on instead of building hex text, because the allocation test calls
// this inside the code it counts.
void append(NuvraMidiMessage& message, const juce::MidiMessage& element)
{
    message.appendElement(element.getRawData(), element.getRawDataSize());
}
} // namespace

TEST(MidiMessage, StartsEmptyWithTheDefaultPropertiesInOrder)
{
    NuvraMidiMessage message;
    // A message without a type has no element to carry a value, so the 5 is not kept and both
    // getValue() and the tree still say 0.
    message.setValue(5);

    EXPECT_EQ(message.getType(), None);
    EXPECT_EQ(message.toString(), "");
    EXPECT_EQ(message.getChannel(), 1);
    EXPECT_EQ(message.getValue(), 0);
    // Comparing the whole XML line pins the order of the properties as well as their defaults, so
    // adding or moving one shows up here.
    EXPECT_EQ(message.getMidiTree().toXmlString(juce::XmlElement::TextFormat().singleLine().withoutHeader()),
              R"(<midi midiMessageType="9" midiMessageChannelOverride="0" midiMessageChannel="1" )"
              R"(midiMessageNuvraNumber="1" midiMessageNuvraValue="0" midiMessageMultiList="" )"
              R"(midiMessageSysExFormula=""/>)");
}

TEST(MidiMessage, BuildsEveryTypeFromItsProperties)
{
    const struct
    {
        NuvraMidiMessageType type;
        int value;
        const char* bytes;
        // Empty where the type gives no mask: pitch wheel, the system messages, and SysEx that has
        // no formula yet.
        const char* mask;
        // What the getters return, with -1 where the type has no such part. A program change has a
        // single data byte, so both read 100 from it and the number 7 set below does not show.
        int numberRead, valueRead;
    } cases[] = {
        {CC, 100, "b2 07 64", "b2 07 ff", 7, 100},
        {CC, 200, "b2 07 7f", "b2 07 ff", 7, 127},
        {CC, -5, "b2 07 00", "b2 07 ff", 7, 0},
        {Aftertouch, 100, "a2 07 64", "a2 07 ff", 7, 100},
        {ChannelPressure, 100, "d2 64", "d2 ff", -1, 100},
        {NoteOn, 300, "92 07 7f", "92 07 ff", 7, 127},
        {NoteOn, 0, "92 07 00", "92 07 ff", 7, 0},
        {NoteOff, 100, "82 07 64", "82 07 ff", 7, 100},
        {ProgramChange, 100, "c2 64", "c2 ff", 100, 100},
        {PitchWheel, 300, "e2 2c 02", "", -1, 300},
        {PitchWheel, 16383, "e2 7f 7f", "", -1, 16383},
        {PitchWheel, 20000, "e2 7f 7f", "", -1, 16383},
        {SysEx, 100, "", "", 1, 1},
        {MidiClock, 100, "f8", "", -1, -1},
        {MidiClockContinue, 100, "fb", "", -1, -1},
        {MidiClockStop, 100, "fc", "", -1, -1},
        {MidiClockStart, 100, "fa", "", -1, -1},
        {ActiveSense, 100, "fe", "", -1, -1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        NuvraMidiMessage message;
        message.setProperty(Ids::midiMessageChannel, 3);
        message.setProperty(Ids::midiMessageNuvraNumber, 7);
        // The type follows the channel and number and precedes the value, so the value arrives at
        // an element that already exists. Channel 3 gives a status ending in 2.
        message.setProperty(Ids::midiMessageType, c.type);
        // Values beyond the type's range are limited, not wrapped: 200 becomes 7f for a
        // controller, -5 becomes 00, and 20000 becomes 16383 for a pitch wheel. On the wheel 300
        // is 2 * 128 + 44, sent low part first as 2c 02.
        message.setProperty(Ids::midiMessageNuvraValue, c.value);

        // A note on built with value 0 keeps its type and its status 92, although the raw bytes 90
        // 3c 00 in the next test are read as a note off.
        EXPECT_EQ(message.getType(), c.type);
        EXPECT_EQ(message.toString(), c.bytes);
        EXPECT_EQ(maskOf(message), c.mask);
        EXPECT_EQ(message.getNumber(), c.numberRead);
        EXPECT_EQ(message.getValue(), c.valueRead);
    }
}

TEST(MidiMessage, ReadsRawBytesAndCountsMissingOnesAsZero)
{
    const struct
    {
        const char* given;
        NuvraMidiMessageType type;
        // May differ from the input. Missing data bytes become 00, so a lone 91 is a note on with
        // velocity 0 and turns into 81 00 00. High bits of data bytes are cleared and surplus
        // bytes dropped: b0 87 ff 01 becomes b0 07 7f.
        const char* bytes;
        int channel, value;
    } cases[] = {
        {"B3 07 64", CC, "b3 07 64", 4, 100},
        {"9f 3c 01", NoteOn, "9f 3c 01", 16, 1},
        {"90 3c 00", NoteOff, "80 3c 00", 1, 0},
        {"c1 05", ProgramChange, "c1 05", 2, 5},
        {"e0 00 40", PitchWheel, "e0 00 40", 1, 8192},
        {"f0 43 10 f7", SysEx, "f0 43 10 f7", 1, 0},
        {"fe", ActiveSense, "fe", 1, -1},
        {"f2 01 02", None, "", 1, 0},
        {"3c 40", None, "", 1, 0},
        {"91", NoteOff, "81 00 00", 2, 0},
        {"e0 05", PitchWheel, "e0 05 00", 1, 5},
        {"b0 87 ff 01", CC, "b0 07 7f", 1, 127},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);

        // Text and memory block must lead to the same message, so each row runs through both
        // constructors.
        for (const auto& message : {fromHex(c.given), NuvraMidiMessage(memoryBlockFromHexString(c.given))})
        {
            // Bytes that form no supported message, such as f2 01 02 or data without a status,
            // still construct successfully; type None and the empty text are what tell them apart.
            EXPECT_TRUE(message.getInitializationResult().wasOk());
            EXPECT_EQ(message.getType(), c.type);
            EXPECT_EQ(message.toString(), c.bytes);
            EXPECT_EQ(message.getChannel(), c.channel);
            EXPECT_EQ(message.getValue(), c.value);
        }
    }

    EXPECT_EQ(NuvraMidiMessage(juce::MemoryBlock()).getType(), None);

    NuvraMidiMessage message(midi("b3 07 64"));
    EXPECT_EQ(message.getProperty(Ids::midiMessageNuvraNumber), juce::var(7));
    // The new type is rebuilt from properties that were filled from the bytes: channel 4 gives a3
    // and number 7 stays, but the value byte starts again at 00 instead of keeping 64.
    message.setProperty(Ids::midiMessageType, Aftertouch);
    EXPECT_EQ(message.toString(), "a3 07 00");
}

TEST(MidiMessage, ReportsHexTextThatHoldsNoMessage)
{
    // Has to exist before the messages are built, since the warnings are logged during
    // construction.
    LogCapture log;

    for (const auto* text : {"", "xyz", "b0,07,64"})
        EXPECT_EQ(fromHex(text).getInitializationResult().getErrorMessage(),
                  "Initial string is not a valid HEX data string");

    // Two spaces contain no wrong character yet convert to zero bytes, so they get a different
    // error from the empty text above.
    EXPECT_EQ(fromHex("  ").getInitializationResult().getErrorMessage(),
              "String passed to constructor resulted in zero size memory");
    // Three texts above and the spaces here: each failed construction logs exactly one warning.
    EXPECT_EQ(log.texts(NuvraLog::Warning).size(), 4);
}

TEST(MidiMessage, LimitsTheChannelAndLeavesSystemMessagesAlone)
{
    auto controller = fromHex("b3 07 64");
    // Channels are limited to 1 to 16: 0 becomes 1 (b0) and 17 becomes 16 (bf).
    controller.setChannel(0);
    EXPECT_EQ(controller.toString(), "b0 07 64");
    controller.setChannel(17);
    EXPECT_EQ(controller.toString(), "bf 07 64");

    auto sysEx = fromHex("f0 43 f7");
    // The low half of f0 belongs to the status and is no channel. Writing channel 5 into it would
    // give f4, a different message.
    sysEx.setChannel(5);
    EXPECT_EQ(sysEx.toString(), "f0 43 f7");
}

TEST(MidiMessage, KeepsItsElementsWhenAPropertyCannotReplaceThem)
{
    auto message = fromHex("b0 07 64");
    // 99 is no type, and Multi has no list to build from. Neither yields new elements, so the
    // existing bytes must survive both.
    message.setProperty(Ids::midiMessageType, 99);
    message.setProperty(Ids::midiMessageType, Multi);
    EXPECT_EQ(message.toString(), "b0 07 64");

    auto withoutProcessor = fromHex("f0 43 f7");
    // Setting a formula on a message that is already SysEx needs an owner to take effect. A
    // formula set before the type does produce bytes without one, as a later test shows.
    withoutProcessor.setProperty(Ids::midiMessageSysExFormula, "F0 01 F7");
    EXPECT_EQ(withoutProcessor.toString(), "f0 43 f7");
}

TEST(MidiMessage, RestoresASavedTreeAndDropsAFormulaThatItsTypeDoesNotUse)
{
    const auto saved = valueTreeFromXmlString(
        R"(<midi midiMessageType="0" midiMessageChannel="2" midiMessageNuvraNumber="74" midiMessageNuvraValue="9"
                 midiMessageSysExFormula="F0 F7" custom="x"><note midiMessageType="3"/></midi>)");
    NuvraMidiMessage message;
    message.restoreState(saved);
    // A juce::ValueTree handle refers to shared data. Had the restore taken over the saved child
    // itself, this change would reach the saved tree too; the last check reads its type again to
    // show it did not.
    message.getMidiTree().getChild(0).setProperty(Ids::midiMessageType, SysEx, nullptr);

    // The type decides what is built: type 0 gives a controller on channel 2 with number 74 (4a)
    // and value 9, although a formula was saved with it.
    EXPECT_EQ(message.toString(), "b1 4a 09");
    EXPECT_EQ(message.getProperty(Ids::midiMessageSysExFormula), juce::var(""));
    EXPECT_EQ(message.getProperty("custom"), juce::var("x"));
    EXPECT_EQ(saved.getChild(0)[Ids::midiMessageType], juce::var("3"));
}

TEST(OwnedMidiMessage, ARestoredTreeMatchesAsTheSameTreeSetPropertyByPropertyAndIsReportedOnce)
{
    struct CountingOwner : TestMessageOwner
    {
        void messageDefinitionChanged(NuvraMidiMessage& changed) override
        {
            // What the owner reads at the report must already be the whole state's.
            masksAtReport.add(maskOf(changed));
            // The attempt has to come from another thread, because a juce::CriticalSection is
            // re-entrant: the thread that holds it would succeed here and hide a lock still held
            // during the report.
            runOnOtherThread([&] { lockFreeAtReport = lockFreeAtReport && juce::ScopedTryLock(lock).isLocked(); });
        }

        const juce::CriticalSection* getMessageLock() override { return &lock; }

        juce::CriticalSection lock;
        juce::StringArray masksAtReport;
        bool lockFreeAtReport = true;
    };

    const struct
    {
        const char* saved;
        const char* bytes;
        const char* mask;
    } cases[] = {
        {R"(<midi midiMessageType="0" midiMessageChannelOverride="1" midiMessageChannel="3" midiMessageNuvraNumber="74"
                  midiMessageNuvraValue="9"/>)",
         "b2 4a 09", "b2 4a ff"},
        {R"(<midi midiMessageType="3" midiMessageNuvraNumber="60"/>)", "90 3c 00", "90 3c ff"},
        {R"(<midi midiMessageType="8" midiMessageNuvraValue="300"/>)", "e0 2c 02", ""},
        {R"(<midi midiMessageType="5" midiMessageSysExFormula="F0 43 10 xx F7" midiMessageNuvraValue="5"/>)",
         "f0 43 10 05 f7", "f0 43 10 ff f7"},
        {R"(<midi midiMessageType="6" midiMessageNuvraNumber="300" midiMessageNuvraValue="1000"
                  midiMessageMultiList="CC,ByteValue,MSB7bitValue,99,-2:CC,ByteValue,LSB7bitValue,98,-2:CC,ByteValue,MSB7bitValue,6,-1:CC,ByteValue,LSB7bitValue,38,-1"/>)",
         // The list, saved after the value, is built as when it is set: from the value of no elements.
         "b0 63 02 b0 62 2c b0 06 00 b0 26 00", "b0 63 02 b0 62 2c b0 06 ff b0 26 ff"},
        // A formula that the type does not use is dropped, and the message matches as its type.
        {R"(<midi midiMessageType="0" midiMessageSysExFormula="F0 F7" midiMessageNuvraNumber="2"/>)", "b0 02 00",
         "b0 02 ff"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.saved);
        const auto saved = valueTreeFromXmlString(c.saved);

        // One message takes the whole tree at once, the other gets the same properties singly;
        // both must end up alike.
        CountingOwner restored, oneByOne;
        restored.message.restoreState(saved);
        // Follows the saved order, which matters for the multi list: it comes after the value, so
        // its value bytes are built as 00 although 1000 was saved.
        for (int i = 0; i < saved.getNumProperties(); ++i)
            oneByOne.message.setProperty(saved.getPropertyName(i), saved[saved.getPropertyName(i)]);
        // restoreState() drops a formula that the type does not use, while setting single
        // properties leaves it in place. Clearing it here makes the two trees comparable.
        if (saved[Ids::midiMessageType] != juce::var(SysEx))
            oneByOne.message.setProperty(Ids::midiMessageSysExFormula, "");

        EXPECT_EQ(restored.message.toString(), c.bytes);
        EXPECT_EQ(maskOf(restored.message), c.mask);
        EXPECT_EQ(oneByOne.message.toString(), c.bytes);
        EXPECT_EQ(maskOf(oneByOne.message), c.mask);
        EXPECT_EQ(restored.message.getNumber(), oneByOne.message.getNumber());
        EXPECT_EQ(restored.message.getValue(), oneByOne.message.getValue());
        EXPECT_TRUE(restored.message.getMidiTree().isEquivalentTo(oneByOne.message.getMidiTree()));
        // An array with one entry checks the count and the content together. A report for each
        // property would leave several entries, and the pitch wheel's empty mask still counts as
        // one report.
        EXPECT_EQ(restored.masksAtReport, juce::StringArray(c.mask));
        EXPECT_TRUE(restored.lockFreeAtReport);

        // A state that moves only the value changes nothing that is matched.
        restored.masksAtReport.clear();
        // Properties absent from the restored tree keep their present values instead of going back
        // to defaults, which is why the old mask still holds afterwards.
        restored.message.restoreState(valueTreeFromXmlString(R"(<midi midiMessageNuvraValue="1"/>)"));
        EXPECT_TRUE(restored.masksAtReport.isEmpty());
        EXPECT_EQ(maskOf(restored.message), c.mask);
    }
}

TEST(MidiMessage, ACopyIsIndependentOfItsSource)
{
    TestMessageOwner owner;
    owner.defineMulti(nrpnMultiList, 300);
    owner.message.setValue(1000);
    // A deep copy is needed, because a plain ValueTree copy would follow later changes of the
    // original and the final comparison would prove nothing.
    const auto treeBefore = owner.message.getMidiTree().createCopy();

    NuvraMidiMessage copy(owner.message);
    EXPECT_EQ(copy.getNumber(), 300);
    EXPECT_EQ(copy.getValue(), 1000);

    // Only the number bytes of the copy change, from 02 2c (300) to 00 01. The value 1000 is 7 *
    // 128 + 104 and stays 07 68 in both messages.
    copy.setProperty(Ids::midiMessageNuvraNumber, 1);
    EXPECT_EQ(copy.toString(), "b0 63 00 b0 62 01 b0 06 07 b0 26 68");
    EXPECT_EQ(owner.message.toString(), "b0 63 02 b0 62 2c b0 06 07 b0 26 68");
    EXPECT_TRUE(owner.message.getMidiTree().isEquivalentTo(treeBefore));
}

TEST(MultiMessage, BuildsItsListAndReadsTheValueBack)
{
    const struct
    {
        // Entries are separated by colons and hold the type, the part taken of the number, the
        // part taken of the value, the number and the value. A number of -1 stands for the
        // message's number; a value of -1 stands for its value and -2 for its number. So 99,-2
        // with MSB7bitValue and number 300 gives 63 02.
        juce::String list;
        int value;
        // Part names must match exactly: with a leading space or in lower case they act as
        // ByteValue, so 100 stays 64 hex instead of becoming 04. An entry with an unknown type or
        // too few fields still yields an element, f0 f7, so four such entries give four of them.
        const char* bytes;
        // Bits that never reached the bytes cannot come back: 20000 is limited to 7f, which as
        // upper seven bits reads 127 * 128 = 16256. A lone entry with the fixed value 50 reads 50,
        // but beside an entry that carries the value, a fixed 127 is ignored.
        int valueRead;
    } cases[] = {
        {nrpnMultiList, 1000, "b1 63 02 b1 62 2c b1 06 07 b1 26 68", 1000},
        {"CC,ByteValue,ByteValue,7,-1", 100, "b1 07 64", 100},
        {"CC,ByteValue,ByteValue,-1,-7", 100, "b1 2c 64", 100},
        {"CC,ByteValue,ByteValue,7,50", 100, "b1 07 32", 50},
        {"CC,ByteValue,MSB7bitValue,6,-1", 20000, "b1 06 7f", 16256},
        {"CC,ByteValue,MSB4bitValue,1,-1:NoteOn,ByteValue,LSB4bitValue,2,-1", 0xab, "b1 01 0a 91 02 0b", 0xab},
        {"CC,ByteValue, LSB4bitValue,1,-1:CC,ByteValue,lsb4bitvalue,2,-1", 100, "b1 01 64 b1 02 64", 100},
        {"ProgramChange,ByteValue,ByteValue,5,-1", 100, "c1 64", 100},
        {"PitchWheel,ByteValue,ByteValue,0,-1", 300, "e1 2c 02", 300},
        {"SysEx,ByteValue,MSB7bitValue,0,0,F0 43;xx F7", 100, "f0 43 64 f7", 0},
        {"SysEx,ByteValue,ByteValue,0,0", 100, "", 0},
        {"a::CC,ByteValue,ByteValue,7:Other,,,1,1", 100, "f0 f7 f0 f7 f0 f7 f0 f7", 0},
        // The number's upper half survives a new value, and fixed bytes stay out of the value.
        {"CC,MSB7bitValue,ByteValue,-1,-1", 100, "b1 02 64", 100},
        {"CC,ByteValue,ByteValue,6,-1:CC,ByteValue,ByteValue,101,127", 5, "b1 06 05 b1 65 7f", 5},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.list);
        TestMessageOwner owner;
        owner.channel = 2;
        owner.defineMulti(c.list, 300);
        owner.message.setValue(c.value);

        EXPECT_EQ(owner.message.toString(), c.bytes);
        EXPECT_EQ(owner.message.getValue(), c.valueRead);
        // The number is the one that was defined, not one decoded from the bytes: the program
        // change row holds no trace of 300 and still reports it.
        EXPECT_EQ(owner.message.getNumber(), 300);
    }
}

TEST(MultiMessage, MatchesOnItsNumberAndKeepsItsValueWhenTheNumberChanges)
{
    TestMessageOwner owner;
    owner.defineMulti(nrpnMultiList, 1);
    owner.message.setValue(1000);
    // Moves the number bytes from 00 01 to 02 2c. The value bytes must stay 07 68, and in the mask
    // only they are wildcards.
    owner.message.setProperty(Ids::midiMessageNuvraNumber, 300);

    EXPECT_EQ(maskOf(owner.message), "b0 63 02 b0 62 2c b0 06 ff b0 26 ff");

    const auto buffer = owner.message.getMidiBuffer();
    EXPECT_EQ(hex(buffer), juce::StringArray("b0 63 02", "b0 62 2c", "b0 06 07", "b0 26 68"));
    // Events are numbered from sample position 1, not 0, so four elements end at position 4.
    EXPECT_EQ(buffer.getFirstEventTime(), 1);
    EXPECT_EQ(buffer.getLastEventTime(), 4);
}

TEST(MultiMessage, AListReplacesTheElementsWhateverTheType)
{
    auto message = fromHex("b1 07 64");
    // The value 100 and channel 2 of the old controller carry over into both new entries.
    message.setProperty(Ids::midiMessageMultiList, "CC,ByteValue,ByteValue,1,-1:CC,ByteValue,ByteValue,2,-1");
    EXPECT_EQ(message.toString(), "b1 01 64 b1 02 64");
}

TEST(SysExFormula, FillsEveryKindOfToken)
{
    const struct
    {
        const char* formula;
        int value;
        // Every byte is cut to seven bits, with no limiting as in multi lists: MS of 40000 is 312,
        // which leaves 38 hex, and Cy on channel 3 turns c2 into 42. z4 makes the sum of the four
        // bytes before it a multiple of 128: 40 + 00 + 7f + 00 is 191, so 65 (41 hex) is added. w4
        // combines the same bytes by exclusive or, giving 3f.
        const char* bytes;
        // Tokens are case-sensitive: XX is not xx, so it becomes a fixed 00, as does the empty
        // token between two spaces. Bytes from global variables are fixed too, while channel,
        // value and checksum bytes are wildcards.
        const char* mask;
        // Some tokens write the value but do not give it back: r1 to r4 spread 1234 hex over four
        // bytes, yet the value reads 0.
        int valueRead;
    } cases[] = {
        {"F0 43 1y yy xx F7", 100, "f0 43 12 02 64 f7", "f0 43 ff ff ff f7", 100},
        {"F0 Cy xx F7", 300, "f0 42 2c f7", "f0 ff ff f7", 0x2c},
        {"F0 LS MS F7", 300, "f0 2c 02 f7", "f0 ff ff f7", 300},
        {"F0 MS F7", 40000, "f0 38 f7", "f0 ff f7", 0x38 << 7},
        {"F0:ls;ms F7", 0xab, "f0 0b 0a f7", "f0 ff ff f7", 0xab},
        {"F0 r1 r2 r3 r4 F7", 0x1234, "f0 01 02 03 04 f7", "f0 ff ff ff ff f7", 0},
        {"F0 r1 r2 r3 r4 F7", -17, "f0 00 00 7f 7f f7", "f0 ff ff ff ff f7", 0},
        {"F0 k3 k4 o0 pF nF F7", 0, "f0 03 05 10 2f 3f f7", "f0 03 05 10 2f 3f f7", 0},
        {"F0 tp tb w2 F7", 0, "f0 03 04 07 f7", "f0 ff ff ff f7", 0},
        {"F0 ii u1 v2 F7", 9, "f0 00 01 02 f7", "f0 ff ff ff f7", 0},
        {"F0  XX 1F0 F7", 9, "f0 00 00 ff f7", "f0 00 00 ff f7", 0},
        // A constant's byte is its whole hex value, 255 when that is more, however many digits it has.
        {"F0 1FF 100000001 FFFFFFFFF 0000000007F F7", 0, "f0 ff ff ff 7f f7", "f0 ff ff ff 7f f7", 0},
        {"F0 41 10 42 12 40 00 7F xx z4 F7", 0, "f0 41 10 42 12 40 00 7f 00 41 f7", "f0 41 10 42 12 40 00 7f ff ff f7",
         0},
        {"F0 41 10 42 12 40 00 7F xx w4 F7", 0, "f0 41 10 42 12 40 00 7f 00 3f f7", "f0 41 10 42 12 40 00 7f ff ff f7",
         0},
        {"F0 7F xx z2 w0 F7", 1, "f0 7f 01 00 00 f7", "f0 7f ff ff ff f7", 1},
        {"F0 xx z1 w1 F7", 1, "f0 01 7f 7f f7", "f0 ff ff ff f7", 1},
        {"F0 xx wF F7", 1, "f0 01 71 f7", "f0 ff ff f7", 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.formula);
        TestMessageOwner owner;
        owner.channel = 3;
        // Makes k4 differ from its own digit: it gives 05, while k3, whose variable is not set
        // here, gives 03.
        owner.globals.set(4, 5);

        // Each variable holds its own index, so the byte tells which one a token read: o0 gives 16
        // (10 hex), pF 47 (2f) and nF 63 (3f).
        for (const int index : {16, 47, 63})
            owner.globals.set(index, index);

        owner.defineSysEx(c.formula);
        // Checksums are worked out again after the value is written. In F0 7F xx z2 the value 1
        // makes the sum 7f + 01 = 80 hex, so z2 becomes 00. wF reaches back past the start, stops
        // at F0, and gives f0 ^ 01 cut to 71.
        owner.message.setValue(c.value);

        EXPECT_EQ(owner.message.toString(), c.bytes);
        EXPECT_EQ(maskOf(owner.message), c.mask);
        EXPECT_EQ(owner.message.getValue(), c.valueRead);
    }
}

TEST(SysExFormula, KeepsItsInitialBytesWithoutAProcessorOrWhenTokensAndBytesDisagree)
{
    NuvraMidiMessage unowned;
    unowned.setProperty(Ids::midiMessageSysExFormula, "F0 tp tb k3 xx F7");
    unowned.setProperty(Ids::midiMessageType, SysEx);
    // Without an owner the tokens are not filled in again, so xx keeps 00 instead of taking 64
    // hex.
    unowned.setValue(100);
    EXPECT_EQ(unowned.toString(), "f0 00 0b 03 00 f7");

    // Only the token list lets an apostrophe quote, and there it also hides the double quotes.
    TestMessageOwner owner;
    // In the bytes the double quote swallows the rest of the text and leaves two, while the token
    // list keeps 01, 02 and xx apart. Tokens can then no longer be paired with bytes, so a new
    // value must change nothing.
    owner.defineSysEx("F0 '\"' 01 02 xx");
    owner.message.setValue(100);
    // Stops the test if both lists come out equally long, since the checks below would then no
    // longer cover the mismatch.
    ASSERT_GT((int) owner.message.getElements()[0].tokens.size(), owner.message.getSize());
    EXPECT_EQ(owner.message.toString(), "f0 ff");
    EXPECT_EQ(maskOf(owner.message), "f0 ff");
    EXPECT_EQ(owner.message.getValue(), 0);
}

TEST(SysExFormula, ALayoutReadsTheValueAsTheTokensDoAndHoldsEveryByteThatMayVary)
{
    const struct
    {
        const char* formula;
        int numPlaces; // 0: too many vary for a layout
    } cases[] = {
        {"F0 41 10 42 12 40 00 04 xx z4 F7", 2},
        {"F0 MS LS ms ls F7", 4},
        {"F0 43 1y yy xx w3 F7", 4},
        {"F0 FF xx 7F F7", 2},
        {"F0 r1 r2 r3 r4 tp tb F7", 6},
        {"F0 k3 xx ii u1 v2 ls ms F7", 7},
        {"F0 xx ii ii ii ii ii ii ii F7", 0},
    };

    // The fixed seed makes a failing round repeatable.
    juce::Random random(7);
    for (const auto& [formula, numPlaces] : cases)
    {
        SCOPED_TRACE(formula);
        auto element = tokeniseSysExFormula(formula);
        const auto formulaBytes = hex(element.message);
        const auto mask = makeInputMask(element, element.tokens, noGlobalVariables());
        const auto layout = NuvraSysExLayout::of(element, mask);
        // Places are the mask's wildcards. A constant FF equals the wildcard and counts, so F0 FF
        // xx 7F F7 has 2; k3 counts as well in this test, where no global variables are given.
        // Seven places still fit, while xx with seven ii makes eight and leaves no layout.
        ASSERT_EQ(layout.numPlaces, numPlaces);
        ASSERT_EQ(layout.size, numPlaces > 0 ? element.message.getRawDataSize() : 0);
        if (numPlaces == 0)
            continue;

        for (int round = 0; round < 20; ++round)
        {
            // Whatever comes at the wildcards, high bits too; elsewhere it is what the mask wants.
            std::vector<juce::uint8> incoming((size_t) layout.size);
            // The elements of a MemoryBlock are char, which may be signed, so the wildcard is cast
            // to the same type; otherwise ff could be compared as -1 with 255.
            for (size_t i = 0; i < incoming.size(); ++i)
                incoming[i] = (juce::uint8)(mask[i] == (char) midiMaskWildcard ? random.nextInt(256) : mask[i]);

            auto merged = element;
            // The packed form carries just the varying bytes; the fixed ones must already be in
            // the copy of the element. Equal hex text shows that nothing was lost, high bits
            // included.
            layout.unpack(layout.pack(incoming.data()), writableMidiBytes(merged.message));
            EXPECT_EQ(hex(merged.message), hex(midiMessageFromBytes(incoming.data(), layout.size)))
                << "from " << formulaBytes;
            // The layout's direct reading must agree with the reading through the tokens.
            EXPECT_EQ(layout.valueOf(incoming.data()), NuvraSysexProcessor::getValueFromData(merged.tokens, merged));
        }
    }
}

TEST(OwnedMidiMessage, SendsOnTheOwnersChannelUnlessItOverridesIt)
{
    TestMessageOwner owner;
    auto& message = owner.message;

    owner.channel = 0;
    message.setProperty(Ids::midiMessageType, CC);
    message.setProperty(Ids::midiMessageChannel, 5);
    EXPECT_EQ(message.toString(), "b0 01 00");

    // The owner's channel is limited like the message's own: 0 was sent as 1 above, and 20 counts
    // as 16.
    owner.channel = 20;
    EXPECT_EQ(message.getChannel(), 16);
    // The owner's channel wins, so the bytes end up on 16 instead of 9. Nor is the 9 stored: with
    // the override on, the message uses the 5 set earlier.
    message.setChannel(9);
    EXPECT_EQ(message.toString(), "bf 01 00");
    EXPECT_EQ(maskOf(message), "bf 01 ff");

    message.setProperty(Ids::midiMessageChannelOverride, true);
    EXPECT_EQ(message.getChannel(), 5);
    EXPECT_EQ(message.toString(), "b4 01 00");

    message.setProperty(Ids::midiMessageChannelOverride, false);
    EXPECT_EQ(message.toString(), "bf 01 00");
}

TEST(OwnedMidiMessage, ReactsUnderTheOwnersLockAndReportsDefinitionChangesOutsideIt)
{
    struct LockingOwner : TestMessageOwner
    {
        bool isLocked()
        {
            bool locked = false;
            // Asks from another thread because the lock is re-entrant and would let its own holder
            // in again.
            runOnOtherThread([&] { locked = !juce::ScopedTryLock(lock).isLocked(); });
            return locked;
        }

        int getOwnerMidiChannel() override
        {
            // The message asks for the channel while it rebuilds, which makes this a probe for the
            // lock. The flag stays set once any call came without it.
            reactedUnlocked |= !isLocked();
            return 1;
        }

        const juce::CriticalSection* getMessageLock() override { return &lock; }
        void messageDefinitionChanged(NuvraMidiMessage&) override { lockedWhenReporting.push_back(isLocked()); }

        juce::CriticalSection lock;
        bool reactedUnlocked = false;
        std::vector<bool> lockedWhenReporting;
    } owner;

    // Contains yy so that building the bytes has to ask the owner for its channel.
    owner.defineSysEx("F0 yy xx F7");
    owner.message.setProperty(Ids::midiMessageNuvraValue, 5);

    EXPECT_EQ(owner.message.toString(), "f0 00 05 f7");
    EXPECT_FALSE(owner.reactedUnlocked);
    // One entry per report, and each must have found the lock free.
    EXPECT_THAT(owner.lockedWhenReporting, ElementsAre(false, false));
}

TEST(IncomingMidi, MergesOnlyTheBytesThatBothMessagesHave)
{
    TestMessageOwner owner;
    owner.defineSysEx("F0 LS MS F7");

    // The six surplus bytes are ignored; 2c and 02 land on LS and MS, giving 2 * 128 + 44 = 300.
    mergeMidiData(fromHex("f0 2c 02 f7 01 02 03 04 05 06"), owner.message);
    EXPECT_EQ(owner.message.getValue(), 300);
    // A shorter message overwrites just the bytes it has, so 02 f7 stay from before.
    mergeMidiData(fromHex("f0 01"), owner.message);
    EXPECT_EQ(owner.message.toString(), "f0 01 02 f7");

    LogCapture log;
    mergeMidiData(NuvraMidiMessage(), owner.message);
    EXPECT_EQ(owner.message.toString(), "f0 01 02 f7");
    EXPECT_TRUE(log.contains("mergeMidiData two incompatible midi messages passed in", NuvraLog::Warning));
}

TEST(IncomingMidi, AWorkMessageAndTheValuePathsDoNotAllocateOnceWarm)
{
    TestMessageOwner nrpn, sysEx;
    nrpn.defineMulti(nrpnMultiList, 300);
    sysEx.defineSysEx("F0 41 1y 42 12 40 k0 7F xx z4 F7");

    const juce::MidiMessage parts[] = {midi("b0 63 02"), midi("b0 62 2c"), midi("b0 06 07"), midi("b0 26 68")};
    // Matches the formula with a correct z4: 40 + 00 + 7f + 21 hex is 224, and 32 (20 hex) more
    // makes a multiple of 128.
    const auto dump = midi("f0 41 10 42 12 40 00 7f 21 20 f7");
    NuvraMidiMessage accumulated, single;
    int nrpnValue = 0, sysExValue = 0;

    const auto roundTrip = [&]
    {
        accumulated.clearElements();

        for (const auto& part : parts)
            append(accumulated, part);

        single.initializeFromData(dump.getRawData(), dump.getRawDataSize());
        mergeMidiData(accumulated, nrpn.message);
        mergeMidiData(single, sysEx.message);
        nrpnValue = nrpn.message.getValue();
        sysExValue = sysEx.message.getValue();
        // Moves both messages away from the received values, so the counted run has to write 1000
        // and 21 hex again instead of finding them left over.
        nrpn.message.setValue(1);
        sysEx.message.setValue(1);
    };

    // The first run lets the buffers grow to the size they need; the second, counted one must
    // manage without allocating.
    roundTrip();
    EXPECT_EQ(countAllocations(roundTrip), 0);
    EXPECT_EQ(nrpnValue, 1000);
    EXPECT_EQ(sysExValue, 0x21);
    // Appending four controllers does not turn the message into Multi; it still reports the type
    // of its parts.
    EXPECT_EQ(NuvraMidiMessage(accumulated).getType(), CC);
}
