#include "plugin/NuvraVstIndexMap.h"

#include "ids/NuvraIdentifiers.h"
#include "midi/NuvraModulator.h"

#include <algorithm>
#include <limits>

void NuvraVstIndexMap::add(NuvraModulator* modulator, int index)
{
    if (modulator == nullptr || !modulator->getProperty(Ids::modulatorVstExported))
        return;

    const auto* known = indices.find(modulator);
    if (known != nullptr && index == -1)
        return;

    sendChangeMessage();

    {
        const juce::ScopedLock scopedLock(lock);
        if (known != nullptr)
            entries.erase(find(modulator, *known));

        const auto place = std::upper_bound(entries.begin(), entries.end(), index,
                                            [](int wanted, const Entry& entry) { return wanted < entry.index; });
        entries.insert(place, {index, modulator});
    }

    *indices.insert(modulator).first = index;
}

void NuvraVstIndexMap::remove(NuvraModulator* modulator)
{
    const auto* known = indices.find(modulator);
    if (known == nullptr)
        return;

    sendChangeMessage();

    {
        const juce::ScopedLock scopedLock(lock);
        entries.erase(find(modulator, *known));
    }
    indices.erase(modulator);
}

void NuvraVstIndexMap::removeModulatorsOf(const NuvraPanel& panel)
{
    const auto ofPanel = [&panel](const Entry& entry) { return &entry.modulator->getOwnerPanel() == &panel; };
    if (std::none_of(entries.begin(), entries.end(), ofPanel))
        return;

    sendChangeMessage();

    // Every registered modulator has one entry, through which it leaves the indices.
    for (const auto& entry : entries)
        if (ofPanel(entry))
            indices.erase(entry.modulator);

    const juce::ScopedLock scopedLock(lock);
    entries.erase(std::remove_if(entries.begin(), entries.end(), ofPanel), entries.end());
}

bool NuvraVstIndexMap::contains(const NuvraModulator* modulator) const
{
    return indices.contains(modulator);
}

NuvraModulator* NuvraVstIndexMap::getModulator(int index) const
{
    const juce::ScopedLock scopedLock(lock);
    const auto found = std::lower_bound(entries.begin(), entries.end(), index,
                                        [](const Entry& entry, int wanted) { return entry.index < wanted; });
    return found != entries.end() && found->index == index ? found->modulator : nullptr;
}

int NuvraVstIndexMap::getNextIndex() const
{
    const juce::ScopedLock scopedLock(lock);

    // Indices come from panel files, so the largest may leave no room above it.
    return entries.empty() ? 0 : juce::jmin(entries.back().index, std::numeric_limits<int>::max() - 1) + 1;
}

int NuvraVstIndexMap::getLastIndex() const
{
    const juce::ScopedLock scopedLock(lock);
    return entries.empty() ? 0 : entries.back().index;
}

// The one writer searches without the lock, so that the audio thread never waits for a search.
std::vector<NuvraVstIndexMap::Entry>::const_iterator NuvraVstIndexMap::find(const NuvraModulator* modulator,
                                                                            int index) const
{
    auto found = std::lower_bound(entries.begin(), entries.end(), index,
                                  [](const Entry& entry, int wanted) { return entry.index < wanted; });
    while (found->modulator != modulator)
        ++found;
    return found;
}
