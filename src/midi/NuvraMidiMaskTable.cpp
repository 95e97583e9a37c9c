#include "midi/NuvraMidiMaskTable.h"

#include "shared/MidiUtilities.h"

namespace
{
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
}

void NuvraMidiMaskTable::find(const void* data, size_t size, Targets& targets)
{
    if (const auto* found = find(data, size))
        targets.insert(targets.end(), found->begin(), found->end());
}

const NuvraMidiMaskTable::Targets* NuvraMidiMaskTable::find(const void* data, size_t size)
{
    const auto layouts = layoutsByLength.find(size);
    if (layouts == layoutsByLength.end())
        return nullptr;

    const Entry* best = nullptr;
    probe.resize(size);

    for (const auto& [layout, masks] : layouts->second)
    {
        std::transform(layout.begin(), layout.end(), static_cast<const char*>(data), probe.begin(),
                       std::bit_or<char>());

        if (const auto entry = masks.find(probe);
            entry != masks.end() && (best == nullptr || comesBefore(&*entry, best)))
            best = &*entry;
    }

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
