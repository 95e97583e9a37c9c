#pragma once

#include "midi/NuvraMidiMaskTable.h"
#include "midi/NuvraMidiMessageType.h"
#include "midi/NuvraMidiTypes.h"
#include "midi/NuvraModulatorValue.h"

/** The comparator's tables for modulators of one message: by type, number and channel, or by mask for SysEx.

    Matching reads a packed copy of the number tables: one slot for each type, channel and number that holds where
    its modulators start in one flat list. So a message costs one indexed read, and its modulators lie side by side.
*/
class NuvraMidiInputComparatorSingle
{
public:
    struct Match
    {
        NuvraModulator* modulator;

        /** The modulator's value cell, when its message is one element that takes the incoming bytes whole and its
            value is theirs as they are; else null. Kept here so that a match reaches the cell without the modulator.
        */
        NuvraValueCell* directCell;
    };

    /** Matches side by side, valid until the tables next change. */
    struct Range
    {
        const Match* first = nullptr;
        const Match* last = nullptr;

        const Match* begin() const { return first; }
        const Match* end() const { return last; }
        bool empty() const { return first == last; }
    };

    explicit NuvraMidiInputComparatorSingle(NuvraMIDIDeviceType deviceType) : type(deviceType) {}

    /** The caller holds the lock of the modulator's message, whose type is at most PitchWheel. */
    void addModulator(NuvraModulator& modulator);
    void clear();

    /** The modulators that a message of a type other than SysEx is meant for, in the order of their addition. */
    Range matchNumbered(NuvraMidiMessageType messageType, const juce::uint8* data, int size);

    /** Asks for the memory of what matchNumbered will give for the message, well before it is matched. */
    void prefetchNumbered(NuvraMidiMessageType messageType, const juce::uint8* data, int size) const;

    /** Those of a SysEx message, or null. */
    const NuvraMidiMaskTable::Targets* matchSysEx(const juce::uint8* data, int size)
    {
        return sysExTable.find(data, (size_t) size);
    }

    /** Appends the modulators that the message is meant for. */
    void match(const juce::uint8* data, int size, NuvraMidiMaskTable::Targets& targets);

    juce::String dumpSingleTable() const;

private:
    struct Target
    {
        Match match;
        int channel;
    };

    /** Indexed by the number plus 1, since messages without a number have -1. */
    using NumberTable = std::vector<std::vector<Target>>;

    void pack();

    static constexpr size_t noSlot = ~(size_t) 0;
    /** The packed slot of a message of a type other than SysEx, or noSlot. */
    size_t slotOf(NuvraMidiMessageType messageType, const juce::uint8* data, int size) const;

    juce::String dumpNumberTable(NuvraMidiMessageType messageType) const;
    juce::String dumpSysExTable() const;

    const NuvraMIDIDeviceType type;
    std::array<NumberTable, PitchWheel + 1> numberTables;
    NuvraMidiMaskTable sysExTable;

    // The packed copy: a row of channels times numbers for each type that has modulators.
    bool packed = false;
    std::array<int, PitchWheel + 1> rowOfType{};
    std::vector<juce::uint32> slotStarts; // one more than there are slots
    std::vector<Match> packedTargets;
};
