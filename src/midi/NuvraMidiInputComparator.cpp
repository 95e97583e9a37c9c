#include "midi/NuvraMidiInputComparator.h"

#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraManager.h"
#include "shared/MidiUtilities.h"
#include "shared/ModulatorMidi.h"

namespace
{
/** The bytes of a message of a numbered or channel type as a NuvraMidiMessage made from them holds them (a note-on of
    velocity 0 becomes a note-off), and the value in them.
*/
struct NormalisedMessage
{
    NormalisedMessage(NuvraMidiMessageType type, const juce::uint8* data, int size)
    {
        const bool valueOnly = type == ChannelPressure || type == ProgramChange;
        const bool asTheyAre = size == (valueOnly ? 2 : 3) && data[1] < 0x80 && (valueOnly || data[2] < 0x80) &&
                               !(type == NoteOff && (data[0] & 0xf0) == 0x90);

        if (asTheyAre)
        {
            this->size = size;
            std::copy_n(data, size, bytes);
            value = valueOnly ? data[1] : type == PitchWheel ? data[2] * 128 + data[1] : data[2];
            return;
        }

        const int number = getMidiMessageNumber(data, size);
        const int valueInData = getMidiMessageValue(data, size);
        const auto message = midiMessageOfType(type, valueInData >= 0 ? (data[0] & 0x0f) + 1 : 1,
                                               number >= 0 ? number & 0x7f : 1, std::max(valueInData, 0));
        this->size = std::min(message.getRawDataSize(), 3);
        std::copy_n(message.getRawData(), this->size, bytes);
        value = getMidiMessageValue(bytes, this->size);
    }

    juce::uint8 bytes[3] = {};
    int size = 0, value = 0;
};

/** The type that getMidiMessageType gives, without the call for SysEx: most of what a busy input carries. */
NuvraMidiMessageType typeOf(const NuvraMidiQueue::Event& event)
{
    return event.size > 0 && event.data[0] == 0xf0 ? SysEx : getMidiMessageType(event.data, event.size);
}
} // namespace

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

    // Held here: the matches' calls could change the vector as far as the compiler knows.
    const auto* event = events.data();
    const size_t numEvents = events.size();

    // Each message's type is worked out once, two messages before its match; past the end it counts as SysEx, for
    // which nothing is prefetched.
    const auto typeAt = [&](size_t i) { return i < numEvents ? typeOf(event[i]) : SysEx; };
    auto nextType = typeAt(0), typeAfterNext = typeAt(1);

    for (size_t i = 0; i < numEvents; ++i)
    {
        // A backlog that runs through slow scripts must not hold up the panel's deletion.
        if (thread != nullptr && thread->threadShouldExit())
            return;

        const auto messageType = std::exchange(nextType, std::exchange(typeAfterNext, typeAt(i + 2)));
        if (typeAfterNext != SysEx)
            prefetchTableOf(event[i + 2], typeAfterNext);
        if (nextType != SysEx)
            prefetchTargetsOf(event[i + 1], nextType);

        match(event[i], messageType);
    }

    panel.queueMidiMessages(events);
}

forcedinline void NuvraMidiInputComparator::match(const NuvraMidiQueue::Event& event, NuvraMidiMessageType messageType)
{
    if (isStale)
        refreshTables();

    // The look-ups change nothing, so the multi-message parts may be taken first.
    multiTargets.clear();
    if (!multi.isIdle())
        multi.match(event.data, event.size, event.time, multiTargets, multiMessage);

    if (messageType == SysEx)
    {
        if (const auto* targets = single.matchSysEx(event.data, event.size))
            moveSysExTargets(event, *targets);
    }
    else if (const auto targets = single.matchNumbered(messageType, event.data, event.size); !targets.empty())
        moveNumberedTargets(messageType, event, targets);

    for (auto* modulator : multiTargets)
    {
        modulator->getProcessor().setValueFromMIDI(multiMessage, type);
        panel.queueMultiMidiMessage(multiMessage);
    }
}

void NuvraMidiInputComparator::prefetchTableOf(const NuvraMidiQueue::Event& event, NuvraMidiMessageType messageType)
{
    // The table entries of the message after the next come nearer, so that the next one's can be read for its cells.
    if (!isStale)
        single.prefetchNumbered(messageType, event.data, event.size);
}

void NuvraMidiInputComparator::prefetchTargetsOf(const NuvraMidiQueue::Event& event, NuvraMidiMessageType messageType)
{
    // While one message is matched, the values of the next one's modulators come nearer.
    if (isStale)
        return;

    for (const auto& target : single.matchNumbered(messageType, event.data, event.size))
        if (target.directCell != nullptr)
            __builtin_prefetch(target.directCell, 1);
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

    auto& host = panel.getManager().getProcessor();
    for (auto* modulator : targets)
    {
        auto& processor = modulator->getProcessor();
        if (!processor.takeSysExValueDirectly(host, event.data, event.size, type))
            processor.setValueFromMIDI(event.data, event.size, type);
    }
}

void NuvraMidiInputComparator::moveNumberedTargets(NuvraMidiMessageType messageType, const NuvraMidiQueue::Event& event,
                                                   NuvraMidiInputComparatorSingle::Range targets)
{
    const NormalisedMessage incoming(messageType, event.data, event.size);
    auto& host = panel.getManager().getProcessor();

    // Each value is changed with a locked instruction, which waits for the memory before it: ask for all at once.
    for (const auto& target : targets)
        if (target.directCell != nullptr)
            __builtin_prefetch(target.directCell, 1);

    for (const auto& target : targets)
    {
        auto& processor = target.modulator->getProcessor();
        if (target.directCell == nullptr || !processor.takeMidiValueDirectly(*target.directCell, host, incoming.bytes,
                                                                             incoming.size, incoming.value, type))
            processor.setValueFromMIDI(incoming.bytes, incoming.size, type);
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
