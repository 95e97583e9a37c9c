#pragma once

#include "shared/Juce.h"

#include <condition_variable>
#include <mutex>
#include <thread>

/** The lock around every entry into a panel's Lua state: recursive, and the outermost lock.

    Scripts may run Lua on threads of their own, and a Lua state admits one thread at a time. So the lock is held
    by whichever thread runs Lua, and handed over at two kinds of places:
    - a bound call that waits (for a thread, an event, a critical section, a progress window, a time) releases it
      fully while it waits and takes it back before it returns, with its former depth; one whose frames are on the
      state's shared stack takes it back in turn (ScopedLuaWait decides which: see shared/Threading.h);
    - a script thread running Lua gives it up every few thousand instructions when another thread is waiting.
    Usable with juce::GenericScopedLock and juce::GenericScopedTryLock.

    Callbacks come in floods, mostly from one thread at a time: taking and leaving the lock then costs one atomic
    exchange each, and only a thread that has to wait goes to sleep on the mutex.
*/
class NuvraLuaCallLock final
{
public:
    NuvraLuaCallLock() = default;

    /** Inline, because every callback passes here: one exchange when the lock is free. */
    void enter() const
    {
        const auto self = std::this_thread::get_id();

        if (owner.load(std::memory_order_relaxed) == self)
            ++depth;
        else if (tryTake(self))
            depth = 1;
        else
            take(self, 1);
    }

    bool tryEnter() const;

    void exit() const
    {
        jassert(isHeldByCurrentThread() && depth > 0);

        if (--depth == 0)
            release();
    }

    bool isHeldByCurrentThread() const noexcept;

    /** How many times this thread has entered the lock without leaving; 0 when another thread or nobody holds it. */
    int depthHeldByCurrentThread() const noexcept;

    /** Lets the waiting threads in, if any, then takes the lock back. Call it only while holding it. */
    void yieldToWaiters() const;

    /** Releases the lock fully, when this thread holds it, for the length of a wait. */
    class ScopedRelease
    {
    public:
        enum class Turn
        {
            /** Takes the lock back as soon as it is free. */
            any,

            /** Takes it back only once every release in turn made after this one has taken it back and its
                holder has left the lock: the last in is the first out, as frames on one stack are. */
            lastInFirstOut
        };

        explicit ScopedRelease(const NuvraLuaCallLock* lock, Turn turn = Turn::any);
        ~ScopedRelease();

    private:
        friend class NuvraLuaCallLock;

        const NuvraLuaCallLock* lock;
        int depth = 0;
        bool inTurn = false, counted = false; // `counted` in `waiting`, under the mutex
        ScopedRelease* below = nullptr;
        std::thread::id thread;

        JUCE_DECLARE_NON_COPYABLE(ScopedRelease)
    };

    /** True while `thread` has a release in turn going that has not taken the lock back. Asked by the holder, it
        tells whether that thread goes on only after the holder has left. */
    bool releasesInTurn(std::thread::id thread) const;

private:
    bool tryTake(std::thread::id self) const noexcept
    {
        auto nobody = std::thread::id();
        return owner.compare_exchange_strong(nobody, self);
    }

    void take(std::thread::id self, int heldDepth) const;
    void takeInTurn(ScopedRelease& release) const;

    void release() const
    {
        owner.store({});

        if (sleepers.load() > 0)
            wakeSleepers();
    }

    void wakeSleepers() const;
    int releaseAll() const;

    // The owner alone reads and writes `depth`; taking and leaving the lock are the exchanges of `owner`.
    mutable std::atomic<std::thread::id> owner{};
    mutable int depth = 0;

    // Only for sleeping. `waiting` counts the threads that want the lock, `sleepers` every thread that sleeps on
    // `released`, a yielding one too: nobody sleeps there while `sleepers` is 0, so a release then wakes nobody.
    mutable std::mutex mutex;
    mutable std::condition_variable released;
    mutable std::atomic<int> waiting{0}, sleepers{0};

    // Under `mutex`: the releases in turn that have not taken the lock back, the newest first. Only the first may
    // count itself in `waiting`: a yielding thread waits for those that can take the lock, never for the others.
    mutable ScopedRelease* newestInTurn = nullptr;

    JUCE_DECLARE_NON_COPYABLE(NuvraLuaCallLock)
};

using ScopedLuaLock = juce::GenericScopedLock<NuvraLuaCallLock>;
using ScopedLuaTryLock = juce::GenericScopedTryLock<NuvraLuaCallLock>;
