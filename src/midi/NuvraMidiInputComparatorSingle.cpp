/*
 * Finds the modulators for one MIDI message by computing a slot from its type, channel and number,
 * or through the mask table for SysEx. Modulators are first collected in growing tables by type
 * and number; the first numbered match after a change packs them into one flat list with an array
 * of starts. Adding and clearing only lower the packed flag, so many changes cost one packing. The
 * dumps read the growing tables and need no packing.
 */
#include "midi/NuvraMidiInputComparatorSingle.h"

#include "midi/NuvraMidiTableDump.h"
#include "midi/NuvraModulator.h"
#include "shared/MidiUtilities.h"
#include "shared/ModulatorMidi.h"

namespace
{
constexpr int numChannels = 16;

/** Numbers run from -1 (none) to 255, as a byte of any data may hold. */
constexpr int numNumbers = 257;

constexpr size_t slotsPerRow = numChannels * numNumbers;

/** Whether the value that the message's bytes hold after a merge is that of the incoming bytes. */
bool takesBytesWhole(const NuvraMidiMessage& message)
{
    if (message.getNumElements() != 1)
        return false;

    const auto& element = message.getElements().front();
    return element.valueSplit == NuvraSplitKind::ByteValue &&
           element.valueOverride == NuvraMidiMessageEx::followParent &&
           element.message.getRawDataSize() == midiMessageOfType(message.getType(), 1, 0, 0).getRawDataSize();
}

// Channels count from 1 and numbers from -1: channel 1 without a number is slot 0, channel 2 with
// number 7 is 257 + 8 = 265, and channel 16 with number 255 is 4111, the last of the row. Values
// outside these ranges would land in a foreign slot.
size_t slotIn(int channel, int number)
{
    return (size_t) (channel - 1) * numNumbers + (size_t) (number + 1);
}

void dumpEntry(juce::OutputStream& text, const juce::String& index, const NuvraMidiMaskTable::Targets& targets)
{
    text << "\n\tindex=" << index << " targets=" << (int) targets.size();
    for (const auto* modulator : targets)
        text << "\n\t\ttarget=" << modulator->getName();
}
} // namespace

void NuvraMidiInputComparatorSingle::addModulator(NuvraModulator& modulator)
{
    const auto& message = *modulator.getMidiMessagePtr(type);

    if (message.getType() == SysEx)
    {
        sysExTable.add(message.getInputMask(), modulator);
        return;
    }

    auto& table = numberTables[message.getType()];
    const auto index = (size_t) (getModulatorMidiMessageNumber(&modulator, type) + 1);
    // The maximum keeps a lower number from cutting off higher ones: number 64 makes 66 entries,
    // and adding number 7 afterwards leaves them.
    table.resize(std::max(table.size(), index + 1));
    auto* directCell = takesBytesWhole(message) ? &modulator.getProcessor().getValueCell() : nullptr;
    table[index].push_back({{&modulator, directCell}, message.getChannel()});
    packed = false;
}

void NuvraMidiInputComparatorSingle::clear()
{
    numberTables = {};
    sysExTable.clear();
    packed = false;
}

// A counting sort in two passes. If three slots have 2, 0 and 1 modulators, counts goes from 0 2 0
// 1 to the sums 0 2 2 3: the first slot takes places 0 and 1, the second is empty, and the third
// takes place 2.
void NuvraMidiInputComparatorSingle::pack()
{
    packed = true;
    // A type without modulators keeps -1 and costs no row of 4112 slots; slotOf turns the -1 into
    // noSlot.
    rowOfType.fill(-1);
    int numRows = 0;
    for (size_t t = 0; t < numberTables.size(); ++t)
        if (!numberTables[t].empty())
            rowOfType[t] = numRows++;

    // Counted first, then placed: each slot's modulators keep their order of addition.
    std::vector<juce::uint32> counts((size_t) numRows * slotsPerRow + 1);
    // Both passes go through this one loop because they must visit the same targets: one that was
    // placed but not counted would overrun its slot.
    const auto forEachTarget = [this](auto&& visit)
    {
        for (size_t t = 0; t < numberTables.size(); ++t)
            for (size_t index = 0; index < numberTables[t].size(); ++index)
                for (const auto& target : numberTables[t][index])
                    if (target.channel >= 1 && target.channel <= numChannels) // no message carries another one
                        visit((size_t) rowOfType[t] * slotsPerRow + slotIn(target.channel, (int) index - 1),
                              target.match);
    };

    forEachTarget([&](size_t slot, const Match&) { ++counts[slot + 1]; });
    for (size_t slot = 1; slot < counts.size(); ++slot)
        counts[slot] += counts[slot - 1];

    // Copied before the placing, which moves counts[slot] on with each modulator, while matching
    // needs the unmoved starts.
    slotStarts = counts;
    packedTargets.assign(counts.back(), {});
    forEachTarget([&](size_t slot, const Match& match) { packedTargets[counts[slot]++] = match; });
}

NuvraMidiInputComparatorSingle::Range NuvraMidiInputComparatorSingle::matchNumbered(NuvraMidiMessageType messageType,
                                                                                    const juce::uint8* data, int size)
{
    // Packing here replaces packedTargets, so ranges given out before it are no longer valid.
    if (!packed)
        pack();

    const size_t slot = slotOf(messageType, data, size);
    if (slot == noSlot)
        return {};

    const auto* matches = packedTargets.data();
    // The next slot's start is this slot's end, which is why slotStarts has one element more than
    // there are slots. Equal starts give an empty range.
    return {matches + slotStarts[slot], matches + slotStarts[slot + 1]};
}

void NuvraMidiInputComparatorSingle::prefetchNumbered(NuvraMidiMessageType messageType, const juce::uint8* data,
                                                      int size) const
{
    // After a change the packed arrays still describe the former modulators, so nothing is read
    // from them until matchNumbered has packed again.
    if (!packed)
        return;

    if (const size_t slot = slotOf(messageType, data, size); slot != noSlot)
        __builtin_prefetch(packedTargets.data() + slotStarts[slot]);
}

size_t NuvraMidiInputComparatorSingle::slotOf(NuvraMidiMessageType messageType, const juce::uint8* data, int size) const
{
    // The type is tested first, since rowOfType ends at PitchWheel.
    if (messageType > PitchWheel || rowOfType[messageType] < 0)
        return noSlot;

    // In the other types byte 1 belongs to the value, so program changes 5 and 6 on one channel
    // share the slot of number -1.
    const bool numbered =
        messageType == CC || messageType == Aftertouch || messageType == NoteOn || messageType == NoteOff;
    const int number = numbered ? midiByteAt(data, size, 1) : -1;
    return (size_t) rowOfType[messageType] * slotsPerRow + slotIn((data[0] & 0x0f) + 1, number);
}

void NuvraMidiInputComparatorSingle::match(const juce::uint8* data, int size, NuvraMidiMaskTable::Targets& targets)
{
    const auto messageType = getMidiMessageType(data, size);

    if (messageType == SysEx)
    {
        sysExTable.find(data, (size_t) size, targets);
        return;
    }

    for (const auto& found : matchNumbered(messageType, data, size))
        targets.push_back(found.modulator);
}

// Also lists modulators whose channel lies outside 1 to 16, which pack leaves out.
juce::String NuvraMidiInputComparatorSingle::dumpSingleTable() const
{
    juce::String text;
    for (const auto messageType : {CC, Aftertouch, ChannelPressure, NoteOn, NoteOff, ProgramChange, PitchWheel})
        text << dumpNumberTable(messageType);
    return text + dumpSysExTable();
}

juce::String NuvraMidiInputComparatorSingle::dumpNumberTable(NuvraMidiMessageType messageType) const
{
    const auto& table = numberTables[messageType];
    juce::MemoryOutputStream text;
    size_t numEntries = 0;

    for (size_t index = 0; index < table.size(); ++index)
    {
        if (table[index].empty())
            continue;

        NuvraMidiMaskTable::Targets modulators;
        for (const auto& target : table[index])
            modulators.push_back(target.match.modulator);

        // The index is turned back into the number, -1 for none. One entry joins the modulators of
        // different channels.
        dumpEntry(text, juce::String((int) index - 1), modulators);
        ++numEntries;
    }
    return frameTableDump("type: " + midiMessageTypeToString(messageType) + ",", numEntries, text.toUTF8());
}

juce::String NuvraMidiInputComparatorSingle::dumpSysExTable() const
{
    const auto entries = sysExTable.getSortedEntries();
    juce::MemoryOutputStream text;

    for (const auto* entry : entries)
        dumpEntry(text, NuvraMidiMaskTable::maskText(*entry), entry->second);
    return frameTableDump("SysEx", entries.size(), text.toUTF8());
}
