#pragma once

#include "midi/NuvraMidiMessageType.h"

class NuvraModulator;

/** The type of the modulator's message for a device type; None without a modulator or for a static one. */
NuvraMidiMessageType getModulatorMidiMessageType(NuvraModulator* modulator, int deviceType);

/** The controller or note number of that message; -1 unless it is one element that has a number. */
int getModulatorMidiMessageNumber(NuvraModulator* modulator, int deviceType);
