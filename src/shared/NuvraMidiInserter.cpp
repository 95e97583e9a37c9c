#include "shared/NuvraMidiInserter.h"

namespace
{
using Position = juce::int32;
using Size = juce::uint16;
constexpr int headerSize = midiBufferHeaderSize;

Position positionAt(const juce::uint8* event)
{
    return juce::readUnaligned<Position>(event);
}

const juce::uint8* nextAfter(const juce::uint8* event)
{
    return event + headerSize + juce::readUnaligned<Size>(event + sizeof(Position));
}

/** The first event from here on that does not belong before the limit. */
template <typename BelongsBefore>
const juce::uint8* endOfRun(const juce::uint8* event, const juce::uint8* end, BelongsBefore&& belongsBefore)
{
    while (event < end && belongsBefore(positionAt(event)))
        event = nextAfter(event);
    return event;
}
} // namespace

void NuvraMidiInserter::add(const juce::uint8* data, int size, int samplePosition)
{
    if (size <= 0 || size > std::numeric_limits<Size>::max())
        return;

    while (offset < bytes.size() && positionAt(bytes.begin() + offset) <= samplePosition)
        offset += headerSize + juce::readUnaligned<Size>(bytes.begin() + offset + sizeof(Position));

    bytes.insertMultiple(offset, 0, headerSize + size);

    auto* event = bytes.begin() + offset;
    juce::writeUnaligned<Position>(event, samplePosition);
    juce::writeUnaligned<Size>(event + sizeof(Position), (Size) size);
    std::memcpy(event + headerSize, data, (size_t) size);
}

void mergeMidiRuns(const NuvraMidiRun* runs, int numRuns, juce::MidiBuffer& destination)
{
    // Few runs, usually one per panel: a look at each head per step costs less than a heap.
    constexpr int maxRuns = 64;
    jassert(numRuns <= maxRuns);
    numRuns = juce::jmin(numRuns, maxRuns);

    std::array<const juce::uint8*, maxRuns> heads{};
    size_t total = 0;
    for (int i = 0; i < numRuns; ++i)
    {
        heads[(size_t) i] = runs[i].begin;
        total += (size_t) (runs[i].end - runs[i].begin);
    }

    auto& out = destination.data;
    out.clearQuick();
    out.resize((int) total); // within the storage that it has, writes nothing but zeros
    auto* write = out.begin();

    for (;;)
    {
        // The earliest time among the runs' next events; with none left, the merge is done.
        bool any = false;
        Position earliest = 0;
        for (int i = 0; i < numRuns; ++i)
            if (heads[(size_t) i] < runs[i].end && (!any || positionAt(heads[(size_t) i]) < earliest))
            {
                earliest = positionAt(heads[(size_t) i]);
                any = true;
            }

        if (!any)
            break;

        // Each run's events at that time, run after run.
        for (int i = 0; i < numRuns; ++i)
        {
            auto*& head = heads[(size_t) i];
            const auto* runEnd = endOfRun(head, runs[i].end, [earliest](Position p) { return p <= earliest; });
            if (runEnd == head)
                continue; // an empty buffer's storage may be null, which memcpy must never see
            std::memcpy(write, head, (size_t) (runEnd - head));
            write += runEnd - head;
            head = runEnd;
        }
    }
}

void mergeMidiBuffers(const juce::MidiBuffer& first, const juce::MidiBuffer& second, juce::MidiBuffer& destination)
{
    const NuvraMidiRun runs[] = {{first.data.begin(), first.data.end()}, {second.data.begin(), second.data.end()}};
    mergeMidiRuns(runs, 2, destination);
}
