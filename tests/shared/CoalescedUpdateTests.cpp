#include "shared/NuvraCoalescedUpdate.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
/** Keeps the last value posted; its update records what it found, and may take its time. */
struct LatestValue : NuvraCoalescedUpdate
{
    explicit LatestValue(Group& group, int workMs = 0) : NuvraCoalescedUpdate(group, flag), work(workMs) {}

    void post(int value)
    {
        latest = value;
        triggerAsyncUpdate();
    }

    void handleAsyncUpdate() override
    {
        delivered.push_back(latest);
        if (work > 0)
            juce::Thread::sleep(work);
        // A copy: the function may delete this.
        if (auto call = onDelivery)
            call();
    }

    std::atomic<bool> flag{false};
    std::atomic<int> latest{-1};
    std::vector<int> delivered;
    const int work;
    std::function<void()> onDelivery;
};

bool nonePending(const std::vector<std::unique_ptr<LatestValue>>& values)
{
    return std::none_of(values.begin(), values.end(), [](auto& value) { return value->isUpdatePending(); });
}
} // namespace

TEST(CoalescedUpdate, AStreamFromSeveralThreadsIsDeliveredOnceEachWithTheLatestAndPostsWithoutAllocating)
{
    NuvraCoalescedUpdate::Group group;
    std::vector<std::unique_ptr<LatestValue>> values;
    for (int i = 0; i < 300; ++i)
        values.push_back(std::make_unique<LatestValue>(group));

    // Posting while nothing is delivered: every update pends once, whatever number of posts it took.
    int allocations = -1;
    std::thread posters[3];
    for (int t = 0; t < 3; ++t)
        posters[t] = std::thread(
            [&, t]
            {
                for (int round = 0; round < 100; ++round)
                    for (size_t i = (size_t) t; i < values.size(); i += 3)
                        values[i]->post(round);
            });
    for (auto& poster : posters)
        poster.join();
    allocations = countAllocations(
        [&]
        {
            for (auto& value : values)
                value->post(100);
        });
    EXPECT_EQ(allocations, 0);

    EXPECT_TRUE(waitUntil([&] { return nonePending(values); }));
    for (auto& value : values)
        EXPECT_EQ(value->delivered, std::vector<int>{100});
}

TEST(CoalescedUpdate, SlowUpdatesAreDeliveredInRoundsBetweenWhichTheLoopReturns)
{
    // 200 updates of 1 ms each: one round would hold the thread 200 ms; bounded rounds let the pump return between.
    NuvraCoalescedUpdate::Group group;
    std::vector<std::unique_ptr<LatestValue>> values;
    for (int i = 0; i < 200; ++i)
        values.push_back(std::make_unique<LatestValue>(group, 1));

    for (auto& value : values)
        value->post(7);

    double longestReturn = 0.0, last = juce::Time::getMillisecondCounterHiRes();
    int returns = 0;
    while (std::any_of(values.begin(), values.end(), [](auto& v) { return v->delivered.empty(); }) && returns < 100000)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        const double now = juce::Time::getMillisecondCounterHiRes();
        longestReturn = std::max(longestReturn, now - last);
        last = now;
        ++returns;
    }
    RecordProperty("longest_pump_return_ms", juce::String(longestReturn, 1).toStdString());

    for (auto& value : values)
        EXPECT_EQ(value->delivered, std::vector<int>{7});
    // Every round stops at its budget with some left: at least 200 / (budget + 1) rounds, each followed by a return.
    EXPECT_GE(returns, 200 / ((int) NuvraUpdateDispatcher::roundBudgetMs + 1));
}

TEST(CoalescedUpdate, CancelledDeliveredAtOnceOrGoneUpdatesAreNotDeliveredAgain)
{
    NuvraCoalescedUpdate::Group group;
    LatestValue cancelled(group), deliveredNow(group), late(group);
    auto gone = std::make_unique<LatestValue>(group);

    cancelled.post(1);
    cancelled.cancelPendingUpdate();

    deliveredNow.post(2);
    deliveredNow.handleUpdateNowIfNeeded();
    EXPECT_EQ(deliveredNow.delivered, std::vector<int>{2});
    EXPECT_FALSE(deliveredNow.isUpdatePending());

    // The slot of one that goes while pending is taken by the next: that one is delivered only when it posts itself.
    gone->post(3);
    gone.reset();
    LatestValue successor(group);

    late.post(4);
    waitUntil([&] { return !late.delivered.empty(); });
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);

    EXPECT_TRUE(cancelled.delivered.empty());
    EXPECT_EQ(deliveredNow.delivered, std::vector<int>{2});
    EXPECT_TRUE(successor.delivered.empty());
    EXPECT_EQ(late.delivered, std::vector<int>{4});
}

TEST(CoalescedUpdate, AnUpdateMayPostAgainOrEndItsGroupFromItsCallback)
{
    auto group = std::make_unique<NuvraCoalescedUpdate::Group>();
    auto reposting = std::make_unique<LatestValue>(*group);
    auto closing = std::make_unique<LatestValue>(*group);
    auto after = std::make_unique<LatestValue>(*group);

    // Posting again from the callback delivers again, later.
    reposting->onDelivery = [&]
    {
        if (reposting->delivered.size() < 3)
            reposting->post((int) reposting->delivered.size() + 10);
    };
    reposting->post(10);
    waitUntil([&] { return reposting->delivered.size() == 3; });
    EXPECT_EQ(reposting->delivered, (std::vector<int>{10, 11, 12}));

    // The owner goes with all its updates, the one being delivered too, from inside that delivery.
    bool closed = false;
    closing->onDelivery = [&]
    {
        after.reset();
        reposting.reset();
        closing.reset();
        group.reset();
        closed = true;
    };
    closing->post(1);
    after->post(2);
    EXPECT_TRUE(waitUntil([&] { return closed; }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
}
