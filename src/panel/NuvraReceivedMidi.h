#pragma once

#include "shared/NuvraMidiQueue.h"

/** Received MIDI on its way from the input threads to the message thread.

    Writers copy a whole batch under one lock into storage that is kept from one batch to the next, so a steady stream
    allocates nothing. The reader takes everything waiting with a swap and hands it on outside the lock.
*/
class NuvraReceivedMidi
{
public:
    NuvraReceivedMidi();

    /** Any thread but the audio thread: the storage may have to grow. */
    void add(const NuvraMidiQueue::Event* events, size_t numEvents);
    void add(const juce::MidiBuffer& buffer);

    /** Message thread. Calls the function with each message, oldest first. A function that runs a message loop may
        come back here: the inner call first hands on what the outer one had taken, so the order holds however deep
        that goes. Each call takes what waits once, when nothing taken is left; what arrives later has posted an
        update of its own.
    */
    template <typename Function>
    void deliver(Function&& function)
    {
        deliver(function, [] { return false; });
    }

    /** The same, but stops when told to between two messages, having handed on one at least; false when it stopped
        with messages left. The next call goes on from there.
    */
    template <typename Function, typename ShouldStop>
    bool deliver(Function&& function, ShouldStop&& shouldStop)
    {
        for (bool tookWaiting = false;;)
        {
            if (next == taken.size())
            {
                if (std::exchange(tookWaiting, true))
                    return true;
                takeWaiting();
                continue;
            }

            // A copy: a nested call may take the next batch into this storage.
            const auto& entry = taken[next++];
            const juce::MidiMessage message(takenBytes.data() + entry.offset, entry.size, entry.time);
            function(message);

            if (shouldStop())
                return next == taken.size() && !hasWaiting();
        }
    }

    /** Message thread: drops what waits and what was taken but not handed on. */
    void discard();

private:
    struct Entry
    {
        size_t offset;
        int size;
        double time;
    };

    /** Leaves what a resize adds as it is: a batch's room is written over at once, so zeroing it first is waste. */
    template <typename T>
    struct Uninitialised : std::allocator<T>
    {
        template <typename U>
        struct rebind
        {
            using other = Uninitialised<U>;
        };

        Uninitialised() = default;
        template <typename U>
        Uninitialised(const Uninitialised<U>&) noexcept
        {
        }

        template <typename U>
        void construct(U* place) noexcept
        {
            ::new (static_cast<void*>(place)) U;
        }
        template <typename U, typename... Args>
        void construct(U* place, Args&&... args)
        {
            ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
        }
    };

    template <typename T>
    using Storage = std::vector<T, Uninitialised<T>>;

    void takeWaiting();
    bool hasWaiting() const;

    juce::CriticalSection lock;
    Storage<juce::uint8> bytes, takenBytes;
    Storage<Entry> entries, taken;
    size_t next = 0;

    JUCE_DECLARE_NON_COPYABLE(NuvraReceivedMidi)
};
