#pragma once

#include "midi/NuvraMidiInputComparatorMulti.h"
#include "midi/NuvraMidiInputComparatorSingle.h"
#include "shared/NuvraMidiQueue.h"

class NuvraPanel;

/** Hands incoming MIDI to the modulators whose message it is, and then to the panel's scripts.

    Changes only mark the tables as stale, and whoever uses them next refills them from the panel. So a thousand changes
    cost one refill, no change ever waits for a match, and a stale table's modulators are never touched.
*/
class NuvraMidiInputComparator
{
public:
    /** Each with its time of arrival in seconds. */
    using Events = std::vector<NuvraMidiQueue::Event>;

    NuvraMidiInputComparator(NuvraPanel& panel, NuvraMIDIDeviceType type);

    /** Empties the tables; unless told otherwise, they fill again with all the panel's modulators. Takes no lock. */
    void clearComparator(bool dontRehash);

    /** Tables that are filled follow the panel's modulators; empty ones stay empty. Takes no lock. */
    void modulatorsChanged() { isStale = true; }

    /** From one thread at a time, which holds no lock: the modulators may call Lua. */
    void matchMidiBuffer(const Events& events);

    juce::String dumpTables();

private:
    void match(const NuvraMidiQueue::Event& event);
    void refreshTables();
    void rehashComparator();
    void addModulator(NuvraModulator& modulator);

    NuvraPanel& panel;
    const NuvraMIDIDeviceType type;
    std::atomic<bool> isStale{false}, staysEmpty{true};

    juce::CriticalSection tableLock;
    NuvraMidiInputComparatorSingle single;
    NuvraMidiInputComparatorMulti multi;

    // Kept from one match to the next for their storage.
    NuvraMidiMaskTable::Targets singleTargets, multiTargets;
    NuvraMidiMessage singleMessage, multiMessage;

    JUCE_DECLARE_NON_COPYABLE(NuvraMidiInputComparator)
};
