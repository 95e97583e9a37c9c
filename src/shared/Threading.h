#pragma once

#include "shared/Juce.h"

#include <semaphore.h>

/*  How the threads share the system:

    - Value trees belong to the message thread. What other threads need of them is mirrored into atomics, or into
      members under a short lock.
    - Locks nest in this order: the message manager's lock, a panel's Lua call lock, then any other. Nobody calls Lua,
      or waits for its lock, while holding one of the others.
    - The audio thread takes only locks that are held for a copy or a look-up. Anything more it hands to another thread
      through a NuvraMidiQueue and a NuvraWakeSignal.
    - A bound Lua call that waits (for a thread, an event, a critical section, a progress window, a time) gives up
      the panel's Lua call lock meanwhile, and other callers enter the Lua state; it must find its own frames on top
      of its Lua stack when it takes the lock back. So (ScopedLuaWait): a script thread waiting in its own coroutine,
      with no other entry into Lua under it, takes the lock back as soon as it is free. Every other wait (the
      message, MIDI and audio threads, which share the state's main stack, and a script thread inside a callback
      that it caused) takes it back in turn, last in first out: a second such waiter that comes while a first one
      waits gives the lock up too, and the first, its wait over, goes on only once the second has returned. Both
      finish, neither with an error, and script threads and new callers run meanwhile, so that whatever either
      waits for can still happen. A waiter beneath thus goes on no sooner than those above it return: a wait above
      for what only the one beneath would do once it goes on holds both. The two such waits that would never end
      fail with a Lua error instead: entering a critical section that a waiter beneath holds, and waiting without a
      time-out for a script thread that waits beneath.
      A script thread hands the lock to waiters between its instructions only where its own waits may release it.
*/

/** Also true under a MessageManagerLock: on Linux the host's main thread is often not the message thread. */
inline bool isOnMessageThread()
{
    return juce::MessageManager::existsAndIsLockedByCurrentThread();
}

/** Waits until the message thread has run the function. For work that may open a dialog, which under a
    MessageManagerLock would wait for ever for the thread that the lock holds still.
*/
void callOnMessageThread(std::function<void()> function);

/** Waits until the thread has ended, told to, or for the time-out (negative: for ever); false if it still runs.
    The framework's own wait looks every 2 ms, and a thread told to stop ends within microseconds as a rule: closing
    a panel waited several of those steps for its threads.
*/
bool waitForThreadToEnd(juce::Thread& thread, int timeoutMs);

/** Wakes one worker thread. Unlike juce::WaitableEvent, signalling takes no lock, so the audio thread may do it. */
class NuvraWakeSignal
{
public:
    NuvraWakeSignal();
    ~NuvraWakeSignal();

    void signal();

    /** Returns when signalled since the last wait, or after the time-out. */
    void wait(double timeoutMs);

private:
    sem_t semaphore;
    std::atomic<bool> signalled{false};

    JUCE_DECLARE_NON_COPYABLE(NuvraWakeSignal)
};
