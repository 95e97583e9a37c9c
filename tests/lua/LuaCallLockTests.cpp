#include "lua/NuvraLuaCallLock.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

TEST(LuaCallLock, AdmitsOneThreadAtATimeThroughNestingReleasesAndYields)
{
    const NuvraLuaCallLock lock;
    std::atomic<int> inside{0}, overlaps{0};
    int counted = 0; // under the lock only

    const auto critical = [&]
    {
        overlaps += inside++ != 0;
        ++counted;
        --inside;
    };

    constexpr int numThreads = 4, rounds = 2000;

    const auto work = [&]
    {
        for (int i = 0; i < rounds; ++i)
        {
            const ScopedLuaLock outer(lock);
            critical();
            {
                const ScopedLuaLock nested(lock);
                critical();

                if (i % 3 == 0)
                {
                    const NuvraLuaCallLock::ScopedRelease waiting(&lock);
                    EXPECT_FALSE(lock.isHeldByCurrentThread());
                }

                critical();

                if (i % 5 == 0)
                    lock.yieldToWaiters();

                critical();
            }
            critical();
        }
    };

    std::vector<std::thread> threads;
    for (int i = 0; i < numThreads; ++i)
        threads.emplace_back(work);

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(counted, numThreads * rounds * 5);
    EXPECT_TRUE(lock.tryEnter());
    lock.exit();
}

TEST(LuaCallLock, AYieldLetsAWaitingThreadInAndTakesTheLockBackAtItsDepth)
{
    const NuvraLuaCallLock lock;
    std::atomic<bool> otherRan{false};

    const ScopedLuaLock outer(lock);
    const ScopedLuaLock nested(lock);

    std::thread other(
        [&]
        {
            EXPECT_FALSE(lock.tryEnter());
            const ScopedLuaLock inLua(lock);
            otherRan = true;
        });

    // The other thread may not be waiting yet: until it is, a yield returns at once.
    EXPECT_TRUE(spinUntil(
        [&]
        {
            lock.yieldToWaiters();
            return otherRan.load();
        }))
        << "the waiting thread never ran";

    other.join();
    EXPECT_TRUE(lock.isHeldByCurrentThread());

    // Still two deep: one exit leaves it held.
    lock.exit();
    EXPECT_TRUE(lock.isHeldByCurrentThread());
    lock.enter();
}
