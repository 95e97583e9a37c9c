#include "midi/NuvraMidiMessageEx.h"

#include "shared/MidiUtilities.h"

namespace
{
constexpr double elementTimeStamp = 1.0;
constexpr int maxDataByte = 0x7f;
constexpr int maxPitchWheel = 0x3fff;

/** A formula can make a message shorter than its status byte promises. */
void writeByte(juce::MidiMessage& message, int index, int byte)
{
    if (index < message.getRawDataSize())
        writableMidiBytes(message)[index] = static_cast<juce::uint8>(byte);
}

int valueInBytes(const juce::MidiMessage& message)
{
    return getMidiMessageValue(message.getRawData(), message.getRawDataSize());
}
} // namespace

NuvraMidiMessageEx::NuvraMidiMessageEx() : message(0xf0, 0xf7, elementTimeStamp) {}

NuvraMidiMessageEx::NuvraMidiMessageEx(juce::MidiMessage midiMessage) : message(std::move(midiMessage))
{
    message.setTimeStamp(elementTimeStamp);
}

int NuvraMidiMessageEx::getNumberFor(int number) const
{
    return splitValue(numberOverride >= 0 ? numberOverride : number, numberSplit);
}

int NuvraMidiMessageEx::getValueFor(int value) const
{
    return splitValue(hasFixedValue() ? valueOverride : std::max(value, 0), valueSplit);
}

void NuvraMidiMessageEx::setNumber(int number)
{
    if (getMidiMessageNumber(message) >= 0)
        writeByte(message, 1, getNumberFor(number) & maxDataByte);
}

void NuvraMidiMessageEx::setValue(int value)
{
    const int part = getValueFor(value);

    switch (getMidiMessageType(message))
    {
    case CC:
    case Aftertouch:
    case NoteOn:
    case NoteOff: writeByte(message, 2, std::min(part, maxDataByte)); break;
    case ChannelPressure:
    case ProgramChange: writeByte(message, 1, std::min(part, maxDataByte)); break;
    case PitchWheel:
        writeByte(message, 1, std::min(part, maxPitchWheel) & maxDataByte);
        writeByte(message, 2, std::min(part, maxPitchWheel) >> 7);
        break;
    default: break;
    }
}

int NuvraMidiMessageEx::getValue() const
{
    const int value = valueInBytes(message);
    return value < 0 ? -1 : getValueFor(value);
}

int NuvraMidiMessageEx::getValuePart() const
{
    return valueFromSplitByte(std::max(valueInBytes(message), 0), valueSplit);
}
