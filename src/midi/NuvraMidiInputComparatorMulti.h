#pragma once

#include "midi/NuvraMidiMaskTable.h"
#include "midi/NuvraMidiMessage.h"
#include "midi/NuvraMidiTypes.h"

#include <bitset>

/** The comparator's table for multi-message modulators, and the parts of such a message that have arrived so far. */
class NuvraMidiInputComparatorMulti
{
public:
    explicit NuvraMidiInputComparatorMulti(NuvraMIDIDeviceType deviceType) : type(deviceType) {}

    /** The caller holds the lock of the modulator's message. */
    void addModulator(NuvraModulator& modulator);

    /** Keeps the parts that have arrived: a change to some other modulator must not cost a message. */
    void clear();

    /** When the message is the last part of a multi-message, appends that one's modulators to the empty list and puts
        all its parts into wholeMessage.

        Parts are dropped after 200 ms of silence. The gap is taken from the times of arrival (in seconds) rather than
        from a timer, so it does not depend on how busy any thread is.
    */
    void match(const juce::uint8* data, int size, double time, NuvraMidiMaskTable::Targets& targets,
               NuvraMidiMessage& wholeMessage);

    juce::String dumpTable() const;

    /** Without modulators or parts, a match changes nothing. */
    bool isIdle() const { return longestLength == 0 && partBytes.empty(); }

private:
    void copyPartsTo(NuvraMidiMessage& message) const;
    void dropParts();

    const NuvraMIDIDeviceType type;
    NuvraMidiMaskTable table;
    std::bitset<numMidiMessageTypes> typesPresent;
    size_t longestLength = 0;

    std::vector<juce::uint8> partBytes;
    std::vector<int> partSizes;
    double lastArrival = 0.0;
};
