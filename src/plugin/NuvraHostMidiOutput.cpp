#include "plugin/NuvraHostMidiOutput.h"

#include "shared/NuvraMidiInserter.h"

namespace
{
/** JUCE's wrapper drops a block's events beyond the 2048th; the other half is left to MIDI that passes through. */
constexpr int maxEventsPerBlock = 1024;

/** With one more event of the largest size that a MidiBuffer takes, this still fits the reserved storage. */
constexpr int maxBytesPerBlock = NuvraHostMidiOutput::reservedBytes / 4;
} // namespace

void NuvraHostMidiOutput::prepare(double newSampleRate)
{
    // What was queued while the host was not playing stays: a panel sends its program while it loads.
    sampleRate = newSampleRate;
    lastBlockMs = juce::Time::getMillisecondCounterHiRes();
}

void NuvraHostMidiOutput::add(const juce::uint8* data, int size)
{
    queue.pushGrowing({data, size, juce::Time::getMillisecondCounterHiRes()});
}

void NuvraHostMidiOutput::addFromAudioThread(const juce::uint8* data, int size)
{
    queue.push({data, size, juce::Time::getMillisecondCounterHiRes()});
}

void NuvraHostMidiOutput::moveInto(juce::MidiBuffer& destination, int numSamples)
{
    const double previousBlockMs = std::exchange(lastBlockMs, juce::Time::getMillisecondCounterHiRes());
    const double blockMs = 1000.0 * numSamples / sampleRate;

    // After a gap longer than a block, the whole gap is squeezed into this one.
    const double samplesPerMs = numSamples / juce::jmax(blockMs, lastBlockMs - previousBlockMs);

    NuvraMidiInserter inserter(destination);
    double position = 0.0;
    int numEvents = 0, numBytes = 0;

    queue.drainWhile(
        [&](const NuvraMidiQueue::Event& event)
        {
            if (numEvents == maxEventsPerBlock || numBytes > maxBytesPerBlock)
                return false;

            // Never before the previous event: two threads may stamp in one order and queue in the other.
            position = juce::jlimit(position, numSamples - 1.0, (event.time - previousBlockMs) * samplesPerMs);
            inserter.add(event.data, event.size, (int) position);
            ++numEvents;
            numBytes += event.size;
            return true;
        });
}
