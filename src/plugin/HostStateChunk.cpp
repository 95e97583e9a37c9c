/*
 * Wraps the plug-in's state in a binary chunk for the host and unwraps it again, checking the
 * header before any text is parsed.
 */
#include "plugin/HostStateChunk.h"

#include "shared/ReadableXml.h"

namespace
{
constexpr int magic = 0x1040;
constexpr int headerSize = 8;
} // namespace

juce::MemoryBlock writeStateChunk(const juce::XmlElement& state)
{
    juce::MemoryOutputStream text;
    state.writeTo(text, juce::XmlElement::TextFormat().singleLine().withoutHeader());

    juce::MemoryOutputStream chunk(text.getDataSize() + headerSize + 2);
    chunk.writeInt(magic);
    chunk.writeInt((int) text.getDataSize());
    chunk << text;
    chunk.writeShort(0);
    return chunk.getMemoryBlock();
}

std::unique_ptr<juce::XmlElement> readStateChunk(const void* data, int size)
{
    if (data == nullptr || size <= headerSize)
        return nullptr;

    juce::MemoryInputStream header(data, headerSize, false);
    if (header.readInt() != magic)
        return nullptr;

    // The stored length is capped by the bytes that really follow the header: a chunk of 108 bytes
    // that claims 500 yields 100. Zero and negative lengths are refused below.
    const int length = juce::jmin(header.readInt(), size - headerSize);
    const auto* text = static_cast<const char*>(data) + headerSize;
    if (length <= 0)
        return nullptr;

    return parseWholeXml(juce::String::createStringFromData(text, length));
}
