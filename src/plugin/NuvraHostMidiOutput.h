#pragma once

#include "shared/NuvraMidiQueue.h"

/** Collects MIDI for the host between audio callbacks.

    juce::MidiMessageCollector allocates on the audio thread and drops what it takes for stale, so this stands in its
    place. A message is stamped as it arrives and keeps its distance from the previous callback in the next block.
*/
class NuvraHostMidiOutput
{
public:
    void prepare(double newSampleRate);

    void add(const juce::uint8* data, int size);

    /** Never allocates, at the price of dropping what does not fit. */
    void addFromAudioThread(const juce::uint8* data, int size);

    /** A backlog, as after the host has suspended the plug-in, is spread over as many blocks as it needs. */
    void moveInto(juce::MidiBuffer& destination, int numSamples);

    static constexpr size_t reservedBytes = 128 * 1024;

private:
    NuvraMidiQueue queue{reservedBytes};
    double sampleRate = 44100.0;
    double lastBlockMs = juce::Time::getMillisecondCounterHiRes();
};
