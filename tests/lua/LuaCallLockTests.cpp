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

// Two waits whose frames lie on one stack: the first, its wait over, goes on only once the second is back and has
// left the lock. Others get in meanwhile, and a yield does not wait for the first while it may not go on.
TEST(LuaCallLock, ReleasesInTurnTakeTheLockBackLastInFirstOut)
{
    using Turn = NuvraLuaCallLock::ScopedRelease::Turn;
    const NuvraLuaCallLock lock;
    std::vector<std::string> order; // under the lock only
    std::atomic<int> stage{0};
    std::atomic<std::thread::id> firstThread{};

    std::thread first(
        [&]
        {
            firstThread = std::this_thread::get_id();
            const ScopedLuaLock outer(lock);
            const ScopedLuaLock nested(lock);
            {
                const NuvraLuaCallLock::ScopedRelease waiting(&lock, Turn::lastInFirstOut);
                stage = 1;
                EXPECT_TRUE(spinUntil([&] { return stage == 2; }));
                stage = 3;
            }
            order.push_back("first back");
            EXPECT_EQ(lock.depthHeldByCurrentThread(), 2);
        });

    ASSERT_TRUE(spinUntil([&] { return stage == 1; }));

    std::thread second(
        [&]
        {
            const ScopedLuaLock inLua(lock);
            {
                const NuvraLuaCallLock::ScopedRelease waiting(&lock, Turn::lastInFirstOut);
                stage = 2;
                EXPECT_TRUE(spinUntil([&] { return stage == 3; }));
                // Time for the first to try to take the lock too early, if it would.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                EXPECT_TRUE(lock.releasesInTurn(firstThread));

                std::thread other(
                    [&]
                    {
                        const ScopedLuaLock otherInLua(lock);
                        lock.yieldToWaiters();
                        order.push_back("other");
                    });
                other.join();
            }
            order.push_back("second back");
        });

    second.join();
    first.join();
    EXPECT_EQ(order, (std::vector<std::string>{"other", "second back", "first back"}));
    EXPECT_FALSE(lock.releasesInTurn(firstThread));
}
