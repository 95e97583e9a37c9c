#include "midi/NuvraMidiMaskTable.h"

#include "shared/MidiUtilities.h"

namespace
{
/** FNV-1a of the bytes, with 0xFF wherever the wildcards have it. */
juce::uint64 hashMasked(const juce::uint8* data, const char* wildcards, size_t size)
{
    juce::uint64 hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ (juce::uint8)(data[i] | (juce::uint8) wildcards[i])) * 1099511628211ull;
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

    for (const auto& [length, layouts] : layoutsByLength)
    {
        auto& flatLength = flatLengths.emplace_back(FlatLength{length, {}});
        for (const auto& [wildcards, masks] : layouts)
        {
            auto& flat = flatLength.layouts.emplace_back(FlatLayout{wildcards, {}, {}});
            const size_t slots = juce::nextPowerOfTwo((int) masks.size() * 2 + 1);
            flat.hashes.assign(slots, 0);
            flat.entries.assign(slots, nullptr);

            // A key has 0xFF at the wildcards already, so its hash is that of any data that it matches.
            for (const auto& entry : masks)
            {
                const auto* key = reinterpret_cast<const juce::uint8*>(entry.first.data());
                const auto hash = hashMasked(key, wildcards.data(), length);
                auto slot = (size_t) hash & (slots - 1);
                while (flat.entries[slot] != nullptr)
                    slot = (slot + 1) & (slots - 1);

                flat.hashes[slot] = hash;
                flat.entries[slot] = &entry;
            }
        }
    }
}

const NuvraMidiMaskTable::Entry* NuvraMidiMaskTable::findIn(const FlatLayout& layout, const juce::uint8* data,
                                                            size_t size)
{
    const auto hash = hashMasked(data, layout.wildcards.data(), size);
    const size_t last = layout.entries.size() - 1;

    for (auto slot = (size_t) hash & last; layout.entries[slot] != nullptr; slot = (slot + 1) & last)
    {
        if (layout.hashes[slot] != hash)
            continue;

        const auto& key = layout.entries[slot]->first;
        bool same = true;
        for (size_t i = 0; i < size && same; ++i)
            same = (juce::uint8) key[i] == (juce::uint8)(data[i] | (juce::uint8) layout.wildcards[i]);
        if (same)
            return layout.entries[slot];
    }
    return nullptr;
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

    const Entry* best = nullptr;
    for (const auto& layout : length->layouts)
        if (const auto* entry = findIn(layout, static_cast<const juce::uint8*>(data), size);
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
