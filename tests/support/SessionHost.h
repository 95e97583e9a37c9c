#pragma once

#include "shared/Juce.h"

#include <atomic>
#include <thread>

class NuvraProcessor;

/** A host's session in one process, as a DAW holds it: instances of the plug-in, each restored from the host's
    saved state and shown in a window of its own on the desktop. The message thread runs all of it but the audio
    side, which a thread of its own plays as a host's audio thread does.
*/
class SessionHost
{
public:
    struct Instance
    {
        std::unique_ptr<NuvraProcessor> processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };

    /** What a host saved of an instance with one panel, named as given, of this many sliders on a grid of 40 pixel
        cells in run mode: slider i on host parameter i and controller i modulo 128 on channel 1. When asked, the
        panel takes MIDI from the host, matches it against its modulators and sends MIDI to the host. */
    static juce::MemoryBlock makeState(const juce::String& panelName, int numControls, bool matchHostMidi = false);

    SessionHost(double sampleRate = 48000.0, int blockSize = 256);
    /** Stops the audio thread and closes every instance, the newest first. */
    ~SessionHost();

    /** Creates an instance, prepares it to play, restores the state and, when asked, opens its editor on the
        desktop; the seconds that took. Nothing posted meanwhile is delivered. */
    double addInstance(const juce::MemoryBlock& state, bool withEditor = true);

    /** Opens the editor of an instance restored without one, on the desktop as addInstance does. */
    void openEditor(int index);

    /** Closes the newest instance, its editor first as hosts do; the seconds that took. */
    double closeInstance();

    int getNumInstances() const { return (int) instances.size(); }
    Instance& getInstance(int index) { return *instances[(size_t) index]; }

    /** One block of every instance, from any one thread at a time: the host first sets the automated parameters
        (the first ones, to values that move with every block), then hands over the controllers as incoming MIDI on
        channel 1 (controllers 0, 1, ... with values that move too). */
    void playBlock(int automatedParameters, int incomingControllers);

    /** Plays blocks on a thread of its own, one each block period, until stopPlaying. */
    void startPlaying(int automatedParameters, int incomingControllers);
    void stopPlaying();

    struct AudioStats
    {
        juce::int64 blocks = 0, lateBlocks = 0;
        double longestBlockSeconds = 0.0;
    };
    /** Of the blocks played since startPlaying; a block is late when the round of all instances took longer than
        its period. Call after stopPlaying. */
    AudioStats getAudioStats() const { return stats; }

private:
    void playLoop(int automatedParameters, int incomingControllers);

    const double sampleRate;
    const int blockSize;
    std::vector<std::unique_ptr<Instance>> instances;

    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
    int blockNumber = 0;

    std::thread audioThread;
    std::atomic<bool> playing{false};
    AudioStats stats;
};

/** Watches the message thread from inside it as a host's own timer would: how late a 10 ms timer gets and how much
    of the time the thread is busy. Create, run the message loop, read. Message thread only.
*/
class MessageThreadWatch : private juce::Timer
{
public:
    MessageThreadWatch();
    ~MessageThreadWatch() override;

    /** The longest time without a tick of the timer, in seconds. */
    double getLongestGapSeconds() const;

    /** The message thread's processor time over the time gone by. */
    double getBusyShare() const;

private:
    void timerCallback() override;

    double started, lastTick, longestGap = 0.0;
    double cpuAtStart;
};

/** Runs the message loop until a message posted now is delivered (so all posted before it are too); the seconds
    that took. */
double drainMessageQueue();

/** The process's proportional set size, in bytes, after handing freed heap back to the system. */
double proportionalSetSize();
