#pragma once

#include "shared/Juce.h"

/** A MidiBuffer stores each event as its position (int32), its size (uint16) and its bytes. */
constexpr int midiBufferHeaderSize = sizeof(juce::int32) + sizeof(juce::uint16);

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

/** Bytes of a MidiBuffer's storage: whole events, in rising order of time. */
struct NuvraMidiRun
{
    const juce::uint8* begin;
    const juce::uint8* end;
};

/** The destination becomes the runs in one, as if each run's events had been added after those of the runs before
    it: in one pass that copies every event once, where adding them one by one would move the later events for each.
    The destination's storage must not hold a run. Allocates only where that storage is too small.
*/
void mergeMidiRuns(const NuvraMidiRun* runs, int numRuns, juce::MidiBuffer& destination);

/** The same for two whole buffers. */
void mergeMidiBuffers(const juce::MidiBuffer& first, const juce::MidiBuffer& second, juce::MidiBuffer& destination);
