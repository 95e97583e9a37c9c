#pragma once

#include "midi/NuvraMIDIDevice.h"
#include "shared/NuvraMidiQueue.h"
#include "shared/Threading.h"

class NuvraMidiInputComparator;
class NuvraModulator;
class NuvraPanel;

/** Forwards and matches what a panel's input or controller device, or the host, delivers, so that neither the system's
    MIDI thread nor the audio thread runs modulator code.

    A pass may be waiting for the panel's Lua, so no operation here but the destructor waits for a pass.
*/
class NuvraPanelMIDIInputThread : public juce::Thread,
                                  public NuvraMIDIDevice::Listener,
                                  public NuvraPanelMidiProcessor,
                                  private juce::Thread::Listener
{
public:
    /** The panel starts the thread, and stops it before deleting it; asking it to exit wakes it. */
    NuvraPanelMIDIInputThread(NuvraPanel& panel, NuvraMIDIDeviceType type);
    ~NuvraPanelMIDIInputThread() override;

    /** True when there is a device of that name, even if it fails to open. The former device is left in any case. */
    bool setInputDevice(const juce::String& deviceName);

    /** Leaves the device, which closes unless somebody else uses it. */
    void closeInputDevice();

    NuvraMidiInputComparator& getInputComparator() const { return *comparator; }

    /** Only marks the tables as out of date, so it can be called for every change, under any lock. */
    void rebuildComparator(bool dontRehash);

    /** To be called after the modulator has left the panel's list and before it is deleted. As cheap as a rebuild. */
    void removeModulator(NuvraModulator& modulator);

    void run() override;

    /** One pass over the queues. For the thread itself, or for anyone while it is not running. */
    void processInput();

    int getListenerInputMidiChannel() override;
    void handleMIDIFromDevice(const juce::MidiMessage& message) override;
    void handleMIDIFromHost(const juce::MidiBuffer& buffer) override;
    /** Makes the room that handleMIDIFromHost needs, which a panel that never compares the host's MIDI goes without.
        Not for the audio thread: before it may hand the thread any. */
    void prepareForHostMidi();
    void handlePartialSysexFromDevice(const juce::uint8*, int, double) override {}

    void midiOptionChanged(int) override {}
    void midiChannelChanged(int channelKind) override;

    /** How long the thread sleeps when nothing wakes it. A test makes it long, so that a lost wake-up shows. */
    void setIdleWaitForTesting(double milliseconds) { idleWaitMs = milliseconds; }

    /** True while the thread waits, or is about to, for the audio thread's signal that host MIDI is queued. */
    bool waitsForHostMidiSignal() const { return waitsForHostSignal.load(); }

private:
    using Events = std::vector<NuvraMidiQueue::Event>;

    void exitSignalSent() override { wakeSignal.signal(); }

    void listenTo(NuvraMIDIDevice* newDevice);
    void forwardToDevice();
    void forwardToHost();

    NuvraPanel& panel;
    const NuvraMIDIDeviceType type;
    const std::unique_ptr<NuvraMidiInputComparator> comparator;
    std::atomic<NuvraMIDIDevice*> device{nullptr};

    NuvraMidiQueue deviceQueue;
    NuvraMidiQueue hostQueue;
    std::atomic<int> numOverflowed{0};
    NuvraWakeSignal wakeSignal;
    std::atomic<bool> waitsForHostSignal{true}; // false while the thread looks at the host queue by itself
    std::atomic<double> idleWaitMs{500.0};

    Events deviceEvents, hostEvents; // those of the pass in progress

    JUCE_DECLARE_NON_COPYABLE(NuvraPanelMIDIInputThread)
};
