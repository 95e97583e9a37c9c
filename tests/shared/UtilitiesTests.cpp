/*
 * Checks the small conversions that panels and MIDI code share: identities, version numbers, value
 * ranges, hexadecimal text, masks and split bytes, and the handling of value trees. Most tests are
 * tables or single calls with exact results, many of them at the edges of the input. The rectangle
 * test takes its expected values from the framework itself. The tree tests compare text addresses
 * or change a copy to find out what is shared.
 */
#include "midi/NuvraMidiMessage.h"
#include "shared/CompactTrees.h"
#include "shared/MidiUtilities.h"
#include "shared/Utilities.h"
#include "support/TestSupport.h"

#include <set>

namespace
{
juce::MemoryBlock block(const juce::String& hexText)
{
    return memoryBlockFromHexString(hexText);
}
} // namespace

TEST(Utilities, IdentitiesHaveTheirFormAndDoNotFollowTheCLibrarysSeed)
{
    std::set<juce::String> codes, uids;

    for (int i = 0; i < 20; ++i)
    {
        // Setting the same seed in each round would make anything drawn from rand() repeat, and
        // the sets would then stay at one entry.
        std::srand(1);
        // insert returns the position of the element whether it is new or was there already, so a
        // repeated code is still checked.
        const auto code = *codes.insert(generateRandomCode()).first;
        const auto uid = *uids.insert(generatePanelUID()).first;
        EXPECT_THAT(code.toStdString(), testing::MatchesRegex("[0-9A-Za-z]{4}"));

        juce::MemoryBlock decoded;
        EXPECT_TRUE(decoded.fromBase64Encoding(uid));
        EXPECT_LE(decoded.getSize(), 8u);
    }

    // Four characters out of 62 give about 14.8 million codes, so a chance repeat is tolerated.
    // The longer panel identities must all differ.
    EXPECT_GT(codes.size(), 15u);
    EXPECT_EQ(uids.size(), 20u);
}

TEST(Utilities, PacksVersions)
{
    // Each part takes one byte: 5.6.30 is 5 * 65536 + 6 * 256 + 30 = 329246. Three parts or fewer
    // are read as major, minor and patch, so 10 means 10.0.0, and a fourth part moves the others
    // up by a byte. An empty part counts as 0, a fifth is ignored, and four times 255 sets all
    // bits, which is -1.
    const std::pair<const char*, int> cases[] = {{"5.6.30", 329246},        {"1.2", 66048},         {"10", 655360},
                                                 {"1.2.3.4", 0x01020304},   {"1..2", 65538},        {"", 0},
                                                 {"1.2.3.4.5", 0x01020304}, {"255.255.255.255", -1}};

    for (const auto& [text, number] : cases)
        EXPECT_EQ(versionStringToNumber(text), number) << text;
}

TEST(Utilities, CopiesPropertiesByPrefixLastFirst)
{
    const auto source = valueTreeFromXmlString(R"(<a midiIn="1" name="2" MidiThru="3" midiOut="4"/>)");
    const auto copied = [&](const char* prefix)
    {
        auto destination = valueTreeFromXmlString(R"(<b kept="0"/>)");
        copyPropertiesWithPrefix(source, destination, prefix);
        return destination.toXmlString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
    };

    // The prefix is matched with its case, so MidiThru stays behind. The matches are added from
    // the last to the first, after what the destination already had.
    EXPECT_EQ(copied("midi"), R"(<b kept="0" midiOut="4" midiIn="1"/>)");
    // An empty prefix matches every property.
    EXPECT_EQ(copied(""), R"(<b kept="0" midiOut="4" MidiThru="3" name="2" midiIn="1"/>)");
    EXPECT_FALSE(valueTreeFromXmlString("not XML").isValid());
}

TEST(Utilities, MapsBetweenRangesAndHostValues)
{
    // Halves go to the even neighbour: 63.5 becomes 64, while 2.5 below becomes 2.
    EXPECT_EQ(denormaliseValue(0.5f, 0, 127), 64);
    EXPECT_EQ(denormaliseValue(0.5f, 0, 5), 2);
    // A range without width gives 0 instead of a division by zero, even for a value outside it.
    EXPECT_EQ(normaliseValue(5, 5, 5), 0.0f);
    EXPECT_EQ(normaliseValue(9, 5, 5), 0.0f);

    // All 16384 values of a 14-bit controller must survive the way through a float and back. The
    // assertion stops at the first one that does not.
    for (int value = -8192; value <= 8191; ++value)
        ASSERT_EQ(denormaliseValue(normaliseValue(value, -8192, 8191), -8192, 8191), value);
}

TEST(MidiUtilities, ReadsHexTextLeniently)
{
    // Commas, spaces and hyphens may separate the bytes, and both letter cases are read.
    EXPECT_EQ(hex(midiMessageFromHexString("F0,7e 7F-f7")), "f0 7e 7f f7");
    // The digit after the G does not make a byte by itself.
    EXPECT_EQ(hex(midiMessageFromHexString("F0G0")), "f0");
    EXPECT_EQ(midiMessageFromHexString("zz").getRawDataSize(), 0);
}

TEST(MidiUtilities, NamesTheTypeAndNumberOfAMessage)
{
    const struct
    {
        const char *bytes, *type;
        // -1 stands for a message without a number, which here includes program changes and
        // channel pressure.
        int number;
    } cases[] = {{"b1 07 40", "CC", 7},
                 {"a0 3c 01", "Aftertouch", 60},
                 {"d0 05", "ChannelPressure", -1},
                 {"90 3c 01", "NoteOn", 60},
                 {"90 3c 00", "NoteOff", 60},
                 {"90", "NoteOff", 0},
                 {"c0 05", "ProgramChange", -1},
                 {"e0 00 40", "PitchWheel", -1},
                 {"f8", "MidiClock", -1},
                 {"fa", "MidiStart", -1},
                 {"fb", "MidiContinue", -1},
                 {"fc", "MidiStop", -1},
                 {"fe", "ActiveSense", -1},
                 {"f1 00", "SysEx", -1},
                 {"ff", "SysEx", -1},
                 {"3c", "SysEx", -1},
                 {"", "SysEx", -1}};

    for (const auto& c : cases)
    {
        // The array may be shorter than its message type asks for. A lone 90 is read as if its
        // missing bytes were 0, which makes it a note-off with number 0. A data byte without a
        // status, or nothing at all, falls under SysEx.
        const auto bytes = block(c.bytes);
        const auto* data = static_cast<const juce::uint8*>(bytes.getData());
        EXPECT_EQ(midiMessageTypeToString(getMidiMessageType(data, (int) bytes.getSize())), c.type) << c.bytes;
        EXPECT_EQ(getMidiMessageNumber(data, (int) bytes.getSize()), c.number) << c.bytes;
    }

    // Values outside the known types are named too and do not fail.
    EXPECT_EQ(midiMessageTypeToString(15), "None");
    EXPECT_EQ(midiMessageTypeToString(-1), "None");
}

TEST(MidiUtilities, StrayHighBitsOfAByteStayOutOfTheValue)
{
    // The top bit is masked off: 0x85 leaves 5. As the upper seven bits this becomes 5 * 128 =
    // 640.
    EXPECT_EQ(valueFromSplitByte(0x85, NuvraSplitKind::LSB7bitValue), 5);
    EXPECT_EQ(valueFromSplitByte(0x85, NuvraSplitKind::MSB7bitValue), 640);
    // Of 0x1f the low four bits remain, and as the upper half they move up to 0xf0.
    EXPECT_EQ(valueFromSplitByte(0x1f, NuvraSplitKind::LSB4bitValue), 0x0f);
    EXPECT_EQ(valueFromSplitByte(0x1f, NuvraSplitKind::MSB4bitValue), 0xf0);
    EXPECT_EQ(valueFromSplitByte(0x85, NuvraSplitKind::ByteValue), 0x85);
    EXPECT_EQ(valueFromSplitBigInteger(0x85, NuvraSplitKind::MSB7bitValue).toInteger(), 640);
}

TEST(MidiUtilities, AMaskMatchesDataOfItsOwnLength)
{
    // A mask byte of ff matches any data byte, here 21.
    EXPECT_TRUE(maskedMatch(block("b0 07 ff"), block("b0 07 21")));
    EXPECT_TRUE(maskedMatch({}, {}));
    EXPECT_FALSE(maskedMatch(block("b0 07 ff"), block("b1 07 21")));
    EXPECT_FALSE(maskedMatch(block("b0 07 ff"), block("b0 07")));
    // ff is a wildcard in the mask alone, not in the data.
    EXPECT_FALSE(maskedMatch(block("b0 07 21"), block("b0 07 ff")));
    // The first byte is the least significant, so 01 02 reads as 0x0201.
    EXPECT_EQ(bigIntegerFromMemoryBlock(block("01 02")).toInteger(), 0x0201);
}

TEST(MidiUtilities, ChannelizesOrSwapsBuffers)
{
    juce::MidiBuffer source, moved, swapped;
    source.addEvent(midi("90 3c 64"), 10);
    source.addEvent(midi("f8"), 20);
    source.addEvent(midi("cf 05"), 30);

    // Channel 3 is written as 2 in the low half of the status, so 90 becomes 92 and cf becomes c2.
    // The clock f8 has no channel and stays as it is. The source keeps its events, which the swap
    // below needs.
    channelizeMidiBuffer(source, moved, 3, true);
    appendMessageArrayData(moved, NuvraMidiMessage(midi("b0 07 01")));
    EXPECT_EQ(hex(moved), juce::StringArray("92 3c 64", "f8", "c2 05", "b0 07 01"));
    // The positions 10, 20 and 30 of the source are not carried over.
    EXPECT_EQ(moved.getLastEventTime(), 1);

    // Without channelizing, the contents change places with the empty buffer, which leaves the
    // source empty.
    channelizeMidiBuffer(source, swapped, 3, false);
    EXPECT_EQ(hex(swapped), juce::StringArray("90 3c 64", "f8", "cf 05"));
    EXPECT_TRUE(source.isEmpty());
}

TEST(Utilities, ARectangleIsReadFromItsTextAsTheFrameworkReadsIt)
{
    // The plain texts that a rectangle writes, and all sorts that only the framework's reading settles.
    const char* texts[] = {"0 0 32 32",       "16 24 64 48",      "-5 -7 100 200",    "-0 0 1 1", "007 8 9 10",
                           "123456789 1 2 3", "1234567890 1 2 3", "2147483647 0 1 1", "1 2 3",    "1 2 3 4 5",
                           "1  2 3 4",        " 1 2 3 4",         "1 2 3 4 ",         "1,2,3,4",  "1.5 2 3 4",
                           "1 2 3 4x",        "- 2 3 4",          "a b c d",          ""};

    // The framework's own reading is the expected value, also for malformed texts and numbers with
    // many digits. The quotes in the message make leading and trailing spaces visible.
    for (const auto* text : texts)
        EXPECT_EQ(rectangleFromText(text), juce::Rectangle<int>::fromString(text)) << "\"" << text << "\"";
}

TEST(Utilities, RepeatedTextsOfATreeShareOneCopyAndKeepTheirValues)
{
    auto tree = juce::ValueTree::fromXml("<panel a='0' b='-- None' name='Synth'>"
                                         "<modulator a='0' b='-- None' name='knob-1'><component a='0' c='0'/>"
                                         "</modulator><modulator name='knob-2' b='other'/></panel>");
    // These values would also read as 0 in text, but they are an integer and a boolean and must
    // not be turned into the shared string.
    tree.getChild(1).setProperty("number", 0, nullptr).setProperty("flag", false, nullptr);
    tree.setProperty("data", juce::MemoryBlock("0", 1), nullptr);
    // Text and binary address are taken before the sharing, to be compared afterwards.
    const auto before = tree.toXmlString();
    const auto* binary = tree["data"].getBinaryData();
    ASSERT_NE(binary, nullptr);

    shareRepeatedTexts(tree);

    EXPECT_EQ(tree.toXmlString(), before);
    // Copies of a juce::String share one reference-counted buffer, so equal addresses prove that
    // two properties hold the same copy. Equal text alone would not show it.
    const auto textOf = [](const juce::ValueTree& where, const char* name)
    { return where[name].toString().getCharPointer().getAddress(); };
    const auto component = tree.getChild(0).getChild(0);
    EXPECT_EQ(textOf(component, "a"), textOf(tree, "a"));
    // Sharing goes by the text and not by the property's name: c uses the same copy of 0 as a.
    EXPECT_EQ(textOf(component, "c"), textOf(tree, "a"));
    EXPECT_EQ(textOf(tree.getChild(0), "b"), textOf(tree, "b"));
    EXPECT_NE(textOf(tree.getChild(1), "b"), textOf(tree, "b"));
    EXPECT_TRUE(component["a"].isString());
    EXPECT_TRUE(tree.getChild(1)["number"].isInt());
    EXPECT_TRUE(tree.getChild(1)["flag"].isBool());
    EXPECT_EQ(tree["data"].getBinaryData(), binary);

    // An invalid tree is accepted and stays invalid.
    juce::ValueTree none;
    shareRepeatedTexts(none);
    EXPECT_FALSE(none.isValid());
}

TEST(Utilities, ACompactCopyIsAWholeCopyOfItsOwn)
{
    const auto original = juce::ValueTree::fromXml("<modulator name='knob' value='3'><midi type='0'/>"
                                                   "<component uiType='uiSlider'><inner a='1'/></component>"
                                                   "</modulator>");
    auto copy = compactCopy(original);

    EXPECT_TRUE(copy.isEquivalentTo(original));
    EXPECT_EQ(copy.toXmlString(), original.toXmlString()); // the same order of properties and children

    // Assigning a ValueTree only adds a reference to the same node, so these changes would show in
    // the original if any level of the copy were shared. One change is made deep in the tree and
    // one at its root.
    copy.getChild(1).getChild(0).setProperty("a", 2, nullptr);
    copy.setProperty("name", "other", nullptr);
    EXPECT_EQ(original.getChild(1).getChild(0)["a"].toString(), "1");
    EXPECT_EQ(original["name"].toString(), "knob");
    EXPECT_FALSE(compactCopy({}).isValid());
}
