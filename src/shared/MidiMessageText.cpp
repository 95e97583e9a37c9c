/*
 * Turns a MIDI message into one line of text, built from optional fields. formatMidiMessage
 * appends the requested fields in a fixed order, and each brings its own leading blank, so any
 * selection can be joined. The helpers look at the raw bytes, mostly through byteAt, so a
 * truncated message can still be described. A channel, number or value that does not apply shows
 * dashes rather than vanishing.
 */
#include "shared/MidiMessageText.h"

namespace
{
/** Bytes that a short message lacks read as 0. */
int byteAt(const juce::MidiMessage& message, int index)
{
    return index < message.getRawDataSize() ? message.getRawData()[index] : 0;
}

// A status of 0x93 has the low nibble 3 and shows channel 4. From 0xf0 up that nibble is part of
// the message type, so there is no channel to show.
juce::String channelText(const juce::MidiMessage& message)
{
    const int status = byteAt(message, 0);
    return status >= 0xf0 ? " Ch:[--]" : juce::String::formatted(" Ch:[%2d]", (status & 0x0f) + 1);
}

// Covers 0x80 to 0xcf, so a program change shows its program here and dashes as its value.
// getMidiMessageValue treats that same byte as a value instead.
juce::String numberText(const juce::MidiMessage& message)
{
    const int status = byteAt(message, 0);
    return status >= 0x80 && status < 0xd0 ? juce::String::formatted(" No:[%4d]", byteAt(message, 1)) : " No:[----]";
}

juce::String valueText(const juce::MidiMessage& message)
{
    const auto text = [](int value) { return juce::String::formatted(" Val:[%4d]", value); };

    switch (byteAt(message, 0) & 0xf0)
    {
    case 0x80:
    case 0x90:
    case 0xa0:
    case 0xb0: return text(byteAt(message, 2));
    case 0xd0: return text(byteAt(message, 1));
    // The low seven bits come first: the bytes e0 00 40 give 64 * 128 + 0 = 8192, the centre.
    case 0xe0: return text(byteAt(message, 2) * 128 + byteAt(message, 1));
    default: return " Val:[----]";
    }
}

juce::String rawText(const juce::MidiMessage& message, bool inDecimal)
{
    if (!inDecimal)
        return " RAW:[" + juce::String::toHexString(message.getRawData(), message.getRawDataSize()) + "]";

    juce::StringArray bytes;
    for (int i = 0; i < message.getRawDataSize(); ++i)
        bytes.add(juce::String::formatted("%.3d", byteAt(message, i)));
    return " RAW:[" + bytes.joinIntoString(" ") + "]";
}

// Byte 2, the device ID, is not compared, so a full frame for any device matches.
bool isFullFrame(const juce::MidiMessage& message)
{
    return message.getRawDataSize() >= 10 && byteAt(message, 1) == 0x7f && byteAt(message, 3) == 1 &&
           byteAt(message, 4) == 1;
}
} // namespace

juce::String midiMessageLabel(const juce::MidiMessage& message)
{
    const int status = byteAt(message, 0);

    // Channel messages drop the channel nibble, while system messages need the whole byte to be
    // told apart.
    switch (status < 0xf0 ? status & 0xf0 : status)
    {
    case 0x80: return " [Note off]";
    case 0x90: return byteAt(message, 2) == 0 ? " [Note off]" : " [Note on]";
    case 0xa0: return " [Aftertouch]";
    case 0xb0:
        if (byteAt(message, 1) == 123)
            return " [All notes off]";
        return byteAt(message, 1) == 120 ? " [All sound off]" : " [Controller]";
    case 0xc0: return " [Program change]";
    case 0xd0: return " [Channel pressure]";
    case 0xe0: return " [Pitch wheel]";
    case 0xf0: return isFullFrame(message) ? " [Full frame]" : " [System exclusive]";
    case 0xf1: return " Quarter frame]";
    case 0xf8: return " [MIDI Clock]";
    case 0xfa: return " [MIDI Start]";
    case 0xfb: return " [MIDI Continue]";
    case 0xfc: return " [MIDI Stop]";
    case 0xfe: return " [Active Sense]";
    case 0xff: return " [Meta event]";
    default: return " [Yet unknown]";
    }
}

juce::String formatMidiMessage(const juce::MidiMessage& message, double time, bool showLabel, bool showChannel,
                               bool showNumber, bool showValue, bool showTime, bool showRaw, bool rawInDecimal,
                               bool showSize)
{
    juce::String text;

    // A time of 1234.9 is cut to a whole number and padded to six digits, "001234".
    if (showTime)
        text << (time >= 0 ? juce::String::formatted(" Time(%.6lld)", (long long) time)
                           : juce::String::formatted(" Time(%.6f)", message.getTimeStamp()));
    if (showSize)
        text << juce::String::formatted(" Size:[%6d]", message.getRawDataSize());
    if (showLabel)
        text << midiMessageLabel(message);
    if (showChannel)
        text << channelText(message);
    if (showNumber)
        text << numberText(message);
    if (showValue)
        text << valueText(message);
    if (showRaw)
        text << rawText(message, rawInDecimal);

    return text;
}
