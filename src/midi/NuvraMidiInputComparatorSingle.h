#pragma once

#include "midi/NuvraMidiMaskTable.h"
#include "midi/NuvraMidiMessageType.h"
#include "midi/NuvraMidiTypes.h"

/** The comparator's tables for modulators of one message: by type, number and channel, or by mask for SysEx. */
class NuvraMidiInputComparatorSingle
{
public:
    explicit NuvraMidiInputComparatorSingle(NuvraMIDIDeviceType deviceType) : type(deviceType) {}

    /** The caller holds the lock of the modulator's message, whose type is at most PitchWheel. */
    void addModulator(NuvraModulator& modulator);
    void clear();

    /** Appends the modulators that the message is meant for. */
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

    juce::String dumpNumberTable(NuvraMidiMessageType messageType) const;
    juce::String dumpSysExTable() const;

    const NuvraMIDIDeviceType type;
    std::array<NumberTable, PitchWheel + 1> numberTables;
    NuvraMidiMaskTable sysExTable;
};
