#pragma once

#include "midi/NuvraMidiPorts.h"

/** In-process MIDI ports that stand in for the machine's while this object lives. Every Sandbox has one: see ports().

    A device manager sees the ports that are there when it is created or refreshed. Messages are written as hex texts,
    such as "b0 07 64". Usable from any thread.
*/
class VirtualPorts : public NuvraMidiPorts
{
public:
    VirtualPorts() { replaceWith(this); }
    ~VirtualPorts() override { replaceWith(nullptr); }

    void addInput(const juce::String& name) { add(name, true); }
    void addOutput(const juce::String& name) { add(name, false); }

    /** Unplugs the first port of that name. As with ALSA, what was connected to it stays dead when it comes back, and
        its identifier is free for the next port.
    */
    void remove(const juce::String& name);

    void setRefusesToOpen(const juce::String& name, bool refuses);
    bool isOpen(const juce::String& name) const;

    /** Delivers into an input on the calling thread. The ports' clock stands still unless it is advanced, so a slow
        test machine makes no gaps between messages.
    */
    void send(const juce::String& input, std::initializer_list<const char*> hexTexts);
    void send(const juce::String& input, const juce::MidiMessage& message);
    void advanceClock(double milliseconds);

    /** What an output has sent and was not taken yet, stamped with the millisecond counter. */
    std::vector<juce::MidiMessage> getSent(const juce::String& output) const;

    /** Runs the message loop until an output has sent at least that many messages, and takes all that it has sent.
        To show that something was not sent, send a marker after it and wait for that.
    */
    juce::StringArray takeSent(const juce::String& output, int count);

private:
    struct Port
    {
        juce::MidiDeviceInfo info;
        bool isInput = false;
        bool isPlugged = true;
        bool refusesToOpen = false;
        juce::Array<juce::MidiInputCallback*> connections; // null for each connection to an output
        std::vector<juce::MidiMessage> sent;
    };

    class Connection;

    void add(const juce::String& name, bool isInput);
    Port& portNamed(const juce::String& name) const;
    juce::Array<juce::MidiDeviceInfo> list(bool isInput) const;
    std::unique_ptr<Connection> open(const juce::String& identifier, juce::MidiInputCallback* callback);

    juce::Array<juce::MidiDeviceInfo> listInputs() override { return list(true); }
    juce::Array<juce::MidiDeviceInfo> listOutputs() override { return list(false); }
    std::unique_ptr<Input> openInput(const juce::String& identifier, juce::MidiInputCallback& callback) override;
    std::unique_ptr<Output> openOutput(const juce::String& identifier) override;

    juce::CriticalSection lock;
    std::vector<std::unique_ptr<Port>> allPorts; // unplugged ones stay, for the connections that point to them
    double clockMs = juce::Time::getMillisecondCounter();
};
