#pragma once

#include "shared/Juce.h"

/** A synthesizer on the ALSA sequencer, for machines that have neither. This program defines the library's calls that
    reach the kernel, so JUCE's ALSA code and our layer over it run unchanged.
*/
namespace FakeSequencer
{
constexpr const char* identifier = "24-0";

/** Replaces the device by a new one at the same address; the connections to the old one are gone. */
void plugIn(const juce::String& name);

/** Another program holds the hardware: the device is listed, but connecting to it fails. */
void setBusy(bool isBusy);

/** The device sends. As in the kernel, SysEx goes out in pieces, each piece to every connection in turn. */
void play(const juce::MidiMessage& message);

/** What the device has received since the last call, as hexadecimal texts. */
juce::StringArray takeReceived();

int getNumConnections();
} // namespace FakeSequencer
