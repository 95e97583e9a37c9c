#pragma once

#include "shared/Juce.h"
#include "shared/NuvraMappedMemory.h"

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

    /** Pushes a block's events, all stamped with the time, under one lock. Those at negative positions are left out.
        Never allocates; returns how many did not fit.
    */
    int pushBlock(const juce::MidiBuffer& buffer, double time);

    /** The same, but with the buffer's storage as it is (positions, sizes and bytes) in one event of this tag, which
        takes a third of the room and of the audio thread's time, when it fits whole. Never allocates; returns how
        many events did not fit.
    */
    int pushStorage(const juce::MidiBuffer& buffer, double time, int tag);

    /** Makes room when needed, so not for the audio thread. False only when the reader has stalled for megabytes. */
    bool pushGrowing(const Event& event);

    /** Gives writers room for this many bytes at once, and the reader from its next drain on, so that push finds it
        from then on. For a queue that needs its room only once some writer comes: not for the audio thread.
    */
    void reserve(size_t capacityInBytes);

    /** Calls the function with every waiting Event, outside the lock. Never allocates. The events' bytes stay
        valid until the next drain.
    */
    template <typename Function>
    void drain(Function&& function)
    {
        drainWhile(
            [&](const Event& event)
            {
                function(event);
                return true;
            });
    }

    /** The same until the function refuses an event by returning false; the next drain goes on with that one. */
    template <typename Function>
    void drainWhile(Function&& function)
    {
        if (readOffset == reading.size())
            takeWaiting();

        while (readOffset < reading.size())
        {
            Event event{};
            std::memcpy(&event, reading.data() + readOffset, sizeof(Event));
            event.data = reading.data() + readOffset + sizeof(Event);
            if (!function(std::as_const(event)))
                return;

            readOffset += sizeof(Event) + (size_t) event.size;
        }
    }

    /** For the reader: true when a drain would find an event. */
    bool hasWaiting();

    void clear();

private:
    // A host queue's room is large: mapped, it leaves the heap alone when the panel opens and closes.
    using Bytes = std::vector<juce::uint8, NuvraMappedAllocator<juce::uint8>>;

    void takeWaiting();
    bool append(const Event& event);

    juce::CriticalSection lock;
    Bytes writing, reading;
    size_t readOffset = 0;
    std::atomic<size_t> reserved; // what the reader's buffer takes on at a drain, for it goes to the writers next

    JUCE_DECLARE_NON_COPYABLE(NuvraMidiQueue)
};
