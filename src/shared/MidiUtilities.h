#pragma once

#include "midi/NuvraMidiMessageEx.h"
#include "midi/NuvraMidiMessageOwner.h"
#include "midi/NuvraMidiMessageType.h"

/** The byte of an input mask that matches anything. */
constexpr juce::uint8 midiMaskWildcard = 0xff;

/** The byte at an index, or 0 when the data is too short to have it. */
constexpr int midiByteAt(const juce::uint8* data, int size, int index)
{
    return index < size ? data[index] : 0;
}

inline int midiByteAt(const juce::MidiMessage& message, int index)
{
    return midiByteAt(message.getRawData(), message.getRawDataSize(), index);
}

/** The bytes of a message, to be patched without the allocation that a new message may need. */
inline juce::uint8* writableMidiBytes(juce::MidiMessage& message)
{
    return const_cast<juce::uint8*>(message.getRawData());
}

/** The low four bits of a status byte for a channel; channels outside 1 to 16 are limited. */
constexpr int midiChannelNibble(int channel)
{
    return std::clamp(channel, 1, 16) - 1;
}

/** A message of exactly these bytes, however few and whatever they are. */
juce::MidiMessage midiMessageFromBytes(const juce::uint8* data, int size);

/** The bytes of memoryBlockFromHexString, unchecked. */
juce::MidiMessage midiMessageFromHexString(const juce::String& hexText);

/** A channel or real-time message of a type, with its number and value limited to what fits.
    Types without fixed bytes (SysEx, Multi, None) give a message of no bytes.
*/
juce::MidiMessage midiMessageOfType(NuvraMidiMessageType type, int channel, int number, int value);

/** Never Multi or None: whatever is not recognised counts as SysEx. */
NuvraMidiMessageType getMidiMessageType(const juce::uint8* data, int size);
NuvraMidiMessageType getMidiMessageType(const juce::MidiMessage& message);

juce::String midiMessageTypeToString(int type);

/** The controller or note number; -1 for messages that have none. */
int getMidiMessageNumber(const juce::uint8* data, int size);
int getMidiMessageNumber(const juce::MidiMessage& message);

/** The value that a channel message carries (14 bits for the pitch wheel); -1 for other messages. */
int getMidiMessageValue(const juce::uint8* data, int size);

/** ByteValue for an unknown name. */
NuvraSplitKind splitKindFromName(const juce::String& name);

/** The part of a value that a byte of this kind carries. MSB7bitValue is not cut to seven bits. */
int splitValue(int value, NuvraSplitKind kind);

/** Moves a byte of this kind back to its place in the value. */
int valueFromSplitByte(int byte, NuvraSplitKind kind);
juce::BigInteger valueFromSplitBigInteger(int byte, NuvraSplitKind kind);

/** Reads one entry of a multi-message list, such as "CC,ByteValue,MSB7bitValue,101,-2". The channel,
    number and value are the parent message's.
*/
NuvraMidiMessageEx parseMultiMessageEntry(const juce::String& entry, int channel, int number, int value);

/** The element's bytes with wildcards at the variable ones; empty for pitch wheel and real time. */
juce::MemoryBlock makeInputMask(const NuvraMidiMessageEx& element, const NuvraSysexTokens& tokens,
                                const NuvraGlobalVariables& globalVariables);

bool maskedMatch(const juce::MemoryBlock& mask, const juce::uint8* data, int size);
bool maskedMatch(const juce::MemoryBlock& mask, const juce::MemoryBlock& data);

/** The first byte is the least significant. */
juce::BigInteger bigIntegerFromMemoryBlock(const juce::MemoryBlock& block);

/** Like MidiBuffer::addEvent, but safe for a message of no bytes, which adds nothing. */
void addMidiEvent(juce::MidiBuffer& buffer, const juce::MidiMessage& message, int samplePosition);

/** Adds each element of the message to the buffer at sample position 1. */
void appendMessageArrayData(juce::MidiBuffer& buffer, const NuvraMidiMessage& message);

/** With channelize on, adds the source's events to the destination at sample position 1, moved to
    the channel. With it off, the buffers swap their contents.
*/
void channelizeMidiBuffer(juce::MidiBuffer& source, juce::MidiBuffer& destination, int channel, bool channelize);

/** Copies the source's bytes over the destination's, element by element, without allocating.
    Messages with different numbers of elements are left alone, with a warning in the log.
*/
void mergeMidiData(const NuvraMidiMessage& source, NuvraMidiMessage& destination);
