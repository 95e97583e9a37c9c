#pragma once

#include "midi/NuvraMidiMaskTable.h"
#include "midi/NuvraMidiMessageType.h"
#include "midi/NuvraMidiTypes.h"

/** The comparator's tables for modulators of one message: by type, number and channel, or by mask for SysEx.

    Matching reads a packed copy of the number tables: one slot for each type, channel and number that holds where
    its modulators start in one flat list. So a message costs one indexed read, and its modulators lie side by side.
*/
class NuvraMidiInputComparatorSingle
{
public:
    /** Modulators side by side, valid until the tables next change. */
    struct Range
    {
        NuvraModulator* const* first = nullptr;
        NuvraModulator* const* last = nullptr;

        NuvraModulator* const* begin() const { return first; }
        NuvraModulator* const* end() const { return last; }
        bool empty() const { return first == last; }
    };

    explicit NuvraMidiInputComparatorSingle(NuvraMIDIDeviceType deviceType) : type(deviceType) {}

    /** The caller holds the lock of the modulator's message, whose type is at most PitchWheel. */
    void addModulator(NuvraModulator& modulator);
    void clear();

    /** The modulators that the message is meant for, in the order in which they were added. */
    Range match(const juce::uint8* data, int size);

    /** Appends them. */
    void match(const juce::uint8* data, int size, NuvraMidiMaskTable::Targets& targets);

    juce::String dumpSingleTable() const;

private:
    struct Target
    {
        NuvraModulator* modulator;
        int channel;
    };

    /** Indexed by the number plus 1, since messages without a number have -1. */
    using NumberTable = std::vector<std::vector<Target>>;

    void pack();

    juce::String dumpNumberTable(NuvraMidiMessageType messageType) const;
    juce::String dumpSysExTable() const;

    const NuvraMIDIDeviceType type;
    std::array<NumberTable, PitchWheel + 1> numberTables;
    NuvraMidiMaskTable sysExTable;

    // The packed copy: a row of channels times numbers for each type that has modulators.
    bool packed = false;
    std::array<int, PitchWheel + 1> rowOfType{};
    std::vector<juce::uint32> slotStarts; // one more than there are slots
    std::vector<NuvraModulator*> packedTargets;
};
