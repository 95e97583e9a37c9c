#include "midi/NuvraMidiMaskTable.h"

#include "shared/MidiUtilities.h"

namespace
{
size_t wordsFor(size_t size)
{
    return (size + 7) / 8;
}

/** The bytes in words of eight, the last one filled up with zeros. */
void loadWords(const void* data, size_t size, juce::uint64* words)
{
    const auto* bytes = static_cast<const juce::uint8*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8)
        std::memcpy(words++, bytes + i, 8);

    // Byte by byte: a copy of a length not known here would be a call.
    if (i < size)
    {
        juce::uint64 last = 0;
        for (int shift = 0; i < size; ++i, shift += 8)
            last |= (juce::uint64) bytes[i] << shift;
        *words = last;
    }
}

bool sameWords(const juce::uint64* a, const juce::uint64* b, size_t numWords)
{
    for (size_t i = 0; i < numWords; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

juce::uint64 hashWords(const juce::uint64* words, size_t numWords)
{
    juce::uint64 hash = 14695981039346656037ull;
    for (size_t i = 0; i < numWords; ++i)
    {
        hash = (hash ^ words[i]) * 1099511628211ull;
        hash ^= hash >> 29;
    }
    return hash;
}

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

    size_t mostWords = 0;
    for (const auto& [length, layouts] : layoutsByLength)
    {
        const size_t numWords = wordsFor(length);
        mostWords = std::max(mostWords, numWords);
        auto& flatLength = flatLengths.emplace_back(FlatLength{length, {}});

        for (const auto& [wildcards, masks] : layouts)
        {
            auto& flat = flatLength.layouts.emplace_back();
            flat.wildcards.resize(numWords);
            loadWords(wildcards.data(), length, flat.wildcards.data());

            const size_t slots = (size_t) juce::nextPowerOfTwo((int) masks.size() * 2 + 1);
            const size_t stride = numWords + 1;
            flat.slots.assign(slots * stride, 0);

            // A key has 0xFF at the wildcards already, so it hashes as any data that it matches does once masked.
            std::vector<juce::uint64> key(numWords);
            for (const auto& entry : masks)
            {
                loadWords(entry.first.data(), length, key.data());
                auto slot = (size_t) hashWords(key.data(), numWords) & (slots - 1);
                while (flat.slots[slot * stride + numWords] != 0)
                    slot = (slot + 1) & (slots - 1);

                std::copy(key.begin(), key.end(), flat.slots.begin() + (std::ptrdiff_t)(slot * stride));
                flat.slots[slot * stride + numWords] = (juce::uint64) reinterpret_cast<std::uintptr_t>(&entry);
            }
        }
    }

    dataWords.resize(mostWords);
    maskedWords.resize(mostWords);
}

const NuvraMidiMaskTable::Entry* NuvraMidiMaskTable::findIn(const FlatLayout& layout, size_t numWords)
{
    auto* masked = maskedWords.data();
    for (size_t i = 0; i < numWords; ++i)
        masked[i] = dataWords[i] | layout.wildcards[i];

    const size_t stride = numWords + 1;
    const size_t last = layout.slots.size() / stride - 1;
    for (auto slot = (size_t) hashWords(masked, numWords) & last;; slot = (slot + 1) & last)
    {
        const auto* words = layout.slots.data() + slot * stride;
        if (words[numWords] == 0)
            return nullptr;
        if (sameWords(masked, words, numWords))
            return reinterpret_cast<const Entry*>(static_cast<std::uintptr_t>(words[numWords]));
    }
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

    const auto length = std::find_if(flatLengths.begin(), flatLengths.end(),
                                     [size](const FlatLength& each) { return each.length == size; });
    if (length == flatLengths.end())
        return nullptr;

    const size_t numWords = wordsFor(size);
    loadWords(data, size, dataWords.data());

    const Entry* best = nullptr;
    for (const auto& layout : length->layouts)
        if (const auto* entry = findIn(layout, numWords);
            entry != nullptr && (best == nullptr || comesBefore(entry, best)))
            best = entry;

    return best != nullptr ? &best->second : nullptr;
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
