#include "midi/NuvraMidiInputComparator.h"

#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "shared/ModulatorMidi.h"

NuvraMidiInputComparator::NuvraMidiInputComparator(NuvraPanel& owner, NuvraMIDIDeviceType deviceType)
    : panel(owner), type(deviceType), single(deviceType), multi(deviceType)
{
}

void NuvraMidiInputComparator::clearComparator(bool dontRehash)
{
    staysEmpty = dontRehash;
    isStale = true;
}

void NuvraMidiInputComparator::matchMidiBuffer(const Events& events)
{
    const NuvraPanel::ScopedModulatorUse use(panel);

    for (const auto& event : events)
    {
        // A backlog that runs through slow scripts must not hold up the panel's deletion.
        if (juce::Thread::currentThreadShouldExit())
            return;

        match(event);
    }

    for (const auto& event : events)
        panel.queueMidiMessage(event.data, event.size);
}

void NuvraMidiInputComparator::match(const NuvraMidiQueue::Event& event)
{
    singleTargets.clear();
    multiTargets.clear();
    {
        const juce::ScopedLock lock(tableLock);
        refreshTables();
        single.match(event.data, event.size, singleTargets);
        multi.match(event.data, event.size, event.time, multiTargets, multiMessage);
    }

    if (!singleTargets.empty())
        singleMessage.initializeFromData(event.data, event.size);

    for (auto* modulator : singleTargets)
        modulator->getProcessor().setValueFromMIDI(singleMessage, type);

    for (auto* modulator : multiTargets)
    {
        modulator->getProcessor().setValueFromMIDI(multiMessage, type);
        panel.queueMultiMidiMessage(multiMessage);
    }
}

juce::String NuvraMidiInputComparator::dumpTables()
{
    const NuvraPanel::ScopedModulatorUse use(panel);
    const juce::ScopedLock lock(tableLock);
    refreshTables();
    return single.dumpSingleTable() + multi.dumpTable();
}

void NuvraMidiInputComparator::refreshTables()
{
    if (!isStale)
        return;

    // Lowered before the panel is read, so that a change made meanwhile raises it again.
    isStale = false;
    single.clear();
    multi.clear();

    if (!staysEmpty)
        rehashComparator();
}

void NuvraMidiInputComparator::rehashComparator()
{
    for (auto* modulator : panel.getModulators())
        addModulator(*modulator);
}

void NuvraMidiInputComparator::addModulator(NuvraModulator& modulator)
{
    // Held throughout, so that the type, the number and the mask come from the same definition.
    const NuvraMidiMessage::ScopedLock lock(*modulator.getMidiMessagePtr(type));
    const auto messageType = getModulatorMidiMessageType(&modulator, type);

    if (messageType == Multi)
        multi.addModulator(modulator);
    else if (messageType >= CC && messageType <= PitchWheel)
        single.addModulator(modulator);
}
