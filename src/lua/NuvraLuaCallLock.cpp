#include "lua/NuvraLuaCallLock.h"

void NuvraLuaCallLock::waitForTurn(std::unique_lock<std::mutex>& guard) const
{
    ++waiting;
    released.wait(guard, [this] { return depth == 0; });
    --waiting;
}

void NuvraLuaCallLock::enter() const
{
    std::unique_lock guard(mutex);
    const auto self = std::this_thread::get_id();

    if (depth > 0 && owner == self)
    {
        ++depth;
        return;
    }

    waitForTurn(guard);
    owner = self;
    depth = 1;
}

bool NuvraLuaCallLock::tryEnter() const
{
    const std::unique_lock guard(mutex, std::try_to_lock);

    if (!guard.owns_lock())
        return false;

    const auto self = std::this_thread::get_id();

    if (depth > 0 && owner != self)
        return false;

    owner = self;
    ++depth;
    return true;
}

void NuvraLuaCallLock::exit() const
{
    std::unique_lock guard(mutex);
    jassert(depth > 0 && owner == std::this_thread::get_id());

    if (--depth == 0)
    {
        owner = {};
        guard.unlock();
        released.notify_all();
    }
}

bool NuvraLuaCallLock::isHeldByCurrentThread() const
{
    const std::scoped_lock guard(mutex);
    return depth > 0 && owner == std::this_thread::get_id();
}

int NuvraLuaCallLock::releaseAll() const
{
    std::unique_lock guard(mutex);

    if (depth == 0 || owner != std::this_thread::get_id())
        return 0;

    const int held = std::exchange(depth, 0);
    owner = {};
    guard.unlock();
    released.notify_all();
    return held;
}

void NuvraLuaCallLock::reacquire(int held) const
{
    if (held == 0)
        return;

    std::unique_lock guard(mutex);
    waitForTurn(guard);
    owner = std::this_thread::get_id();
    depth = held;
}

void NuvraLuaCallLock::yieldToWaiters() const
{
    std::unique_lock guard(mutex);

    if (waiting == 0 || depth == 0 || owner != std::this_thread::get_id())
        return;

    const int held = std::exchange(depth, 0);
    owner = {};
    released.notify_all();

    // Until one of them has it, or none wants it any more; then queue up behind it.
    released.wait(guard, [this] { return depth > 0 || waiting == 0; });
    waitForTurn(guard);
    owner = std::this_thread::get_id();
    depth = held;
}

NuvraLuaCallLock::ScopedRelease::ScopedRelease(const NuvraLuaCallLock* lockToRelease) : lock(lockToRelease)
{
    if (lock != nullptr)
        depth = lock->releaseAll();
}

NuvraLuaCallLock::ScopedRelease::~ScopedRelease()
{
    if (lock != nullptr)
        lock->reacquire(depth);
}
