#include "plugin/NuvraVstIndexMap.h"

#include "components/NuvraComponentFactory.h"
#include "ids/NuvraIdentifiers.h"
#include "midi/NuvraModulator.h"

#include <algorithm>
#include <limits>
#include <set>

namespace
{
int nextAfter(const std::multiset<int>& indices)
{
    return indices.empty() ? 0 : juce::jmin(*indices.rbegin(), std::numeric_limits<int>::max() - 1) + 1;
}
} // namespace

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

int NuvraVstIndexMap::nextIndexAfterOpening(const juce::ValueTree& savedPanel)
{
    // As the canvas makes them, in the panel's order: a control that is not static registers under the next index
    // when it is made, then moves to its saved one (-1 moves nothing). The saved export flag comes last, when the
    // panel is bootstrapped, and takes out those exported no more.
    std::multiset<int> registered, exported;

    for (const auto& modulator : savedPanel)
    {
        const auto component = modulator.getChildWithName(Ids::component);
        if (!modulator.hasType(Ids::modulator) || !component.isValid())
            continue;

        const auto type = component[Ids::uiType].toString();
        if (type.isEmpty() || NuvraComponentFactory::isStaticComponentType(type))
            continue;

        const int made = nextAfter(registered);
        const int saved = modulator.hasProperty(Ids::vstIndex) ? (int) modulator[Ids::vstIndex] : made;
        const int index = saved == -1 ? made : saved;
        registered.insert(index);

        if ((bool) modulator.getProperty(Ids::modulatorVstExported, true))
            exported.insert(index);
    }

    return nextAfter(exported);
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
