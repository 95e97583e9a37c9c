#include "midi/NuvraMidiInputComparator.h"

#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "shared/MidiUtilities.h"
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
    const auto* thread = juce::Thread::getCurrentThread();

    for (const auto& event : events)
    {
        // A backlog that runs through slow scripts must not hold up the panel's deletion.
        if (thread != nullptr && thread->threadShouldExit())
            return;

        match(event);
    }

    for (const auto& event : events)
        panel.queueMidiMessage(event.data, event.size);
}

void NuvraMidiInputComparator::match(const NuvraMidiQueue::Event& event)
{
    refreshTables();
    const auto messageType = getMidiMessageType(event.data, event.size);
    const auto* sysExTargets = messageType == SysEx ? single.matchSysEx(event.data, event.size) : nullptr;
    const auto numberedTargets = messageType == SysEx ? NuvraMidiInputComparatorSingle::Range{}
                                                      : single.matchNumbered(messageType, event.data, event.size);

    multiTargets.clear();
    multi.match(event.data, event.size, event.time, multiTargets, multiMessage);

    if (sysExTargets != nullptr)
        moveSysExTargets(event, *sysExTargets);
    else if (!numberedTargets.empty())
        moveNumberedTargets(messageType, event, numberedTargets);

    for (auto* modulator : multiTargets)
    {
        modulator->getProcessor().setValueFromMIDI(multiMessage, type);
        panel.queueMultiMidiMessage(multiMessage);
    }
}

void NuvraMidiInputComparator::moveSysExTargets(const NuvraMidiQueue::Event& event,
                                                const NuvraMidiMaskTable::Targets& targets)
{
    // Data that a NuvraMidiMessage would not take for SysEx has no element to merge: that road says so.
    if (event.data[0] != 0xf0)
    {
        singleMessage.initializeFromData(event.data, event.size);
        for (auto* modulator : targets)
            modulator->getProcessor().setValueFromMIDI(singleMessage, type);
        return;
    }

    for (auto* modulator : targets)
        modulator->getProcessor().setValueFromMIDI(event.data, event.size, type);
}

void NuvraMidiInputComparator::moveNumberedTargets(NuvraMidiMessageType messageType, const NuvraMidiQueue::Event& event,
                                                   NuvraMidiInputComparatorSingle::Range targets)
{
    // The bytes that a NuvraMidiMessage made from the data holds: a note-on of velocity 0 becomes a note-off.
    const int number = getMidiMessageNumber(event.data, event.size);
    const int value = getMidiMessageValue(event.data, event.size);
    const auto normalised = midiMessageOfType(messageType, value >= 0 ? (event.data[0] & 0x0f) + 1 : 1,
                                              number >= 0 ? number & 0x7f : 1, std::max(value, 0));
    const auto* bytes = normalised.getRawData();
    const int size = normalised.getRawDataSize();
    const int valueInBytes = getMidiMessageValue(bytes, size);

    for (const auto& target : targets)
    {
        auto& processor = target.modulator->getProcessor();
        if (!target.takesBytesWhole || !processor.takeMidiValueDirectly(bytes, size, valueInBytes, type))
            processor.setValueFromMIDI(bytes, size, type);
    }
}

juce::String NuvraMidiInputComparator::dumpTables()
{
    // The matching thread's tables are its own, so the dump reads tables filled for it alone.
    const NuvraPanel::ScopedModulatorUse use(panel);
    NuvraMidiInputComparatorSingle singleTable(type);
    NuvraMidiInputComparatorMulti multiTable(type);

    if (!staysEmpty)
        fill(singleTable, multiTable);

    return singleTable.dumpSingleTable() + multiTable.dumpTable();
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
        fill(single, multi);
}

void NuvraMidiInputComparator::fill(NuvraMidiInputComparatorSingle& singleTable,
                                    NuvraMidiInputComparatorMulti& multiTable) const
{
    for (auto* modulator : panel.getModulators())
    {
        // Held throughout, so that the type, the number and the mask come from the same definition.
        const NuvraMidiMessage::ScopedLock lock(*modulator->getMidiMessagePtr(type));
        const auto messageType = getModulatorMidiMessageType(modulator, type);

        if (messageType == Multi)
            multiTable.addModulator(*modulator);
        else if (messageType >= CC && messageType <= PitchWheel)
            singleTable.addModulator(*modulator);
    }
}
