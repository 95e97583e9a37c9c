/*
 * Builds, classifies, splits and matches MIDI messages at byte level. NuvraMidiMessageType ties
 * the parts together: it indexes the two tables behind midiMessageOfType and the name lookups, and
 * getMidiMessageType derives it back from raw bytes for the number, value and mask functions. For
 * matching, makeInputMask turns an element into a byte pattern and maskedMatch compares data with
 * it. The functions at the end move messages into buffers, between them, or from one message to
 * another.
 */
#include "shared/MidiUtilities.h"

#include "midi/NuvraMidiMessage.h"
#include "midi/NuvraSysexProcessor.h"
#include "plugin/NuvraLog.h"
#include "shared/Utilities.h"

namespace
{
// Indexed by NuvraMidiMessageType, as is statusBytes, so both must follow the order of that enum.
// The names also serve to parse multi-message entries: changing one changes which entries are
// understood.
constexpr const char* typeNames[numMidiMessageTypes] = {"CC",         "Aftertouch", "ChannelPressure", "NoteOn",
                                                        "NoteOff",    "SysEx",      "Multi",           "ProgramChange",
                                                        "PitchWheel", "None",       "MidiClock",       "MidiContinue",
                                                        "MidiStop",   "MidiStart",  "ActiveSense"};

/** The status byte of each type on channel 1; 0 for the types without fixed bytes. */
constexpr int statusBytes[numMidiMessageTypes] = {0xb0, 0xa0, 0xd0, 0x90, 0x80, 0,    0,   0xc0,
                                                  0xe0, 0,    0xf8, 0xfb, 0xfc, 0xfa, 0xfe};

// These types share one layout: the number in byte 1, the value in byte 2.
bool hasNumberByte(NuvraMidiMessageType type)
{
    return type == CC || type == Aftertouch || type == NoteOn || type == NoteOff;
}

bool hasOnlyValueByte(NuvraMidiMessageType type)
{
    return type == ChannelPressure || type == ProgramChange;
}

// Values above 127 stick at 127. The mask matters for negative ones, which min lets through: it
// keeps bit 7 clear, so the result cannot be taken for a status byte.
int dataByte(int value)
{
    return std::min(value, 0x7f) & 0x7f;
}

/** JUCE's constructor from bytes insists on at least one; its stream parser yields none for a data
    byte that no status byte precedes.
*/
juce::MidiMessage emptyMidiMessage()
{
    const juce::uint8 strayDataByte = 0;
    int bytesUsed = 0;
    return {&strayDataByte, 1, bytesUsed, 0};
}

/** None for a name that is not that of a channel message. */
NuvraMidiMessageType channelMessageTypeFromName(const juce::String& name)
{
    for (const auto type : {CC, Aftertouch, ChannelPressure, NoteOn, NoteOff, ProgramChange, PitchWheel})
        if (name == typeNames[type])
            return type;

    return None;
}

void maskByte(juce::MemoryBlock& mask, int index, int byte = midiMaskWildcard)
{
    // The cast turns a negative index into a huge one, so this one test rejects both ends.
    if (static_cast<size_t>(index) < mask.getSize())
        mask[index] = static_cast<char>(byte);
}

// Constants keep the byte that the message has. A global variable puts in its current value, or
// leaves the message's byte alone when it is below 0; other tokens become wildcards. The mask is a
// snapshot: a later change of the variable shows only in a new mask.
void maskTokens(juce::MemoryBlock& mask, const NuvraSysexTokens& tokens, const NuvraGlobalVariables& globalVariables)
{
    for (const auto& token : tokens)
    {
        if (token.type == NuvraSysexTokenType::GlobalVariable)
        {
            if (const int variable = globalVariables[token.additionalData]; variable >= 0)
                maskByte(mask, token.position, variable);
        }
        else if (token.type != NuvraSysexTokenType::Constant)
        {
            maskByte(mask, token.position);
        }
    }
}
} // namespace

juce::MidiMessage midiMessageFromBytes(const juce::uint8* data, int size)
{
    return size > 0 ? juce::MidiMessage(data, size, 0.0) : emptyMidiMessage();
}

juce::MidiMessage midiMessageFromHexString(const juce::String& hexText)
{
    const auto bytes = memoryBlockFromHexString(hexText);
    return midiMessageFromBytes(static_cast<const juce::uint8*>(bytes.getData()), static_cast<int>(bytes.getSize()));
}

juce::MidiMessage midiMessageOfType(NuvraMidiMessageType type, int channel, int number, int value)
{
    const int status = juce::isPositiveAndBelow(static_cast<int>(type), numMidiMessageTypes) ? statusBytes[type] : 0;

    if (status == 0)
        return emptyMidiMessage();

    // Real-time messages are the status byte alone, so channel, number and value are ignored.
    if (status > 0xf0)
        return juce::MidiMessage(status);

    const int channelStatus = status | midiChannelNibble(channel);

    if (hasNumberByte(type))
        return {channelStatus, dataByte(number), dataByte(value)};

    if (hasOnlyValueByte(type))
        return {channelStatus, dataByte(value)};

    // The low seven bits go first: 8192 becomes the data bytes 0 and 64. Only the upper end is
    // limited here; the masks cut a negative value to its low 14 bits.
    const int position = std::min(value, 0x3fff);
    return {channelStatus, position & 0x7f, (position >> 7) & 0x7f};
}

NuvraMidiMessageType getMidiMessageType(const juce::uint8* data, int size)
{
    const int status = midiByteAt(data, size, 0);

    switch (status < 0xf0 ? status & 0xf0 : status)
    {
    case 0x80: return NoteOff;
    // In MIDI a note-on with velocity 0 is a note-off. One cut short before its velocity counts
    // the same.
    case 0x90: return midiByteAt(data, size, 2) != 0 ? NoteOn : NoteOff;
    case 0xa0: return Aftertouch;
    case 0xb0: return CC;
    case 0xc0: return ProgramChange;
    case 0xd0: return ChannelPressure;
    case 0xe0: return PitchWheel;
    case 0xf8: return MidiClock;
    case 0xfa: return MidiClockStart;
    case 0xfb: return MidiClockContinue;
    case 0xfc: return MidiClockStop;
    case 0xfe: return ActiveSense;
    default: return SysEx;
    }
}

NuvraMidiMessageType getMidiMessageType(const juce::MidiMessage& message)
{
    return getMidiMessageType(message.getRawData(), message.getRawDataSize());
}

juce::String midiMessageTypeToString(int type)
{
    return typeNames[juce::isPositiveAndBelow(type, numMidiMessageTypes) ? type : None];
}

int getMidiMessageNumber(const juce::uint8* data, int size)
{
    return hasNumberByte(getMidiMessageType(data, size)) ? midiByteAt(data, size, 1) : -1;
}

int getMidiMessageNumber(const juce::MidiMessage& message)
{
    return getMidiMessageNumber(message.getRawData(), message.getRawDataSize());
}

int getMidiMessageValue(const juce::uint8* data, int size)
{
    const auto type = getMidiMessageType(data, size);

    if (hasNumberByte(type))
        return midiByteAt(data, size, 2);

    if (hasOnlyValueByte(type))
        return midiByteAt(data, size, 1);

    return type == PitchWheel ? midiByteAt(data, size, 2) * 128 + midiByteAt(data, size, 1) : -1;
}

NuvraSplitKind splitKindFromName(const juce::String& name)
{
    static constexpr std::pair<const char*, NuvraSplitKind> kinds[] = {
        {"LSB7bitValue", NuvraSplitKind::LSB7bitValue},
        {"MSB7bitValue", NuvraSplitKind::MSB7bitValue},
        {"LSB4bitValue", NuvraSplitKind::LSB4bitValue},
        {"MSB4bitValue", NuvraSplitKind::MSB4bitValue},
        {"GlobalVariable", NuvraSplitKind::GlobalVariable},
        {"LUA", NuvraSplitKind::LUA},
        {"Formula", NuvraSplitKind::Formula}};

    for (const auto& [kindName, kind] : kinds)
        if (name == kindName)
            return kind;

    return NuvraSplitKind::ByteValue;
}

// For 300, the 7-bit kinds give 44 and 2, the 4-bit kinds 12 and 2. The 4-bit pair covers only the
// low eight bits, so anything above them is lost. GlobalVariable, LUA and Formula pass the value
// through like ByteValue.
int splitValue(int value, NuvraSplitKind kind)
{
    switch (kind)
    {
    case NuvraSplitKind::LSB7bitValue: return value & 0x7f;
    case NuvraSplitKind::MSB7bitValue: return value >> 7;
    case NuvraSplitKind::LSB4bitValue: return value & 0x0f;
    case NuvraSplitKind::MSB4bitValue: return (value >> 4) & 0x0f;
    default: return value;
    }
}

// The parts of a pair add up to the value: for 300, 2 << 7 is 256, plus 44. The low kinds only
// need the mask that splitValue applies.
int valueFromSplitByte(int byte, NuvraSplitKind kind)
{
    switch (kind)
    {
    case NuvraSplitKind::MSB7bitValue: return (byte & 0x7f) << 7;
    case NuvraSplitKind::MSB4bitValue: return (byte & 0x0f) << 4;
    default: return splitValue(byte, kind);
    }
}

juce::BigInteger valueFromSplitBigInteger(int byte, NuvraSplitKind kind)
{
    return valueFromSplitByte(byte, kind);
}

NuvraMidiMessageEx parseMultiMessageEntry(const juce::String& entry, int channel, int number, int value)
{
    const auto fields = juce::StringArray::fromTokens(entry, ",", "\"'");

    if (fields.size() < 5)
        return {};

    // A SysEx entry carries its formula in the sixth field; with only five, StringArray gives an
    // empty string rather than failing. Channel, number and value are not used here.
    if (fields[0] == typeNames[SysEx])
        return tokeniseSysExFormula(fields[5]);

    const auto type = channelMessageTypeFromName(fields[0]);
    // An unknown name still gives an element, with a default message, which goes on to take the
    // splits and overrides.
    auto element = type == None ? NuvraMidiMessageEx() : NuvraMidiMessageEx(midiMessageOfType(type, channel, 0, 0));

    element.numberSplit = splitKindFromName(fields[1]);
    element.valueSplit = splitKindFromName(fields[2]);
    element.numberOverride = fields[3].getIntValue();
    element.valueOverride = fields[4].getIntValue();
    element.setNumber(number);
    element.setValue(value);
    return element;
}

// A note-on 90 3c 64 gives 90 3c ff: status, channel and number must match, while the value is
// free. A program change c0 05 gives c0 ff. The tokens matter only for SysEx.
juce::MemoryBlock makeInputMask(const NuvraMidiMessageEx& element, const NuvraSysexTokens& tokens,
                                const NuvraGlobalVariables& globalVariables)
{
    const auto& message = element.message;
    const auto type = getMidiMessageType(message);
    juce::MemoryBlock mask(message.getRawData(), static_cast<size_t>(message.getRawDataSize()));

    if (hasNumberByte(type))
        maskByte(mask, 2);
    else if (hasOnlyValueByte(type))
        maskByte(mask, 1);
    else if (midiByteAt(message, 0) == 0xf0)
        maskTokens(mask, tokens, globalVariables);
    else
        mask.reset();

    return mask;
}

// Given both ends, std::equal compares the lengths too: 90 3c ff matches 90 3c 40 but no message
// of two bytes, and an empty mask matches only empty data.
bool maskedMatch(const juce::MemoryBlock& mask, const juce::uint8* data, int size)
{
    const auto* maskBytes = static_cast<const juce::uint8*>(mask.getData());

    return std::equal(maskBytes, maskBytes + mask.getSize(), data, data + size,
                      [](juce::uint8 wanted, juce::uint8 byte)
                      { return wanted == byte || wanted == midiMaskWildcard; });
}

bool maskedMatch(const juce::MemoryBlock& mask, const juce::MemoryBlock& data)
{
    return maskedMatch(mask, static_cast<const juce::uint8*>(data.getData()), static_cast<int>(data.getSize()));
}

juce::BigInteger bigIntegerFromMemoryBlock(const juce::MemoryBlock& block)
{
    juce::BigInteger number;
    number.loadFromMemoryBlock(block);
    return number;
}

void addMidiEvent(juce::MidiBuffer& buffer, const juce::MidiMessage& message, int samplePosition)
{
    if (message.getRawDataSize() > 0)
        buffer.addEvent(message, samplePosition);
}

void appendMessageArrayData(juce::MidiBuffer& buffer, const NuvraMidiMessage& message)
{
    for (const auto& element : message.getElements())
        addMidiEvent(buffer, element.message, 1);
}

void channelizeMidiBuffer(juce::MidiBuffer& source, juce::MidiBuffer& destination, int channel, bool channelize)
{
    if (!channelize)
    {
        // The source is left with whatever the destination held before, so it is not empty unless
        // that was.
        source.swapWith(destination);
        return;
    }

    for (const auto event : source)
    {
        // System messages have no channel nibble: rewriting their low bits would turn them into
        // other messages.
        if (event.data[0] >= 0xf0)
        {
            destination.addEvent(event.data, event.numBytes, 1);
            continue;
        }

        // Channel messages have at most three bytes, so a fixed array does, and the source's event
        // stays untouched. A status of 0x95 moved to channel 3 becomes 0x92.
        juce::uint8 bytes[3] = {};
        const int size = std::min(event.numBytes, 3);
        std::copy_n(event.data, size, bytes);
        bytes[0] = static_cast<juce::uint8>((bytes[0] & 0xf0) | midiChannelNibble(channel));
        destination.addEvent(bytes, size, 1);
    }
}

void mergeMidiData(const NuvraMidiMessage& source, NuvraMidiMessage& destination)
{
    if (source.messageArray.size() != destination.messageArray.size())
    {
        logWarning("mergeMidiData two incompatible midi messages passed in (number of sub messages inside)");
        return;
    }

    for (size_t i = 0; i < source.messageArray.size(); ++i)
    {
        const auto& from = source.messageArray[i].message;
        auto& to = destination.messageArray[i].message;
        // The destination keeps its own length: with three bytes over two the third is dropped,
        // and with two over three the old third byte stays.
        std::copy_n(from.getRawData(), std::min(from.getRawDataSize(), to.getRawDataSize()), writableMidiBytes(to));
    }
}
