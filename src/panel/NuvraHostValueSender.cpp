/*
 * Queues modulators under a lock and sends their host values one at a time from its own thread, in
 * the order they were first added. Adding wakes the thread, which empties the queue before it
 * sleeps again.
 */
#include "panel/NuvraHostValueSender.h"

#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "shared/Threading.h"

NuvraHostValueSender::NuvraHostValueSender(NuvraPanel& owner) : Thread("PANEL HOST VALUES"), panel(owner) {}

NuvraHostValueSender::~NuvraHostValueSender()
{
    signalThreadShouldExit();
    wake.signal();
    waitForThreadToEnd(*this, -1);
}

void NuvraHostValueSender::reserve(int numModulators)
{
    const juce::ScopedLock scopedLock(lock);
    // Since add refuses duplicates, the queue needs no more room than there are modulators.
    waiting.reserve((size_t) juce::nextPowerOfTwo(numModulators));
}

void NuvraHostValueSender::add(NuvraModulator& modulator)
{
    {
        const juce::ScopedLock scopedLock(lock);
        // A modulator already waiting keeps its place and is sent once.
        if (std::find(waiting.begin(), waiting.end(), &modulator) == waiting.end())
            waiting.push_back(&modulator);
    }
    wake.signal();
}

void NuvraHostValueSender::remove(NuvraModulator& modulator)
{
    const juce::ScopedLock scopedLock(lock);
    waiting.erase(std::remove(waiting.begin(), waiting.end(), &modulator), waiting.end());
}

NuvraModulator* NuvraHostValueSender::takeNext()
{
    const juce::ScopedLock scopedLock(lock);
    if (waiting.empty())
        return nullptr;

    auto* next = waiting.front();
    waiting.erase(waiting.begin());
    return next;
}

void NuvraHostValueSender::run()
{
    while (!threadShouldExit())
    {
        {
            // Opened before the take and held through the send, because a modulator already taken
            // is out of reach of remove.
            const NuvraPanel::ScopedModulatorUse use(panel);
            if (auto* modulator = takeNext())
            {
                modulator->getProcessor().sendHostValue();
                continue;
            }
        }
        wake.wait(1000.0);
    }
}
