#pragma once

#include "midi/NuvraMidiPorts.h"
#include "midi/NuvraMidiTypes.h"

class NuvraMIDIDeviceManager;
class NuvraMidiSender;

/** One MIDI input or output port. It lives as long as its manager, even when the port is unplugged, so plain pointers
    to it stay good. Every operation may be called from any thread, but the audio thread may only use sendMidiBytes and
    the getters.
*/
class NuvraMIDIDevice : private juce::MidiInputCallback
{
public:
    /** Called on the system's MIDI thread with the listener lock held: a listener only queues, and never adds or
        removes itself while it holds a lock that its handlers take.
    */
    struct Listener
    {
        virtual ~Listener() = default;

        /** 1 to 16, or 0 for all channels. System messages always pass. */
        virtual int getListenerInputMidiChannel() = 0;
        virtual void handleMIDIFromDevice(const juce::MidiMessage& message) = 0;

        /** Called by a panel's processor on the audio thread, not by a device. */
        virtual void handleMIDIFromHost(const juce::MidiBuffer& buffer) = 0;

        /** A SysEx message that is still arriving; the whole of it follows through handleMIDIFromDevice. */
        virtual void handlePartialSysexFromDevice(const juce::uint8* data, int size, double timeStamp) = 0;
    };

    NuvraMIDIDevice(NuvraMIDIDeviceManager& owner, const juce::MidiDeviceInfo& info, bool isInput);
    ~NuvraMIDIDevice() override;

    /** True for an input. */
    bool getType() const { return isInput; }
    /** True while the port is open. */
    bool getState() const { return isOpen; }
    juce::String getName() const { return name; }
    /** Empty while the port is unplugged. */
    juce::String getIdentifier() const;

    bool openDevice();
    /** Closes the port for everybody and drops all listeners. Panels use removeUser instead. */
    void closeDevice();

    /** Panels share a device by counting themselves in and out; the last one to leave closes it. To change devices,
        join the new one first, since it may be the same.
    */
    void addUser();
    void removeUser();

    /** Paced sending; nothing happens unless this is an open output. */
    void sendMidiMessage(const juce::MidiMessage& message, double delayMs);
    void sendMidiBuffer(const juce::MidiBuffer& buffer, double delayMs);
    /** The form for the audio thread. What does not fit into its queue is dropped, with a warning in the log. */
    void sendMidiBytes(const juce::uint8* data, int size, double delayMs);

    void addListener(Listener* listener);
    /** Waits for a call in progress to end. */
    void removeListener(Listener* listener);

private:
    friend class NuvraMIDIDeviceManager;

    /** After a refresh: where the port is now, or empty when it is gone. */
    void portFoundAt(const juce::String& newIdentifier);

    bool connect();
    void disconnect();
    bool canSend() const { return !isInput && isOpen; }

    void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage(juce::MidiInput*, const juce::uint8* data, int size, double timeStamp) override;

    NuvraMIDIDeviceManager& owner;
    const juce::String name;
    const bool isInput;

    juce::CriticalSection deviceLock;
    juce::String identifier;
    bool shouldBeOpen = false;
    std::atomic<bool> isOpen{false};
    std::unique_ptr<NuvraMidiPorts::Input> input;
    std::unique_ptr<NuvraMidiSender> sender; // made at the first opening and then kept, as senders take no lock
    std::atomic<int> numUsers{0};

    juce::CriticalSection listenerLock;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE(NuvraMIDIDevice)
};
