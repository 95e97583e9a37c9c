#include "shared/Threading.h"

#include <thread>

void callOnMessageThread(std::function<void()> function)
{
    const auto call = [](void* target)
    {
        (*static_cast<std::function<void()>*>(target))();
        return target;
    };

    // The null result means that the message thread has stopped for good.
    if (isOnMessageThread() ||
        juce::MessageManager::getInstance()->callFunctionOnMessageThread(call, &function) == nullptr)
        function();
}

bool waitForThreadToEnd(juce::Thread& thread, int timeoutMs)
{
    // Yielding to it for a moment is enough for a thread that only has to return; one still busy after that is
    // left to the framework's wait.
    constexpr double yieldingMs = 1.0;
    const auto start = juce::Time::getMillisecondCounterHiRes();

    while (thread.isThreadRunning())
    {
        const auto waited = juce::Time::getMillisecondCounterHiRes() - start;
        if (waited >= yieldingMs)
            return thread.waitForThreadToExit(timeoutMs < 0 ? -1 : juce::jmax(0, timeoutMs - (int) waited));

        std::this_thread::yield();
    }
    return true;
}

NuvraWakeSignal::NuvraWakeSignal()
{
    sem_init(&semaphore, 0, 0);
}

NuvraWakeSignal::~NuvraWakeSignal()
{
    sem_destroy(&semaphore);
}

void NuvraWakeSignal::signal()
{
    if (!signalled.exchange(true))
        sem_post(&semaphore);
}

void NuvraWakeSignal::wait(double timeoutMs)
{
    constexpr juce::int64 nanosPerSecond = 1'000'000'000;

    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    const auto nanos = deadline.tv_nsec + (juce::int64)(juce::jmax(0.0, timeoutMs) * 1.0e6);
    deadline.tv_sec += nanos / nanosPerSecond;
    deadline.tv_nsec = nanos % nanosPerSecond;

    // An exchange rather than a store: it makes the work of a signaller that did not post visible here.
    if (sem_clockwait(&semaphore, CLOCK_MONOTONIC, &deadline) == 0)
        signalled.exchange(false);
}
