/*
 * Converts trees to and from JUCE's binary form, with a dry run over the bytes on both sides. A
 * checker walks the data with one moving pointer and fails at the first count, name or nesting
 * that doesn't hold. Reading builds a tree only after that walk succeeds; writing walks its own
 * output and, when it fails, writes again from a copy without nameless data.
 */
#include "shared/BinaryTree.h"

#include "plugin/NuvraLog.h"
#include "shared/DecoderGuards.h"

namespace
{
/** Steps over a stored tree without building it. Each step is false when the data does not hold what it promises. */
class TreeChecker
{
public:
    TreeChecker(const void* data, size_t size) : next(static_cast<const juce::uint8*>(data)), end(next + size) {}

    bool skipTree(int depth = 0)
    {
        // The stored order is type name, counted properties, then counted children; && stops at
        // the first failure, so nothing is read from a wrong position.
        return depth < maxDepth && skipName() && skipList([&] { return skipName() && skipValue(depth); }) &&
               skipList([&] { return skipTree(depth + 1); });
    }

private:
    static constexpr int maxDepth = DecoderGuards::maxTreeDepth;

    bool skipName()
    {
        // Without a terminator next lands on end, and skip(1) then fails.
        const auto* start = std::exchange(next, std::find(next, end, 0));
        return next != start && DecoderGuards::isSafeUtf8(start, (size_t) (next - start)) && skip(1);
    }

    bool skipValue(int depth)
    {
        size_t size;
        if (depth >= maxDepth || !readCount(size))
            return false;
        // An empty value has no marker byte, so the switch must not read one.
        if (size == 0)
            return true;

        // The reader goes by the marker alone, except for text, bytes and what it does not know.
        using namespace DecoderGuards;
        switch (*next++)
        {
        case trueMarker:
        case falseMarker: return true;
        case intMarker: return skip(4);
        case doubleMarker:
        case int64Marker: return skip(8);
        case arrayMarker: return skipList([&] { return skipValue(depth + 1); });
        // The size counts the marker too, and readCount has already held it within the data, so
        // size - 1 bytes can be examined before they are skipped.
        case stringMarker: return DecoderGuards::isSafeUtf8(next, size - 1) && skip(size - 1);
        default: return skip(size - 1);
        }
    }

    template <typename SkipItem>
    bool skipList(SkipItem&& skipItem)
    {
        size_t count;
        if (!readCount(count))
            return false;

        while (count > 0 && skipItem())
            --count;
        return count == 0;
    }

    /** A length byte and then that many bytes, lowest first. Whatever is counted takes a byte at the least. */
    bool readCount(size_t& count)
    {
        const auto* start = next;
        if (!skip(1) || *start > 4 || !skip(*start))
            return false;

        count = 0;
        // The bytes 02 2C 01 announce two bytes, taken from the last back: 0x01, then 0x01 << 8 |
        // 0x2C = 300.
        for (int i = *start; i > 0; --i)
            count = count << 8 | start[i];
        return count <= (size_t) (end - next);
    }

    bool skip(size_t size)
    {
        // Comparing with what is left, instead of moving the pointer first, keeps a huge size from
        // overflowing it.
        if (size > (size_t) (end - next))
            return false;

        next += size;
        return true;
    }

    const juce::uint8* next;
    const juce::uint8* const end;
};

juce::ValueTree withoutNamelessData(juce::ValueTree tree)
{
    tree.removeProperty({}, nullptr);

    // Backwards, so that a removal doesn't shift the children still to be visited.
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild(i).getType().isNull())
            tree.removeChild(i, nullptr);
        else
            withoutNamelessData(tree.getChild(i));

    return tree;
}
} // namespace

juce::MemoryBlock treeToBinary(const juce::ValueTree& tree, bool compressed)
{
    juce::MemoryOutputStream plain;
    tree.writeToStream(plain);

    if (!TreeChecker(plain.getData(), plain.getDataSize()).skipTree())
    {
        logWarning("Data without a name can't be written, it is not saved");
        plain.reset();
        // The caller's tree keeps its nameless data, since only the copy is stripped.
        withoutNamelessData(tree.createCopy()).writeToStream(plain);
    }

    if (!compressed)
        return plain.getMemoryBlock();

    juce::MemoryOutputStream packed;
    // The temporary compressor is destroyed at the end of this statement, which flushes the last
    // of the stream into packed before it is read.
    juce::GZIPCompressorOutputStream(packed).write(plain.getData(), plain.getDataSize());
    return packed.getMemoryBlock();
}

juce::ValueTree treeFromBinary(const juce::MemoryBlock& data, bool compressed)
{
    if (compressed)
    {
        juce::MemoryInputStream packed(data, false);
        if (const auto plain = DecoderGuards::inflate(packed))
            return treeFromBinary(*plain, false);

        logWarning("Compressed data that inflates to more than any panel holds is not read");
        return {};
    }

    return TreeChecker(data.getData(), data.getSize()).skipTree()
               ? juce::ValueTree::readFromData(data.getData(), data.getSize())
               : juce::ValueTree();
}
