#include "shared/Threading.h"

#include <gtest/gtest.h>

namespace
{
/** Told to stop, it goes on for a given time before it returns; until then it waits to be told. */
struct Worker : juce::Thread
{
    explicit Worker(int lingerMs) : juce::Thread("test worker"), linger(lingerMs) {}
    ~Worker() override { stopThread(-1); }

    void run() override
    {
        while (!threadShouldExit())
            wait(-1);
        if (linger > 0)
            juce::Thread::sleep(linger);
    }

    void tell()
    {
        signalThreadShouldExit();
        notify();
    }

    const int linger;
};
} // namespace

TEST(WaitForThreadToEnd, ReturnsOnceTheThreadHasEndedOrSaysItStillRuns)
{
    struct Case
    {
        int lingerMs, timeoutMs;
        bool ended;
    };
    const Case cases[] = {
        {0, 1000, true},                    // ends at once
        {0, -1, true},                      // for ever
        {40, 2000, true},                   // still busy after the first moment: the framework's wait takes over
        {40, -1, true},   {300, 20, false}, // outlives the time-out
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "linger " << c.lingerMs << " ms, time-out " << c.timeoutMs << " ms");
        Worker worker(c.lingerMs);
        ASSERT_TRUE(worker.startThread());
        worker.tell();

        EXPECT_EQ(waitForThreadToEnd(worker, c.timeoutMs), c.ended);
        EXPECT_EQ(worker.isThreadRunning(), !c.ended);

        // Whatever it said, a wait for ever sees it end.
        EXPECT_TRUE(waitForThreadToEnd(worker, -1));
        EXPECT_FALSE(worker.isThreadRunning());
    }
}

TEST(WaitForThreadToEnd, AThreadNeverStartedHasEnded)
{
    Worker worker(0);
    EXPECT_TRUE(waitForThreadToEnd(worker, 0));
}
