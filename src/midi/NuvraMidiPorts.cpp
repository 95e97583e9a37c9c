#include "midi/NuvraMidiPorts.h"

#include <mutex>

namespace
{
/** All of the framework's ports, in every plug-in instance, share one ALSA client that has no lock of its own. */
std::mutex clientMutex;

/** The framework's input thread takes up to 100 ms to end after the last input has closed. An input started in that
    time finds the thread still running, starts no new one and never hears anything.
*/
class InputThreadTracker
{
public:
    void inputStarting()
    {
        if (numInputs++ == 0)
            juce::Thread::sleep((int) juce::jmax(0.0, threadGoneAt - juce::Time::getMillisecondCounterHiRes()));
    }

    void inputStopped()
    {
        if (--numInputs == 0)
            threadGoneAt = juce::Time::getMillisecondCounterHiRes() + 150.0;
    }

private:
    int numInputs = 0;
    double threadGoneAt = 0.0;
};

InputThreadTracker inputThreadTracker; // guarded by clientMutex

class SystemInput : public NuvraMidiPorts::Input
{
public:
    explicit SystemInput(std::unique_ptr<juce::MidiInput> openedPort) : port(std::move(openedPort))
    {
        inputThreadTracker.inputStarting();
        port->start();
    }

    ~SystemInput() override
    {
        const std::lock_guard lock(clientMutex);
        port.reset();
        inputThreadTracker.inputStopped();
    }

private:
    std::unique_ptr<juce::MidiInput> port;
};

class SystemOutput : public NuvraMidiPorts::Output
{
public:
    explicit SystemOutput(std::unique_ptr<juce::MidiOutput> openedPort) : port(std::move(openedPort)) {}

    ~SystemOutput() override
    {
        const std::lock_guard lock(clientMutex);
        port.reset();
    }

    void send(const juce::MidiMessage& message) override
    {
        const std::lock_guard lock(clientMutex);
        port->sendMessageNow(message);
    }

private:
    std::unique_ptr<juce::MidiOutput> port;
};

class SystemPorts : public NuvraMidiPorts
{
    juce::Array<juce::MidiDeviceInfo> listInputs() override
    {
        const std::lock_guard lock(clientMutex);
        return juce::MidiInput::getAvailableDevices();
    }

    juce::Array<juce::MidiDeviceInfo> listOutputs() override
    {
        const std::lock_guard lock(clientMutex);
        return juce::MidiOutput::getAvailableDevices();
    }

    std::unique_ptr<Input> openInput(const juce::String& identifier, juce::MidiInputCallback& callback) override
    {
        const std::lock_guard lock(clientMutex);
        auto port = juce::MidiInput::openDevice(identifier, &callback);
        return port != nullptr ? std::make_unique<SystemInput>(std::move(port)) : nullptr;
    }

    std::unique_ptr<Output> openOutput(const juce::String& identifier) override
    {
        const std::lock_guard lock(clientMutex);
        auto port = juce::MidiOutput::openDevice(identifier);
        return port != nullptr ? std::make_unique<SystemOutput>(std::move(port)) : nullptr;
    }
};

NuvraMidiPorts* replacement = nullptr;
} // namespace

NuvraMidiPorts& NuvraMidiPorts::get()
{
    static SystemPorts systemPorts;
    return replacement != nullptr ? *replacement : systemPorts;
}

void NuvraMidiPorts::replaceWith(NuvraMidiPorts* ports)
{
    replacement = ports;
}
