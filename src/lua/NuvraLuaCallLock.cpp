#include "lua/NuvraLuaCallLock.h"

static_assert(std::atomic<std::thread::id>::is_always_lock_free);

void NuvraLuaCallLock::take(std::thread::id self, int heldDepth) const
{
    if (!tryTake(self))
    {
        // Counted before the last try, so that a release after it sees this thread and wakes it.
        std::unique_lock guard(mutex);
        ++waiting;
        ++sleepers;
        released.wait(guard, [&] { return tryTake(self); });
        --sleepers;
        --waiting;
    }

    depth = heldDepth;
}

void NuvraLuaCallLock::wakeSleepers() const
{
    // Through the mutex, so that a sleeper that has counted itself but not yet slept is woken too.
    {
        const std::scoped_lock guard(mutex);
    }
    released.notify_all();
}

bool NuvraLuaCallLock::tryEnter() const
{
    const auto self = std::this_thread::get_id();

    if (owner.load(std::memory_order_relaxed) == self)
    {
        ++depth;
        return true;
    }

    if (!tryTake(self))
        return false;

    depth = 1;
    return true;
}

bool NuvraLuaCallLock::isHeldByCurrentThread() const noexcept
{
    // Only this thread can have made itself the owner.
    return owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

int NuvraLuaCallLock::depthHeldByCurrentThread() const noexcept
{
    return isHeldByCurrentThread() ? depth : 0;
}

int NuvraLuaCallLock::releaseAll() const
{
    if (!isHeldByCurrentThread())
        return 0;

    const int held = std::exchange(depth, 0);
    release();
    return held;
}

void NuvraLuaCallLock::yieldToWaiters() const
{
    if (waiting.load(std::memory_order_relaxed) == 0 || !isHeldByCurrentThread())
        return;

    const auto self = std::this_thread::get_id();
    const int held = std::exchange(depth, 0);

    {
        std::unique_lock guard(mutex);
        ++sleepers;
        owner.store({});
        released.notify_all();

        // Until one of them has it, or none wants it any more; then queue up behind it.
        released.wait(guard, [this] { return owner.load() != std::thread::id() || waiting.load() == 0; });
        --sleepers;
    }

    take(self, held);
}

void NuvraLuaCallLock::takeInTurn(ScopedRelease& turn) const
{
    const auto self = std::this_thread::get_id();
    std::unique_lock guard(mutex);
    ++sleepers;

    released.wait(guard,
                  [&]
                  {
                      if (newestInTurn != &turn)
                          return false;

                      if (!turn.counted)
                      {
                          ++waiting;
                          turn.counted = true;
                      }
                      return tryTake(self);
                  });

    newestInTurn = turn.below;
    turn.counted = false;
    --waiting;
    --sleepers;
    depth = turn.depth;
}

bool NuvraLuaCallLock::releasesInTurn(std::thread::id thread) const
{
    const std::scoped_lock guard(mutex);

    for (const auto* release = newestInTurn; release != nullptr; release = release->below)
        if (release->thread == thread)
            return true;

    return false;
}

NuvraLuaCallLock::ScopedRelease::ScopedRelease(const NuvraLuaCallLock* lockToRelease, Turn turn) : lock(lockToRelease)
{
    if (lock == nullptr || !lock->isHeldByCurrentThread())
        return;

    if (turn == Turn::lastInFirstOut)
    {
        const std::scoped_lock guard(lock->mutex);
        inTurn = true;
        thread = std::this_thread::get_id();
        below = std::exchange(lock->newestInTurn, this);

        // The one beneath, its wait over, may have counted itself: it can no longer take the lock.
        if (below != nullptr && std::exchange(below->counted, false))
            --lock->waiting;
    }

    depth = lock->releaseAll();
}

NuvraLuaCallLock::ScopedRelease::~ScopedRelease()
{
    if (lock == nullptr || depth == 0)
        return;

    if (inTurn)
        lock->takeInTurn(*this);
    else
        lock->take(std::this_thread::get_id(), depth);
}
