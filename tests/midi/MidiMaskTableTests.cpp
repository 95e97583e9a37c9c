/*
 * Fills a mask table with hex masks, each tied to a modulator, then looks data up and compares the
 * names that come back. In a mask the byte 0xff matches anything, while the other bytes must be
 * equal. Lookups go through found(), which joins the names of the targets into one text, so a
 * single comparison covers both which mask won and the order of its modulators. The cases vary the
 * length of the data, the place of the wildcards, the number of masks and the moment at which the
 * table changes.
 */
#include "midi/NuvraMidiMaskTable.h"
#include "support/ModulatorRig.h"

namespace
{
juce::MemoryBlock bytesOf(const juce::String& hexText)
{
    juce::MemoryBlock bytes;
    bytes.loadFromHexString(hexText);
    return bytes;
}

struct MidiMaskTable : testing::Test, ModulatorRig
{
    /** The names of the modulators that the data finds, or "-". */
    juce::String found(const juce::String& hexText)
    {
        const auto data = bytesOf(hexText);
        const auto* targets = table.find(data.getData(), data.getSize());
        // Null means that no mask matched. It gets a text of its own because an empty list of
        // targets would give an empty string.
        if (targets == nullptr)
            return "-";

        juce::StringArray names;
        // The names keep the order of the target list, so a text such as "m1 also1" also checks
        // that order.
        for (auto* modulator : *targets)
            names.add(modulator->getName());
        return names.joinIntoString(" ");
    }

    // googletest builds a new fixture for each test, so masks from one test can't turn up in
    // another.
    NuvraMidiMaskTable table;
};
} // namespace

TEST_F(MidiMaskTable, EveryByteCountsOnBothSidesOfEachWordAndWildcardsMatchAnything)
{
    // Lengths around the words of eight in which data is hashed and compared; the last bytes are the ones a shorter
    // word holds.
    const char* masks[] = {
        "f0 f7",
        "f0 41 ff 12 f7",
        "f0 41 10 42 12 40 ff f7",
        "f0 41 10 42 12 40 00 ff f7",
        "f0 41 10 42 12 40 00 01 ff f7",
        "f0 41 10 42 12 40 00 01 02 03 04 05 06 07 ff f7",
        "f0 41 10 42 12 40 00 01 02 03 04 05 06 07 08 ff f7",
    };
    // The name carries the index into masks, so "m3" in the cases below means masks[3].
    for (int i = 0; i < (int) std::size(masks); ++i)
        table.add(bytesOf(masks[i]), addModulator("m" + juce::String(i)));
    // The same mask a second time: its modulator joins the first one's targets and neither
    // replaces nor hides it. Data that matches must then give "m1 also1", in the order of adding.
    table.add(bytesOf(masks[1]), addModulator("also1"));

    // The misses differ from a mask in one place: the byte beside the wildcard, a byte just before
    // or after a limit of eight, the last byte, or the length. The last case is the data of m6
    // with one byte more.
    const struct
    {
        const char* data;
        const char* expected;
    } cases[] = {
        {"f0 f7", "m0"},
        {"f0 41 00 12 f7", "m1 also1"},
        {"f0 41 7f 12 f7", "m1 also1"},
        {"f0 41 7f 13 f7", "-"},
        {"f0 41 10 42 12 40 55 f7", "m2"},
        {"f0 41 10 42 12 40 55 f6", "-"},
        {"f0 41 10 42 12 40 00 33 f7", "m3"},
        {"f0 41 10 42 12 40 01 33 f7", "-"},
        {"f0 41 10 42 12 40 00 01 33 f7", "m4"},
        {"f0 41 10 42 12 40 00 01 33 f6", "-"},
        {"f0 41 10 42 12 40 00 01 02 03 04 05 06 07 33 f7", "m5"},
        {"f0 41 10 42 12 40 00 01 02 03 04 05 06 08 33 f7", "-"},
        {"f0 41 10 42 12 40 00 01 02 03 04 05 06 07 08 33 f7", "m6"},
        {"f0 41 10 42 12 40 00 01 02 03 04 05 06 07 08 33 f6", "-"},
        {"f0 41 10 42 12 40 00 01 02 03 04 05 06 07 09 33 f7", "-"},
        {"f0 41 10 42 12 40 00 01 02 03 04 05 06 07 08 33 f7 00", "-"},
    };
    // The hex text is printed on failure, since the line number is the same for each case.
    for (const auto& each : cases)
        EXPECT_EQ(found(each.data), each.expected) << each.data;
}

TEST_F(MidiMaskTable, OfTwoMasksThatMatchTheFirstInKeyOrderWinsAndAChangeIsSeenAtTheNextFind)
{
    table.add(bytesOf("f0 ff 01 f7"), addModulator("anyFirst"));
    table.add(bytesOf("f0 02 ff f7"), addModulator("anySecond"));
    EXPECT_EQ(found("f0 02 01 f7"), "anyFirst"); // compared from the last byte: 0x01 comes before 0xff
    // 0x05 isn't the fixed 0x01 of the first mask, so only the second one matches.
    EXPECT_EQ(found("f0 02 05 f7"), "anySecond");

    // Added after lookups have already run, so the next one must take it in. Read from the last
    // byte, it ties with anyFirst on f7 and 01 and then wins with 0x02 against 0xff.
    table.add(bytesOf("f0 02 01 f7"), addModulator("exact"));
    EXPECT_EQ(found("f0 02 01 f7"), "exact");

    // Nothing that an earlier lookup found may answer once the table is empty.
    table.clear();
    EXPECT_EQ(found("f0 02 01 f7"), "-");
}

TEST_F(MidiMaskTable, EachOfManyMasksOfOneLayoutIsFoundPastTheOthersInItsSlots)
{
    // Splits the number into two bytes below 0x80, so neither can be taken for the wildcard: 300
    // gives 02 2c. The masks differ in these two bytes alone and so share one layout.
    const auto maskOf = [](int i, const char* last)
    { return juce::String::formatted("f0 41 10 %02x %02x ff %s", i / 128, i % 128, last); };

    for (int i = 0; i < 500; ++i)
        table.add(bytesOf(maskOf(i, "f7")), addModulator("m" + juce::String(i)));

    // Counts the wrong answers of 1200 lookups, so that a broken table gives one failure and not
    // hundreds.
    int misplaced = 0;
    for (int i = 0; i < 600; ++i)
    {
        // "ff" occurs in the text only as the wildcard, so the replacement leaves the fixed bytes
        // alone. Numbers from 500 on have no mask and must miss, although they look just like the
        // others.
        misplaced += found(maskOf(i, "f7").replace("ff", "3c")) != (i < 500 ? "m" + juce::String(i) : "-");
        misplaced += found(maskOf(i, "f6").replace("ff", "3c")) != "-";
    }
    EXPECT_EQ(misplaced, 0);
}

TEST_F(MidiMaskTable, AtEveryLengthEachFixedByteCountsAndOnlyDataOfTheMasksLengthMatches)
{
    // Lengths on both sides of each word's end, in one table, each with its wildcard somewhere else.
    constexpr size_t longest = 24;
    const auto maskOf = [](size_t length)
    {
        std::vector<juce::uint8> bytes(length);
        // The mask with 0x7f keeps the fixed bytes from becoming 0xff, so the wildcard set below
        // is the only one.
        for (size_t i = 0; i < length; ++i)
            bytes[i] = (juce::uint8)((length * 7 + i * 3) & 0x7f);
        // Lies about two thirds into the mask. For length 4 it is 20 / 3 % 4 = 2, which gives 1c
        // 1f ff 25; for length 1 the whole mask is the wildcard.
        bytes[length * 5 / 3 % length] = 0xff;
        return bytes;
    };
    const auto hexOf = [](const std::vector<juce::uint8>& bytes)
    { return juce::String::toHexString(bytes.data(), (int) bytes.size()); };

    for (size_t length = 1; length <= longest; ++length)
    {
        const auto mask = maskOf(length);
        table.add(juce::MemoryBlock(mask.data(), mask.size()), addModulator("m" + juce::String((int) length)));
    }

    juce::StringArray wrong;
    for (size_t length = 1; length <= longest + 2; ++length)
    {
        const bool hasMask = length <= longest;
        auto data = maskOf(std::min(length, longest));
        // Changes nothing up to the longest mask. Lengths 25 and 26 begin like that mask and end
        // in 0x11, so they must miss because of their length.
        data.resize(length, 0x11);
        for (auto& byte : data)
            if (byte == 0xff)
                byte = 0x3c;

        if (found(hexOf(data)) != (hasMask ? "m" + juce::String((int) length) : "-"))
            wrong.add(hexOf(data));

        // Each byte is changed by itself, in its lowest bit, so a lookup that skips one byte or
        // compares it loosely shows up here.
        for (size_t i = 0; hasMask && i < length; ++i)
        {
            auto changed = data;
            changed[i] ^= 0x01;
            // Taken from a new copy of the mask, because the 0xff in data was replaced above.
            const bool atWildcard = maskOf(length)[i] == 0xff;
            if (found(hexOf(changed)) != (atWildcard ? "m" + juce::String((int) length) : "-"))
                wrong.add(hexOf(changed));
        }
    }
    EXPECT_EQ(wrong, juce::StringArray());
}

TEST_F(MidiMaskTable, OfMasksWithWildcardsAtDifferentPlacesTheFirstInKeyOrderWinsWhereverItsLayoutLies)
{
    // Four layouts of one length, two of another whose wildcards lie in different words, and a longer mask that
    // shares their start.
    const char* masks[] = {
        "f0 41 10 42 12 ff f7",
        "f0 41 10 42 ff 00 f7",
        "f0 41 ff 42 12 00 f7",
        "f0 41 10 ff 12 00 f7",
        "f0 41 10 42 12 40 00 00 00 ff 01 f7",
        "f0 41 10 42 12 40 ff 00 00 00 01 f7",
        "f0 41 10 42 12 40 ff 00 00 00 01 00 f7",
    };
    // The letters give the expected key order within a length. The masks are added in another
    // order, so a table that goes by the order of adding would fail.
    const char* names[] = {"d", "c", "a", "b", "f", "e", "g"};
    for (size_t i = 0; i < std::size(masks); ++i)
        table.add(bytesOf(masks[i]), addModulator(names[i]));

    // For each length, data that several masks match comes first, then data that leaves one of
    // them, then data that breaks two wildcards' places at once. The final case is the data of e
    // without its last byte.
    const struct
    {
        const char* data;
        const char* expected;
    } cases[] = {
        {"f0 41 10 42 12 00 f7", "a"}, // all four match; from the last byte on, each wildcard comes after a fixed byte
        {"f0 41 11 42 12 00 f7", "a"},
        {"f0 41 10 43 12 00 f7", "b"},
        {"f0 41 10 42 13 00 f7", "c"},
        {"f0 41 10 42 12 01 f7", "d"},
        {"f0 41 11 43 12 00 f7", "-"},
        {"f0 41 10 42 12 40 00 00 00 00 01 f7", "e"},
        {"f0 41 10 42 12 40 05 00 00 00 01 f7", "e"},
        {"f0 41 10 42 12 40 00 00 00 05 01 f7", "f"},
        {"f0 41 10 42 12 40 05 00 00 05 01 f7", "-"},
        {"f0 41 10 42 12 40 05 00 00 00 01 00 f7", "g"},
        {"f0 41 10 42 12 40 05 00 00 00 01 01 f7", "-"},
        {"f0 41 10 42 12 40 05 00 00 00 01", "-"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(found(each.data), each.expected) << each.data;
}
