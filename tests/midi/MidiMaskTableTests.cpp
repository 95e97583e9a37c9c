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
        if (targets == nullptr)
            return "-";

        juce::StringArray names;
        for (auto* modulator : *targets)
            names.add(modulator->getName());
        return names.joinIntoString(" ");
    }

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
    for (int i = 0; i < (int) std::size(masks); ++i)
        table.add(bytesOf(masks[i]), addModulator("m" + juce::String(i)));
    table.add(bytesOf(masks[1]), addModulator("also1"));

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
    for (const auto& each : cases)
        EXPECT_EQ(found(each.data), each.expected) << each.data;
}

TEST_F(MidiMaskTable, OfTwoMasksThatMatchTheFirstInKeyOrderWinsAndAChangeIsSeenAtTheNextFind)
{
    table.add(bytesOf("f0 ff 01 f7"), addModulator("anyFirst"));
    table.add(bytesOf("f0 02 ff f7"), addModulator("anySecond"));
    EXPECT_EQ(found("f0 02 01 f7"), "anyFirst"); // compared from the last byte: 0x01 comes before 0xff
    EXPECT_EQ(found("f0 02 05 f7"), "anySecond");

    table.add(bytesOf("f0 02 01 f7"), addModulator("exact"));
    EXPECT_EQ(found("f0 02 01 f7"), "exact");

    table.clear();
    EXPECT_EQ(found("f0 02 01 f7"), "-");
}

TEST_F(MidiMaskTable, EachOfManyMasksOfOneLayoutIsFoundPastTheOthersInItsSlots)
{
    const auto maskOf = [](int i, const char* last)
    { return juce::String::formatted("f0 41 10 %02x %02x ff %s", i / 128, i % 128, last); };

    for (int i = 0; i < 500; ++i)
        table.add(bytesOf(maskOf(i, "f7")), addModulator("m" + juce::String(i)));

    int misplaced = 0;
    for (int i = 0; i < 600; ++i)
    {
        misplaced += found(maskOf(i, "f7").replace("ff", "3c")) != (i < 500 ? "m" + juce::String(i) : "-");
        misplaced += found(maskOf(i, "f6").replace("ff", "3c")) != "-";
    }
    EXPECT_EQ(misplaced, 0);
}
