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

/** The destination becomes both buffers in one, as if the second's events had been added after the first's: in one
    pass, where inserting them one by one would move the first's later events for each. Allocates only where the
    destination's storage is too small.
*/
void mergeMidiBuffers(const juce::MidiBuffer& first, const juce::MidiBuffer& second, juce::MidiBuffer& destination);
