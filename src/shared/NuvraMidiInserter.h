#pragma once

#include "shared/Juce.h"

/** Adds events to a MidiBuffer in rising order of time, each after those already there at its time.

    MidiBuffer::addEvent searches from the start for every event, which takes the audio thread milliseconds for a few
    thousand. This goes on from the previous event instead.
*/
class NuvraMidiInserter
{
public:
    explicit NuvraMidiInserter(juce::MidiBuffer& destination) : bytes(destination.data) {}

    /** Leaves out an event that is too long for a MidiBuffer. */
    void add(const juce::uint8* data, int size, int samplePosition);

private:
    juce::Array<juce::uint8>& bytes;
    int offset = 0;
};
