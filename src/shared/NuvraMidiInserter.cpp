#include "shared/NuvraMidiInserter.h"

namespace
{
// A MidiBuffer stores each event as its position, its size and its bytes.
using Position = juce::int32;
using Size = juce::uint16;
constexpr int headerSize = sizeof(Position) + sizeof(Size);
} // namespace

void NuvraMidiInserter::add(const juce::uint8* data, int size, int samplePosition)
{
    if (size <= 0 || size > std::numeric_limits<Size>::max())
        return;

    while (offset < bytes.size() && juce::readUnaligned<Position>(bytes.begin() + offset) <= samplePosition)
        offset += headerSize + juce::readUnaligned<Size>(bytes.begin() + offset + sizeof(Position));

    bytes.insertMultiple(offset, 0, headerSize + size);

    auto* event = bytes.begin() + offset;
    juce::writeUnaligned<Position>(event, samplePosition);
    juce::writeUnaligned<Size>(event + sizeof(Position), (Size) size);
    std::memcpy(event + headerSize, data, (size_t) size);
}
