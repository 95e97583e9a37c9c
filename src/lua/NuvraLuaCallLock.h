#pragma once

#include "shared/Juce.h"

#include <condition_variable>
#include <mutex>
#include <thread>

/** The lock around every entry into a panel's Lua state: recursive, and the outermost lock.

    Scripts may run Lua on threads of their own, and a Lua state admits one thread at a time. So the lock is held
    by whichever thread runs Lua, and handed over at two kinds of places:
    - a bound call that waits (for a thread, an event, a critical section, a progress window, a time) releases it
      fully while it waits and takes it back before it returns, with its former depth;
    - a script thread running Lua gives it up every few thousand instructions when another thread is waiting.
    Usable with juce::GenericScopedLock and juce::GenericScopedTryLock.
*/
class NuvraLuaCallLock final
{
public:
    NuvraLuaCallLock() = default;

    void enter() const;
    bool tryEnter() const;
    void exit() const;

    bool isHeldByCurrentThread() const;

    /** Lets the waiting threads in, if any, then takes the lock back. Call it only while holding it. */
    void yieldToWaiters() const;

    /** Releases the lock fully, when this thread holds it, for the length of a wait. */
    class ScopedRelease
    {
    public:
        explicit ScopedRelease(const NuvraLuaCallLock* lock);
        ~ScopedRelease();

    private:
        const NuvraLuaCallLock* lock;
        int depth = 0;

        JUCE_DECLARE_NON_COPYABLE(ScopedRelease)
    };

private:
    int releaseAll() const;
    void reacquire(int depth) const;
    void waitForTurn(std::unique_lock<std::mutex>& guard) const;

    mutable std::mutex mutex;
    mutable std::condition_variable released;
    mutable std::thread::id owner;
    mutable int depth = 0, waiting = 0;

    JUCE_DECLARE_NON_COPYABLE(NuvraLuaCallLock)
};

using ScopedLuaLock = juce::GenericScopedLock<NuvraLuaCallLock>;
using ScopedLuaTryLock = juce::GenericScopedTryLock<NuvraLuaCallLock>;
