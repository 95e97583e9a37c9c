/*
 * Replaces MIDI devices with ports that exist only in memory. Opening a port gives a Connection
 * that stays registered there until it is destroyed; test input goes straight to the registered
 * callbacks, and output is collected in the port until a test reads it. One lock guards the ports,
 * their connections and the clock, and methods call each other while holding it, which works
 * because juce::CriticalSection is re-entrant.
 */
#include "support/VirtualPorts.h"

#include "support/TestSupport.h"

class VirtualPorts::Connection : public Input, public Output
{
public:
    Connection(const juce::CriticalSection& portsLock, Port& target, juce::MidiInputCallback* inputCallback)
        : lock(portsLock), port(target), callback(inputCallback)
    {
        // An output connection adds a null callback, which is enough for isOpen to count it. No
        // lock is taken here because open already holds it.
        port.connections.add(callback);
    }

    ~Connection() override
    {
        const juce::ScopedLock scopedLock(lock);
        port.connections.removeFirstMatchingValue(callback);
    }

    void send(const juce::MidiMessage& message) override
    {
        const juce::ScopedLock scopedLock(lock);
        // Sent messages carry the real time in milliseconds, while incoming ones carry the virtual
        // clock in seconds.
        port.sent.push_back(message.withTimeStamp(juce::Time::getMillisecondCounterHiRes()));
    }

private:
    const juce::CriticalSection& lock;
    Port& port;
    juce::MidiInputCallback* const callback;
};

void VirtualPorts::add(const juce::String& name, bool isInput)
{
    const juce::ScopedLock scopedLock(lock);

    juce::StringArray taken;
    for (const auto& info : list(isInput))
        taken.add(info.identifier);

    int number = 0;
    // Finds the lowest number free among plugged ports of the same direction: with 0 and 2 in use
    // the new port gets 1.
    while (taken.contains(juce::String(number)))
        ++number;

    auto& port = *allPorts.emplace_back(std::make_unique<Port>());
    port.info = {name, juce::String(number)};
    port.isInput = isInput;
}

void VirtualPorts::remove(const juce::String& name)
{
    const juce::ScopedLock scopedLock(lock);
    // The port is only marked, not erased, since open connections hold a reference to it.
    portNamed(name).isPlugged = false;
}

void VirtualPorts::setRefusesToOpen(const juce::String& name, bool refuses)
{
    const juce::ScopedLock scopedLock(lock);
    portNamed(name).refusesToOpen = refuses;
}

bool VirtualPorts::isOpen(const juce::String& name) const
{
    const juce::ScopedLock scopedLock(lock);
    return !portNamed(name).connections.isEmpty();
}

void VirtualPorts::send(const juce::String& input, std::initializer_list<const char*> hexTexts)
{
    for (const auto* hexText : hexTexts)
        send(input, midi(hexText));
}

void VirtualPorts::send(const juce::String& input, const juce::MidiMessage& message)
{
    const juce::ScopedLock scopedLock(lock);
    // Callbacks run on the calling thread with the lock held. A clock at 1500 ms gives a time
    // stamp of 1.5.
    for (auto* callback : portNamed(input).connections)
        callback->handleIncomingMidiMessage(nullptr, message.withTimeStamp(clockMs * 0.001));
}

void VirtualPorts::advanceClock(double milliseconds)
{
    const juce::ScopedLock scopedLock(lock);
    clockMs += milliseconds;
}

std::vector<juce::MidiMessage> VirtualPorts::getSent(const juce::String& output) const
{
    const juce::ScopedLock scopedLock(lock);
    return portNamed(output).sent;
}

juce::StringArray VirtualPorts::takeSent(const juce::String& output, int count)
{
    // The lock is released between checks so that other threads can send. After a timeout the
    // messages that did arrive are returned.
    waitUntil(
        [&]
        {
            const juce::ScopedLock scopedLock(lock);
            return (int) portNamed(output).sent.size() >= count;
        });

    const juce::ScopedLock scopedLock(lock);
    juce::StringArray texts;
    for (const auto& message : std::exchange(portNamed(output).sent, {}))
        texts.add(hex(message));
    return texts;
}

VirtualPorts::Port& VirtualPorts::portNamed(const juce::String& name) const
{
    // The first match in order of adding wins. An unplugged port counts as unknown, so looking it
    // up after remove throws unless another plugged port has the same name.
    for (const auto& port : allPorts)
        if (port->isPlugged && port->info.name == name)
            return *port;

    throw std::invalid_argument("no virtual port named " + name.toStdString());
}

juce::Array<juce::MidiDeviceInfo> VirtualPorts::list(bool isInput) const
{
    const juce::ScopedLock scopedLock(lock);

    juce::Array<juce::MidiDeviceInfo> infos;
    for (const auto& port : allPorts)
        if (port->isPlugged && port->isInput == isInput)
            infos.add(port->info);
    return infos;
}

std::unique_ptr<VirtualPorts::Connection> VirtualPorts::open(const juce::String& identifier,
                                                             juce::MidiInputCallback* callback)
{
    const juce::ScopedLock scopedLock(lock);
    for (const auto& port : allPorts)
        if (port->isPlugged && !port->refusesToOpen && port->isInput == (callback != nullptr) &&
            port->info.identifier == identifier)
            return std::make_unique<Connection>(lock, *port, callback);
    return nullptr;
}

std::unique_ptr<NuvraMidiPorts::Input> VirtualPorts::openInput(const juce::String& identifier,
                                                               juce::MidiInputCallback& callback)
{
    return open(identifier, &callback);
}

std::unique_ptr<NuvraMidiPorts::Output> VirtualPorts::openOutput(const juce::String& identifier)
{
    return open(identifier, nullptr);
}
