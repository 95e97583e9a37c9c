#include "midi/NuvraMidiPorts.h"

#include <alsa/asoundlib.h>
#include <map>
#include <mutex>

namespace
{
/** All of the framework's ports, in every plug-in instance, share one ALSA client that has no lock of its own. */
std::mutex clientMutex;

/** The client's outputs share a buffer. Apart from clientMutex, so that opening a port holds up no sending. */
std::mutex sendMutex;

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

/** The framework ignores a failed connection. Hardware that another program holds refuses every connection, so it
    shows in a port that has none. In doubt, the port counts as connected.
*/
bool isConnected(const juce::String& identifier, bool isInput)
{
    snd_seq_t* sequencer = nullptr;
    if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0)
        return true;

    snd_seq_port_info_t* info = nullptr;
    snd_seq_port_info_alloca(&info);

    const auto address = juce::StringArray::fromTokens(identifier, "-", "");
    const bool found =
        snd_seq_get_any_port_info(sequencer, address[0].getIntValue(), address[1].getIntValue(), info) >= 0;
    snd_seq_close(sequencer);

    return !found || (isInput ? snd_seq_port_info_get_read_use(info) : snd_seq_port_info_get_write_use(info)) > 0;
}

/** The process's one connection to an input port. ALSA delivers long SysEx in pieces and the framework joins the pieces
    of all connections in a single buffer, so a second connection to the port would garble every dump.

    Connected and deleted under clientMutex.
*/
class SharedInput : private juce::MidiInputCallback
{
public:
    ~SharedInput() override
    {
        if (std::exchange(port, nullptr) != nullptr)
            inputThreadTracker.inputStopped();
    }

    /** Always afresh: a port that was pulled and plugged in again looks the same, but has lost its connections. */
    bool connect(const juce::String& identifier)
    {
        auto fresh = juce::MidiInput::openDevice(identifier, this);
        if (fresh == nullptr || !isConnected(identifier, true))
            return false;

        if (port == nullptr)
            inputThreadTracker.inputStarting();

        fresh->start();
        port = std::move(fresh);
        return true;
    }

    juce::Array<juce::MidiInputCallback*, juce::CriticalSection> callbacks;

private:
    void handleIncomingMidiMessage(juce::MidiInput* source, const juce::MidiMessage& message) override
    {
        const juce::ScopedLock lock(callbacks.getLock());
        for (auto* callback : callbacks)
            callback->handleIncomingMidiMessage(source, message);
    }

    void handlePartialSysexMessage(juce::MidiInput* source, const juce::uint8* data, int size, double time) override
    {
        const juce::ScopedLock lock(callbacks.getLock());
        for (auto* callback : callbacks)
            callback->handlePartialSysexMessage(source, data, size, time);
    }

    std::unique_ptr<juce::MidiInput> port;
};

class SystemInput : public NuvraMidiPorts::Input
{
public:
    SystemInput(std::shared_ptr<SharedInput> connection, juce::MidiInputCallback& receiver)
        : shared(std::move(connection)), callback(receiver)
    {
        shared->callbacks.add(&callback);
    }

    ~SystemInput() override
    {
        shared->callbacks.removeFirstMatchingValue(&callback);

        const std::lock_guard lock(clientMutex);
        shared.reset();
    }

private:
    std::shared_ptr<SharedInput> shared;
    juce::MidiInputCallback& callback;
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
        const std::lock_guard lock(sendMutex);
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

        for (const auto& info : juce::MidiInput::getAvailableDevices())
            if (info.identifier == identifier)
                if (auto shared = findOrMakeInput(info); shared->connect(identifier))
                    return std::make_unique<SystemInput>(std::move(shared), callback);

        return nullptr;
    }

    std::unique_ptr<Output> openOutput(const juce::String& identifier) override
    {
        const std::lock_guard lock(clientMutex);
        auto port = juce::MidiOutput::openDevice(identifier);
        if (port == nullptr || !isConnected(identifier, false))
            return nullptr;

        return std::make_unique<SystemOutput>(std::move(port));
    }

    std::shared_ptr<SharedInput> findOrMakeInput(const juce::MidiDeviceInfo& info)
    {
        auto& entry = inputs[{info.identifier, info.name}];
        auto shared = entry.lock();
        if (shared == nullptr)
            entry = shared = std::make_shared<SharedInput>();
        return shared;
    }

    // By name as well, since the identifier of an unplugged port passes to the next device.
    std::map<std::pair<juce::String, juce::String>, std::weak_ptr<SharedInput>> inputs;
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
