#pragma once

#include "shared/Juce.h"

/** One line that describes a message. A negative time shows the message's own time stamp. */
juce::String formatMidiMessage(const juce::MidiMessage& message, double time, bool showLabel, bool showChannel,
                               bool showNumber, bool showValue, bool showTime, bool showRaw, bool rawInDecimal,
                               bool showSize);

juce::String midiMessageLabel(const juce::MidiMessage& message);
