#pragma once

#include "shared/Juce.h"

/** Carries raw MIDI from any number of threads to one reader, in the order it was pushed.

    The lock is only ever held to copy bytes or to swap two buffers, so the audio thread may be a writer (push) or the
    reader (drain). Unlike juce::MidiBuffer it takes events of any length.
*/
class NuvraMidiQueue
{
public:
    struct Event
    {
        const juce::uint8* data;
        int size;
        double time = 0.0; // time and tag mean whatever writer and reader agree on
        int tag = 0;
    };

    explicit NuvraMidiQueue(size_t capacityInBytes = 64 * 1024);

    /** Never allocates; false when the event does not fit. */
    bool push(const Event& event);

    /** Makes room when needed, so not for the audio thread. False only when the reader has stalled for megabytes. */
    bool pushGrowing(const Event& event);

    /** Calls the function with every waiting Event, outside the lock. Never allocates. The events' bytes stay
        valid until the next drain.
    */
    template <typename Function>
    void drain(Function&& function)
    {
        takeWaiting();

        for (size_t offset = 0; offset < reading.size();)
        {
            Event event{};
            std::memcpy(&event, reading.data() + offset, sizeof(Event));
            event.data = reading.data() + offset + sizeof(Event);
            offset += sizeof(Event) + (size_t) event.size;
            function(std::as_const(event));
        }
    }

    void clear();

private:
    void takeWaiting();

    juce::CriticalSection lock;
    std::vector<juce::uint8> writing, reading;

    JUCE_DECLARE_NON_COPYABLE(NuvraMidiQueue)
};
