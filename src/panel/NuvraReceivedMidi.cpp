#include "panel/NuvraReceivedMidi.h"

namespace
{
constexpr size_t initialBytes = 16 * 1024, initialEntries = 1024;

/** Doubles the storage when it must grow, so that a reader that falls behind costs few allocations. The first batch
    takes the starting room: a panel that receives nothing takes none.
*/
template <typename Vector>
void growTo(Vector& vector, size_t size, size_t initialSize)
{
    if (size > vector.capacity())
        vector.reserve(std::max({size, 2 * vector.capacity(), initialSize}));
    vector.resize(size);
}

/** Most messages are a few bytes, for which a call of memcpy costs more than the copy: loads that overlap do them. */
void copyBytes(juce::uint8* to, const juce::uint8* from, size_t size)
{
    const auto copyWithOverlap = [&](auto word)
    {
        const size_t last = size - sizeof(word);
        decltype(word) tail;
        std::memcpy(&word, from, sizeof(word));
        std::memcpy(&tail, from + last, sizeof(word));
        std::memcpy(to, &word, sizeof(word));
        std::memcpy(to + last, &tail, sizeof(word));
    };

    if (size > 16)
        std::memcpy(to, from, size);
    else if (size >= 8)
        copyWithOverlap(juce::uint64());
    else if (size >= 4)
        copyWithOverlap(juce::uint32());
    else
        for (size_t i = 0; i < size; ++i)
            to[i] = from[i];
}

double secondsNow()
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}
} // namespace

NuvraReceivedMidi::NuvraReceivedMidi() = default;

void NuvraReceivedMidi::add(const NuvraMidiQueue::Event* events, size_t numEvents)
{
    const double now = secondsNow();
    size_t numBytes = 0;
    for (size_t i = 0; i < numEvents; ++i)
        numBytes += (size_t) std::max(events[i].size, 0);

    const juce::ScopedLock scopedLock(lock);

    // Room for the whole batch at once, so that each event is only a copy.
    auto offset = bytes.size();
    auto entry = entries.size();
    growTo(bytes, offset + numBytes, initialBytes);
    growTo(entries, entry + numEvents, initialEntries);

    for (size_t i = 0; i < numEvents; ++i)
    {
        if (events[i].size <= 0)
            continue;

        entries[entry++] = {offset, events[i].size, now};
        copyBytes(bytes.data() + offset, events[i].data, (size_t) events[i].size);
        offset += (size_t) events[i].size;
    }
    entries.resize(entry);
}

void NuvraReceivedMidi::add(const juce::MidiBuffer& buffer)
{
    std::vector<NuvraMidiQueue::Event> events;
    events.reserve((size_t) buffer.getNumEvents());
    for (const auto event : buffer)
        events.push_back({event.data, event.numBytes});

    add(events.data(), events.size());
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

bool NuvraReceivedMidi::hasWaiting() const
{
    const juce::ScopedLock scopedLock(lock);
    return !entries.empty();
}
