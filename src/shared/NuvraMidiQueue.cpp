/*
 * Passes events from writers to one reader through two byte buffers. Writers append to writing
 * under the lock; the reader walks reading with readOffset, without the lock, and takeWaiting
 * swaps the two once reading is used up. Each record is an Event struct followed by its bytes. The
 * capacity of writing is the limit that push keeps to, and only reserve and pushGrowing enlarge
 * that buffer in place.
 */
#include "shared/NuvraMidiQueue.h"

namespace
{
constexpr size_t maxBacklogInBytes = 16 * 1024 * 1024;

size_t storedSize(const NuvraMidiQueue::Event& event)
{
    return sizeof(event) + (size_t) event.size;
}
} // namespace

NuvraMidiQueue::NuvraMidiQueue(size_t capacityInBytes) : reserved(capacityInBytes)
{
    writing.reserve(capacityInBytes);
    reading.reserve(capacityInBytes);
}

void NuvraMidiQueue::reserve(size_t capacityInBytes)
{
    if (capacityInBytes <= reserved.load())
        return;
    // Set before the swap below, so that takeWaiting also enlarges the reader's buffer before
    // writers get it.
    reserved = capacityInBytes;

    // Made, and the former one let go of, outside the lock, which the audio thread may be waiting for.
    Bytes larger;
    larger.reserve(capacityInBytes);

    // Declared after larger, so the lock is released before the old storage is freed.
    const juce::ScopedLock scopedLock(lock);
    if (larger.capacity() > writing.capacity())
    {
        larger.assign(writing.begin(), writing.end());
        writing.swap(larger);
    }
}

bool NuvraMidiQueue::push(const Event& event)
{
    if (event.size <= 0)
        return true;

    const juce::ScopedLock scopedLock(lock);
    return append(event);
}

int NuvraMidiQueue::pushBlock(const juce::MidiBuffer& buffer, double time)
{
    int numRefused = 0;
    const juce::ScopedLock scopedLock(lock);

    // A refused event does not end the loop: a shorter one after it may still fit.
    for (const auto event : buffer)
        if (event.samplePosition >= 0 && event.numBytes > 0 && !append({event.data, event.numBytes, time}))
            ++numRefused;

    return numRefused;
}

int NuvraMidiQueue::pushStorage(const juce::MidiBuffer& buffer, double time, int tag)
{
    if (buffer.data.isEmpty())
        return 0;

    {
        const juce::ScopedLock scopedLock(lock);
        if (append({buffer.data.begin(), buffer.data.size(), time, tag}))
            return 0;
    }
    // These events carry tag 0, so a reader can tell them from whole storage only by a tag other
    // than 0.
    return pushBlock(buffer, time);
}

bool NuvraMidiQueue::append(const Event& event)
{
    // The caller holds the lock. Staying within the capacity means that the inserts never
    // reallocate.
    if (writing.size() + storedSize(event) > writing.capacity())
        return false;

    // The data pointer copied here is the writer's; drainWhile replaces it with the address of the
    // bytes that follow.
    const auto* header = reinterpret_cast<const juce::uint8*>(&event);
    writing.insert(writing.end(), header, header + sizeof(event));
    writing.insert(writing.end(), event.data, event.data + event.size);
    return true;
}

bool NuvraMidiQueue::pushGrowing(const Event& event)
{
    while (!push(event))
    {
        size_t backlog;
        {
            const juce::ScopedLock scopedLock(lock);
            backlog = writing.size();
        }
        if (backlog > maxBacklogInBytes)
            return false;

        // Allocated and freed outside the lock, which the audio thread may be waiting for.
        Bytes larger;
        // A backlog of 1000 bytes and a record of 35 reserve 2070.
        larger.reserve(2 * (backlog + storedSize(event)));

        const juce::ScopedLock scopedLock(lock);
        // Other threads may have changed writing meanwhile, hence this check and another push.
        if (larger.capacity() > writing.capacity())
        {
            larger.assign(writing.begin(), writing.end());
            writing.swap(larger);
        }
    }
    return true;
}

bool NuvraMidiQueue::hasWaiting()
{
    if (readOffset < reading.size())
        return true;

    const juce::ScopedLock scopedLock(lock);
    return !writing.empty();
}

void NuvraMidiQueue::clear()
{
    // Events that the reader has already taken stay in reading.
    const juce::ScopedLock scopedLock(lock);
    writing.clear();
}

void NuvraMidiQueue::takeWaiting()
{
    reading.clear();
    readOffset = 0;
    // The writers get this buffer next.
    if (const size_t wanted = reserved.load(); reading.capacity() < wanted)
    {
        Bytes larger;
        larger.reserve(wanted);
        reading.swap(larger);
    }
    const juce::ScopedLock scopedLock(lock);
    writing.swap(reading);
}
