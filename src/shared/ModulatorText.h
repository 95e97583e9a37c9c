#pragma once

#include "shared/Juce.h"

class NuvraModulator;

/** Expands, in this order: %n the name, %N the component's visible name, %s its text, %v the value, %h the value in
    hexadecimal, %x the MIDI bytes, %g the custom name group. Empty without a modulator. Message thread only.
*/
juce::String formatModulatorText(NuvraModulator* modulator, const juce::String& format);
