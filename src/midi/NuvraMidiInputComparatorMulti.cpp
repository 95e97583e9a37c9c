/*
 * Recognises messages that arrive as several MIDI messages in a row. A part whose type occurs in
 * some modulator's message is appended to one run of bytes, and the whole run is looked up in the
 * mask table, so a hit needs a mask of exactly the run's length. The run is emptied by a hit, by a
 * long gap, or by reaching the longest message's length.
 */
#include "midi/NuvraMidiInputComparatorMulti.h"

#include "midi/NuvraMidiTableDump.h"
#include "midi/NuvraModulator.h"
#include "shared/MidiUtilities.h"

namespace
{
constexpr double longestGapInSeconds = 0.2;
}

void NuvraMidiInputComparatorMulti::addModulator(NuvraModulator& modulator)
{
    const auto& message = *modulator.getMidiMessagePtr(type);

    for (const auto& element : message.getElements())
    {
        // A note-on counts as a note-off while its velocity is 0, and the velocity is the value that changes.
        if ((midiByteAt(element.message, 0) & 0xf0) == 0x90)
            typesPresent.set(NoteOn).set(NoteOff);
        else
            typesPresent.set(getMidiMessageType(element.message));
    }

    longestLength = std::max(longestLength, (size_t) message.getSize());
    table.add(message.getInputMask(), modulator);
}

void NuvraMidiInputComparatorMulti::clear()
{
    table.clear();
    typesPresent.reset();
    longestLength = 0;
}

void NuvraMidiInputComparatorMulti::match(const juce::uint8* data, int size, double time,
                                          NuvraMidiMaskTable::Targets& targets, NuvraMidiMessage& wholeMessage)
{
    // The millisecond counter behind the times wraps around, so a gap may be negative.
    if (std::abs(time - std::exchange(lastArrival, time)) > longestGapInSeconds)
        dropParts();

    // A part of a foreign type is skipped without ending the run, though it has already moved
    // lastArrival on.
    if (typesPresent[getMidiMessageType(data, size)])
    {
        partBytes.insert(partBytes.end(), data, data + size);
        partSizes.push_back(size);
        table.find(partBytes.data(), partBytes.size(), targets);
    }

    if (!targets.empty())
        copyPartsTo(wholeMessage);

    // With a longest message of 9 bytes, three 3-byte parts that match nothing are dropped, and
    // the fourth starts a new run. After a clear without a refill longestLength is 0, so leftover
    // parts go at the next match.
    if (!targets.empty() || partBytes.size() >= longestLength)
        dropParts();
}

// partSizes gives back the boundaries that partBytes has lost: sizes 3 and 2 read bytes 0 to 2,
// then 3 to 4.
void NuvraMidiInputComparatorMulti::copyPartsTo(NuvraMidiMessage& message) const
{
    message.clearElements();

    const auto* part = partBytes.data();
    for (const int size : partSizes)
    {
        message.appendElement(part, size);
        part += size;
    }
}

void NuvraMidiInputComparatorMulti::dropParts()
{
    partBytes.clear();
    partSizes.clear();
}

juce::String NuvraMidiInputComparatorMulti::dumpTable() const
{
    const auto emptyLine = "\n*" + juce::String::repeatedString(" ", 75) + "*\n";
    const auto entries = table.getSortedEntries();
    juce::MemoryOutputStream text;

    for (const auto* entry : entries)
    {
        text << "\n*\t" << NuvraMidiMaskTable::maskText(*entry);
        for (const auto* modulator : entry->second)
            text << "\n*\t\t" << modulator->getName();
    }
    return frameTableDump("Multi", entries.size(), emptyLine + text.toUTF8() + emptyLine);
}
