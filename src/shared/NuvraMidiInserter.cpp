#include "shared/NuvraMidiInserter.h"

namespace
{
// A MidiBuffer stores each event as its position, its size and its bytes.
using Position = juce::int32;
using Size = juce::uint16;
constexpr int headerSize = sizeof(Position) + sizeof(Size);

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

void mergeMidiBuffers(const juce::MidiBuffer& first, const juce::MidiBuffer& second, juce::MidiBuffer& destination)
{
    auto& out = destination.data;
    out.clearQuick();
    out.ensureStorageAllocated(first.data.size() + second.data.size());

    const auto* a = first.data.begin();
    const auto* const aEnd = first.data.end();
    const auto* b = second.data.begin();
    const auto* const bEnd = second.data.end();

    const auto copy = [&out](const juce::uint8* from, const juce::uint8* to) { out.addArray(from, (int) (to - from)); };

    while (a < aEnd && b < bEnd)
    {
        // At the same time, the first buffer's events come first.
        const auto bPosition = positionAt(b);
        const auto* aRun = endOfRun(a, aEnd, [bPosition](Position p) { return p <= bPosition; });
        copy(a, aRun);
        a = aRun;

        if (a == aEnd)
            break;

        const auto aPosition = positionAt(a);
        const auto* bRun = endOfRun(b, bEnd, [aPosition](Position p) { return p < aPosition; });
        copy(b, bRun);
        b = bRun;
    }

    copy(a, aEnd);
    copy(b, bEnd);
}
