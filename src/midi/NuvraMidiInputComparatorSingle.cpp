#include "midi/NuvraMidiInputComparatorSingle.h"

#include "midi/NuvraMidiTableDump.h"
#include "midi/NuvraModulator.h"
#include "shared/MidiUtilities.h"
#include "shared/ModulatorMidi.h"

namespace
{
void dumpEntry(juce::OutputStream& text, const juce::String& index, const NuvraMidiMaskTable::Targets& targets)
{
    text << "\n\tindex=" << index << " targets=" << (int) targets.size();
    for (const auto* modulator : targets)
        text << "\n\t\ttarget=" << modulator->getName();
}
} // namespace

void NuvraMidiInputComparatorSingle::addModulator(NuvraModulator& modulator)
{
    const auto& message = *modulator.getMidiMessagePtr(type);

    if (message.getType() == SysEx)
    {
        sysExTable.add(message.getInputMask(), modulator);
        return;
    }

    auto& table = numberTables[message.getType()];
    const auto index = (size_t) (getModulatorMidiMessageNumber(&modulator, type) + 1);
    table.resize(std::max(table.size(), index + 1));
    table[index].push_back({&modulator, message.getChannel()});
}

void NuvraMidiInputComparatorSingle::clear()
{
    numberTables = {};
    sysExTable.clear();
}

void NuvraMidiInputComparatorSingle::match(const juce::uint8* data, int size, NuvraMidiMaskTable::Targets& targets)
{
    const auto messageType = getMidiMessageType(data, size);

    if (messageType == SysEx)
    {
        sysExTable.find(data, (size_t) size, targets);
        return;
    }

    const auto index = (size_t) (getMidiMessageNumber(data, size) + 1);
    if (messageType > PitchWheel || index >= numberTables[messageType].size())
        return;

    const int channel = (data[0] & 0x0f) + 1;
    for (const auto& target : numberTables[messageType][index])
        if (target.channel == channel)
            targets.push_back(target.modulator);
}

juce::String NuvraMidiInputComparatorSingle::dumpSingleTable() const
{
    juce::String text;
    for (const auto messageType : {CC, Aftertouch, ChannelPressure, NoteOn, NoteOff, ProgramChange, PitchWheel})
        text << dumpNumberTable(messageType);
    return text + dumpSysExTable();
}

juce::String NuvraMidiInputComparatorSingle::dumpNumberTable(NuvraMidiMessageType messageType) const
{
    const auto& table = numberTables[messageType];
    juce::MemoryOutputStream text;
    size_t numEntries = 0;

    for (size_t index = 0; index < table.size(); ++index)
    {
        if (table[index].empty())
            continue;

        NuvraMidiMaskTable::Targets modulators;
        for (const auto& target : table[index])
            modulators.push_back(target.modulator);

        dumpEntry(text, juce::String((int) index - 1), modulators);
        ++numEntries;
    }
    return frameTableDump("type: " + midiMessageTypeToString(messageType) + ",", numEntries, text.toUTF8());
}

juce::String NuvraMidiInputComparatorSingle::dumpSysExTable() const
{
    const auto entries = sysExTable.getSortedEntries();
    juce::MemoryOutputStream text;

    for (const auto* entry : entries)
        dumpEntry(text, NuvraMidiMaskTable::maskText(*entry), entry->second);
    return frameTableDump("SysEx", entries.size(), text.toUTF8());
}
