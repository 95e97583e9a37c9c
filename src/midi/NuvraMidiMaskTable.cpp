/*
 * Looks up data among masks whose wildcard bytes match anything, without trying the masks one by
 * one. Masks are grouped by length and then by layout, meaning where their wildcards are. Within a
 * layout, setting the wildcard bytes of the data to 0xFF yields the very key to look for, so one
 * hash probe per layout is enough. add fills nested maps, and the first find after it flattens
 * them into hash tables of 8-byte words that point into sortedTargets. If masks of several layouts
 * match, the first in sorted order wins alone.
 */
#include "midi/NuvraMidiMaskTable.h"

#include "shared/MidiUtilities.h"

namespace
{
size_t wordsFor(size_t size)
{
    return (size + 7) / 8;
}

/** The last word of data of eight bytes or more: its last eight bytes in one load, shifted down to those that the
    word holds. A copy of a length not known here would be a call.
*/
juce::uint64 lastWordOf(const juce::uint8* bytes, size_t size, size_t numWords)
{
    // For 10 bytes in 2 words this loads bytes 2 to 9 and shifts by 8 * (16 - 10) = 48 bits, which
    // leaves bytes 8 and 9 at the bottom and zeros above. The size must be at least 8, or the load
    // would start before the data.
    juce::uint64 last;
    std::memcpy(&last, bytes + size - 8, 8);
    return juce::ByteOrder::swapIfBigEndian(last) >> (8 * (8 * numWords - size));
}

/** The bytes in words of eight, the last one filled up with zeros. */
template <typename NumWords>
forcedinline void loadWords(const void* data, size_t size, NumWords count, juce::uint64* words)
{
    // The count must equal wordsFor(size). Given as an integral_constant, it is known to the
    // compiler, which can then unroll the loops.
    const size_t numWords = count;
    const auto* bytes = static_cast<const juce::uint8*>(data);

    if (size >= 8)
    {
        for (size_t i = 0; i + 1 < numWords; ++i)
            std::memcpy(words + i, bytes + 8 * i, 8);
        words[numWords - 1] = lastWordOf(bytes, size, numWords);
        return;
    }

    // Fewer than eight bytes are gathered singly, so that nothing beyond the data is read. Empty
    // data has no word to write.
    juce::uint64 last = 0;
    for (size_t i = 0; i < size; ++i)
        last |= (juce::uint64) bytes[i] << (8 * i);
    if (numWords > 0)
        words[0] = last;
}

juce::uint64 mixWord(juce::uint64 hash, juce::uint64 word)
{
    hash = (hash ^ word) * 1099511628211ull;
    // Multiplying carries differences only upwards, but slots are taken from the lowest bits, so
    // the upper bits are folded down.
    return hash ^ hash >> 29;
}

juce::uint64 hashWords(const juce::uint64* words, size_t numWords)
{
    // findIn repeats this hash with the same starting value; if the two differed, stored keys
    // would not be found.
    juce::uint64 hash = 14695981039346656037ull;
    for (size_t i = 0; i < numWords; ++i)
        hash = mixWord(hash, words[i]);
    return hash;
}

// Shorter masks come first, then bytes are compared from the last one back, unsigned, so a
// wildcard sorts after other values. F0 FF 01 F7 thus precedes F0 02 FF F7, because 01 is below
// FF, and data F0 02 01 F7, which fits both, goes to the former's modulators.
bool comesBefore(const NuvraMidiMaskTable::Entry* first, const NuvraMidiMaskTable::Entry* second)
{
    const auto& a = first->first;
    const auto& b = second->first;

    if (a.size() != b.size())
        return a.size() < b.size();
    return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend(), std::less<juce::uint8>());
}
} // namespace

void NuvraMidiMaskTable::add(const juce::MemoryBlock& mask, NuvraModulator& modulator)
{
    const Bytes key(mask.begin(), mask.end());

    // Mask F0 10 FF F7 has the layout 00 00 FF 00. Modulators with equal masks share one entry and
    // keep their order of addition.
    auto layout = key;
    for (auto& byte : layout)
        if ((juce::uint8) byte != midiMaskWildcard)
            byte = 0;

    layoutsByLength[key.size()][layout][key].push_back(&modulator);
    isFlat = false;
}

void NuvraMidiMaskTable::flatten()
{
    isFlat = true;
    flatLengths.clear();
    lengthIndex.clear();

    const auto entries = getSortedEntries();
    // Filled completely before an address is taken, because the slots store pointers into it.
    // These, and what find returns, hold until it is next refilled.
    sortedTargets.clear();
    sortedTargets.reserve(entries.size());
    for (const auto* entry : entries)
        sortedTargets.push_back(entry->second);

    const auto targetsOf = [&](const Entry& entry)
    {
        // Different entries have different masks, so the search ends at the entry itself.
        const auto place = std::lower_bound(entries.begin(), entries.end(), &entry, comesBefore);
        return &sortedTargets[(size_t) (place - entries.begin())];
    };

    size_t mostWords = 0;
    for (const auto& [length, layouts] : layoutsByLength)
    {
        const size_t numWords = wordsFor(length);
        mostWords = std::max(mostWords, numWords);
        // Lengths must come in ascending order here, as a shorter one would cut the index. Lengths
        // 8 and 10 leave -1 at 9.
        lengthIndex.resize(length + 1, -1);
        lengthIndex[length] = (int) flatLengths.size();
        auto& flatLength = flatLengths.emplace_back();
        flatLength.length = length;
        flatLength.numWords = numWords;

        for (const auto& [wildcards, masks] : layouts)
        {
            auto& flat = flatLength.layouts.emplace_back();
            flat.wildcards.resize(numWords);
            loadWords(wildcards.data(), length, numWords, flat.wildcards.data());

            // Less than half of the slots are ever taken: one mask gets 4 slots, three get 8. So
            // probing meets an empty slot and ends, and a power of two lets lastSlot serve as the
            // bit mask that wraps it around.
            const size_t slots = (size_t) juce::nextPowerOfTwo((int) masks.size() * 2 + 1);
            const size_t stride = numWords + 1;
            flat.lastSlot = slots - 1;
            flat.slots.assign(slots * stride, 0);

            // A key has 0xFF at the wildcards already, so it hashes as any data that it matches does once masked.
            std::vector<juce::uint64> key(numWords);
            for (const auto& entry : masks)
            {
                loadWords(entry.first.data(), length, numWords, key.data());
                auto slot = (size_t) hashWords(key.data(), numWords) & flat.lastSlot;
                while (flat.slots[slot * stride + numWords] != 0)
                    slot = (slot + 1) & flat.lastSlot;

                std::copy(key.begin(), key.end(), flat.slots.begin() + (std::ptrdiff_t)(slot * stride));
                // The word after the key holds the targets' address; 0 there marks an empty slot.
                flat.slots[slot * stride + numWords] =
                    (juce::uint64) reinterpret_cast<std::uintptr_t>(targetsOf(entry));
            }
        }
    }

    // Sized here, so that a find on a flat table allocates nothing.
    dataWords.resize(mostWords);
}

template <typename NumWords>
const NuvraMidiMaskTable::Targets* NuvraMidiMaskTable::findIn(const FlatLength& length, const void* bytes,
                                                              NumWords count, juce::uint64* data) const
{
    const size_t numWords = count;
    const size_t stride = numWords + 1;
    loadWords(bytes, length.length, count, data);

    // Sorted targets lie in key order, so the lowest address is the first mask.
    const Targets* best = nullptr;
    for (const auto& layout : length.layouts)
    {
        const auto* wildcards = layout.wildcards.data();
        juce::uint64 hash = 14695981039346656037ull;
        for (size_t i = 0; i < numWords; ++i)
            hash = mixWord(hash, data[i] | wildcards[i]);

        for (auto slot = (size_t) hash & layout.lastSlot;; slot = (slot + 1) & layout.lastSlot)
        {
            const auto* words = layout.slots.data() + slot * stride;
            if (words[numWords] == 0)
                break;

            bool same = true;
            // Compares all words without leaving early, which spares a branch for each.
            for (size_t i = 0; i < numWords; ++i)
                same &= (data[i] | wildcards[i]) == words[i];

            if (same)
            {
                const auto* found = reinterpret_cast<const Targets*>(static_cast<std::uintptr_t>(words[numWords]));
                if (best == nullptr || found < best)
                    best = found;
                // A layout holds a key once, so the remaining slots need no look, but another
                // layout may still have an earlier mask.
                break;
            }
        }
    }
    return best;
}

void NuvraMidiMaskTable::find(const void* data, size_t size, Targets& targets)
{
    if (const auto* found = find(data, size))
        targets.insert(targets.end(), found->begin(), found->end());
}

const NuvraMidiMaskTable::Targets* NuvraMidiMaskTable::find(const void* data, size_t size)
{
    if (!isFlat)
        flatten();

    // A mask fits only data of its own length; other sizes, and an empty table, end here.
    if (size >= lengthIndex.size() || lengthIndex[size] < 0)
        return nullptr;

    // Unrolled, in registers, for messages of up to four words, which SysEx parameter changes are.
    const auto& length = flatLengths[(size_t) lengthIndex[size]];
    juce::uint64 words[4];
    switch (length.numWords)
    {
    case 1: return findIn(length, data, std::integral_constant<size_t, 1>(), words);
    case 2: return findIn(length, data, std::integral_constant<size_t, 2>(), words);
    case 3: return findIn(length, data, std::integral_constant<size_t, 3>(), words);
    case 4: return findIn(length, data, std::integral_constant<size_t, 4>(), words);
    // Data from 33 bytes on is loaded into dataWords, a member, so two finds must not run on one
    // table at the same time.
    default: return findIn(length, data, length.numWords, dataWords.data());
    }
}

std::vector<const NuvraMidiMaskTable::Entry*> NuvraMidiMaskTable::getSortedEntries() const
{
    std::vector<const Entry*> entries;
    for (const auto& [length, layouts] : layoutsByLength)
        for (const auto& [layout, masks] : layouts)
            for (const auto& entry : masks)
                entries.push_back(&entry);

    std::sort(entries.begin(), entries.end(), comesBefore);
    return entries;
}

juce::String NuvraMidiMaskTable::maskText(const Entry& entry)
{
    return juce::String::toHexString(entry.first.data(), (int) entry.first.size());
}
