/*
 * Opens, closes and reconnects one MIDI port and carries messages both ways. shouldBeOpen holds
 * what was asked for and isOpen what was achieved, which lets portFoundAt restore a connection
 * after a refresh. deviceLock guards the connection and listenerLock the listeners. Sending takes
 * neither lock and relies on the atomic isOpen; incoming messages reach the listeners on the
 * thread that delivers them.
 */
#include "midi/NuvraMIDIDevice.h"

#include "midi/NuvraMIDIDeviceManager.h"
#include "midi/NuvraMidiSender.h"
#include "plugin/NuvraLog.h"

NuvraMIDIDevice::NuvraMIDIDevice(NuvraMIDIDeviceManager& manager, const juce::MidiDeviceInfo& info, bool forInput)
    : owner(manager), name(info.name), isInput(forInput), identifier(info.identifier)
{
}

NuvraMIDIDevice::~NuvraMIDIDevice()
{
    // Not closeDevice, which would call back into the manager.
    disconnect();
}

juce::String NuvraMIDIDevice::getIdentifier() const
{
    const juce::ScopedLock lock(deviceLock);
    return identifier;
}

bool NuvraMIDIDevice::openDevice()
{
    bool opened;
    {
        const juce::ScopedLock lock(deviceLock);
        if (isOpen)
            return true;

        // Set before the attempt and kept if it fails, so the next refresh that finds the port
        // tries again.
        shouldBeOpen = true;
        opened = connect();
    }
    // Outside the lock, because updating the tree may at once take the manager's list lock and the
    // lock of each listed device.
    owner.updateTree();
    return opened;
}

void NuvraMIDIDevice::closeDevice()
{
    {
        const juce::ScopedLock lock(deviceLock);
        shouldBeOpen = false;
        disconnect();
    }
    {
        const juce::ScopedLock lock(listenerLock);
        listeners.clear();
    }
    owner.updateTree();
}

void NuvraMIDIDevice::addUser()
{
    ++numUsers;
}

void NuvraMIDIDevice::removeUser()
{
    jassert(numUsers > 0);
    // Decrement and test are one atomic step, so when several users leave together just one of
    // them sees 0.
    if (--numUsers == 0)
        closeDevice();
}

// An unplugged port leaves shouldBeOpen as it was, so a device that was in use connects again once
// its port is back.
void NuvraMIDIDevice::portFoundAt(const juce::String& newIdentifier)
{
    const juce::ScopedLock lock(deviceLock);
    identifier = newIdentifier;

    // A port that was pulled and plugged in again looks the same as before but has lost its connection, so every
    // open port is connected afresh.
    if (identifier.isEmpty() || (shouldBeOpen && !connect()))
        disconnect();
}

// Called with deviceLock held, both for a first opening and to replace an existing connection.
bool NuvraMIDIDevice::connect()
{
    auto& ports = owner.getPorts();

    if (isInput)
    {
        input = ports.openInput(identifier, *this);
        isOpen = input != nullptr;
    }
    else if (auto output = ports.openOutput(identifier))
    {
        if (sender == nullptr)
            sender = std::make_unique<NuvraMidiSender>(name);
        sender->connect(std::move(output));
        // Set after the sender exists, since canSend reads this flag without a lock and its
        // callers then use the pointer.
        isOpen = true;
    }
    else
    {
        isOpen = false;
    }

    if (!isOpen)
        logError("NuvraMIDIDevice::openDevice failed to open device \"" + name + "\"");
    return isOpen;
}

void NuvraMIDIDevice::disconnect()
{
    // Cleared first, so that new messages are turned away before the connection goes. The sender
    // object stays for a thread that has already passed canSend.
    isOpen = false;
    input.reset();
    if (sender != nullptr)
        sender->disconnect();
}

void NuvraMIDIDevice::sendMidiMessage(const juce::MidiMessage& message, double delayMs)
{
    if (canSend())
        sender->send(message, delayMs);
}

void NuvraMIDIDevice::sendMidiBuffer(const juce::MidiBuffer& buffer, double delayMs)
{
    if (canSend())
        sender->send(buffer, delayMs);
}

void NuvraMIDIDevice::sendMidiBytes(const juce::uint8* data, int size, double delayMs)
{
    if (canSend())
        sender->sendFromAudioThread(data, size, delayMs);
}

void NuvraMIDIDevice::addListener(Listener* listener)
{
    const juce::ScopedLock lock(listenerLock);
    listeners.addIfNotAlreadyThere(listener);
}

void NuvraMIDIDevice::removeListener(Listener* listener)
{
    const juce::ScopedLock lock(listenerLock);
    listeners.removeFirstMatchingValue(listener);
}

void NuvraMIDIDevice::handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message)
{
    NuvraLog::logMidiMessage(name, message, -1.0, NuvraLog::MidiIn);

    const juce::ScopedLock lock(listenerLock);

    // SysEx has no channel, so it skips the channel test and goes to every listener.
    if (message.isSysEx())
    {
        for (int i = listeners.size(); --i >= 0;)
            listeners[i]->handleMIDIFromDevice(message);
        return;
    }

    // A listener set to 3 gets channel 3 and clock messages but not channel 5; one set to 0 gets
    // them all.
    const int channel = message.getChannel(); // 0 for system messages
    for (auto* listener : listeners)
        if (const int wanted = listener->getListenerInputMidiChannel();
            wanted == 0 || channel == 0 || wanted == channel)
            listener->handleMIDIFromDevice(message);
}

void NuvraMIDIDevice::handlePartialSysexMessage(juce::MidiInput*, const juce::uint8* data, int size, double timeStamp)
{
    const juce::ScopedLock lock(listenerLock);
    for (int i = listeners.size(); --i >= 0;)
        listeners[i]->handlePartialSysexFromDevice(data, size, timeStamp);
}
