#pragma once

#include "panel/NuvraPointerMap.h"
#include "shared/Juce.h"
#include "shared/Threading.h"

#include <vector>

class NuvraModulator;
class NuvraPanel;

/** Maps a host parameter index to the modulator that answers for it; one map serves all panels.
    It changes on the message thread only, and any thread may read it. A change message says that
    the parameters may have other names now. */
class NuvraVstIndexMap : public juce::ChangeBroadcaster
{
public:
    /** Registers an exported modulator, or moves it. The index -1 never replaces a registration. */
    void add(NuvraModulator* modulator, int index);

    /** Once this returns, no other thread is using the modulator through withModulator. */
    void remove(NuvraModulator* modulator);

    /** remove() for every modulator of the panel, in one pass and under one lock. */
    void removeModulatorsOf(const NuvraPanel& panel);

    /** Message thread only. */
    bool contains(const NuvraModulator* modulator) const;

    /** The modulator registered first under the index, or null. Off the message thread the
        result may be deleted at any moment: use withModulator there. */
    NuvraModulator* getModulator(int index) const;

    /** Calls function (NuvraModulator&) if the index has a modulator, and tells whether it had.
        Off the message thread it runs under the map's lock, so it must be short and call no Lua. */
    template <typename Function>
    bool withModulator(int index, Function&& function) const
    {
        const auto call = [&function](NuvraModulator* modulator)
        {
            if (modulator != nullptr)
                function(*modulator);

            return modulator != nullptr;
        };

        // Only the message thread deletes modulators, so it need not keep the audio thread waiting.
        if (isOnMessageThread())
            return call(getModulator(index));

        const juce::ScopedLock scopedLock(lock);
        return call(getModulator(index));
    }

    /** The largest index plus one; 0 for an empty map. */
    int getNextIndex() const;

    /** The largest index; 0 for an empty map. */
    int getLastIndex() const;

    /** What getNextIndex gives once the saved panel is open in an empty map: its modulators take the indices that
        opening it gives them (a control made without an index takes the next one, -1 keeps that one), and those
        whose export is off leave. For a host that fixes its parameters before the panel can open. */
    static int nextIndexAfterOpening(const juce::ValueTree& savedPanel);

private:
    struct Entry
    {
        int index;
        NuvraModulator* modulator;
    };

    /** The modulator's entry, which must be there under the index. */
    std::vector<Entry>::const_iterator find(const NuvraModulator* modulator, int index) const;

    juce::CriticalSection lock;
    std::vector<Entry> entries; // by index, equal indices in order of registration

    // Each registered modulator's index, so that finding its entry takes no walk over all of them. The one writer's.
    NuvraPointerMap<const NuvraModulator, int> indices;
};
