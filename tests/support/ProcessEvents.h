#pragma once

#include "support/TestSupport.h"

/** Runs one block of 256 samples with these events and returns the MIDI that comes out, as hexadecimal texts. */
inline juce::StringArray processEvents(juce::AudioProcessor& processor, const juce::StringArray& events)
{
    juce::AudioBuffer<float> audio(2, 256);
    audio.clear();

    juce::MidiBuffer buffer;
    for (int i = 0; i < events.size(); ++i)
        buffer.addEvent(midi(events[i]), i);

    processor.processBlock(audio, buffer);
    return hex(buffer);
}
