#include "panel/NuvraReceivedMidi.h"

namespace
{
constexpr size_t initialBytes = 16 * 1024, initialEntries = 1024;

double secondsNow()
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}
} // namespace

NuvraReceivedMidi::NuvraReceivedMidi()
{
    bytes.reserve(initialBytes);
    takenBytes.reserve(initialBytes);
    entries.reserve(initialEntries);
    taken.reserve(initialEntries);
}

void NuvraReceivedMidi::add(const NuvraMidiQueue::Event* events, size_t numEvents)
{
    const double now = secondsNow();
    const juce::ScopedLock scopedLock(lock);

    for (size_t i = 0; i < numEvents; ++i)
        append(events[i].data, events[i].size, now);
}

void NuvraReceivedMidi::add(const juce::MidiBuffer& buffer)
{
    const double now = secondsNow();
    const juce::ScopedLock scopedLock(lock);

    for (const auto event : buffer)
        append(event.data, event.numBytes, now);
}

void NuvraReceivedMidi::append(const juce::uint8* data, int size, double time)
{
    if (size <= 0)
        return;

    entries.push_back({bytes.size(), size, time});
    bytes.insert(bytes.end(), data, data + size);
}

void NuvraReceivedMidi::discard()
{
    next = taken.size();

    const juce::ScopedLock scopedLock(lock);
    bytes.clear();
    entries.clear();
}

void NuvraReceivedMidi::takeWaiting()
{
    taken.clear();
    takenBytes.clear();
    next = 0;

    const juce::ScopedLock scopedLock(lock);
    taken.swap(entries);
    takenBytes.swap(bytes);
}
