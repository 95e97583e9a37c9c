#pragma once

#include "midi/NuvraMidiInputComparatorMulti.h"
#include "midi/NuvraMidiInputComparatorSingle.h"
#include "shared/NuvraMidiQueue.h"

class NuvraPanel;

/** Hands incoming MIDI to the modulators whose message it is, and then to the panel's scripts.

    Changes only mark the tables as stale, and the matching thread refills them from the panel before its next match. So
    a thousand changes cost one refill, no change ever waits for a match, and a stale table's modulators are never
    touched. The tables are the matching thread's alone, so matching takes no lock of its own.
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
    void match(const NuvraMidiQueue::Event& event, NuvraMidiMessageType messageType);
    void prefetchTableOf(const NuvraMidiQueue::Event& event, NuvraMidiMessageType messageType);
    void prefetchTargetsOf(const NuvraMidiQueue::Event& event, NuvraMidiMessageType messageType);
    void moveSysExTargets(const NuvraMidiQueue::Event& event, const NuvraMidiMaskTable::Targets& targets);
    void moveNumberedTargets(NuvraMidiMessageType messageType, const NuvraMidiQueue::Event& event,
                             NuvraMidiInputComparatorSingle::Range targets);
    void refreshTables();
    void fill(NuvraMidiInputComparatorSingle& singleTable, NuvraMidiInputComparatorMulti& multiTable) const;

    NuvraPanel& panel;
    const NuvraMIDIDeviceType type;
    std::atomic<bool> isStale{false}, staysEmpty{true};

    NuvraMidiInputComparatorSingle single;
    NuvraMidiInputComparatorMulti multi;

    // Kept from one match to the next for their storage.
    NuvraMidiMaskTable::Targets multiTargets;
    NuvraMidiMessage singleMessage, multiMessage;

    JUCE_DECLARE_NON_COPYABLE(NuvraMidiInputComparator)
};
