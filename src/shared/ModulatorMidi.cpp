/*
 * Looks up a modulator's message for a device type and reports its type or number, with None or -1
 * standing for a missing modulator or message.
 */
#include "shared/ModulatorMidi.h"

#include "midi/NuvraModulator.h"
#include "shared/MidiUtilities.h"

namespace
{
const NuvraMidiMessage* messageOf(NuvraModulator* modulator, int deviceType)
{
    return modulator != nullptr ? modulator->getMidiMessage(deviceType) : nullptr;
}
} // namespace

NuvraMidiMessageType getModulatorMidiMessageType(NuvraModulator* modulator, int deviceType)
{
    const auto* message = messageOf(modulator, deviceType);
    return message != nullptr ? message->getType() : None;
}

int getModulatorMidiMessageNumber(NuvraModulator* modulator, int deviceType)
{
    const auto* message = messageOf(modulator, deviceType);
    if (message == nullptr)
        return -1;

    // The lock spans both the count and the access to front(), which must not run on an empty
    // list.
    const NuvraMidiMessage::ScopedLock lock(*message);
    return message->getNumElements() == 1 ? getMidiMessageNumber(message->getElements().front().message) : -1;
}
