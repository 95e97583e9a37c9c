#pragma once

#include "midi/NuvraMIDIDevice.h"

class NuvraPanel;

/** The MIDI devices of one plug-in instance. inputDevice and controllerDevice both mean the list of inputs; the types
    after them have no list. Every operation but the ones on the tree and the combo box may be called from any thread.
*/
class NuvraMIDIDeviceManager : private juce::AsyncUpdater
{
public:
    NuvraMIDIDeviceManager();
    ~NuvraMIDIDeviceManager() override;

    /** Lists the system's ports anew. Devices keep their objects, users and listeners: one whose port has gone leaves
        the list and closes, and opens again when a later refresh finds a port of its name.
    */
    void refreshDevices();

    juce::StringArray getManagedDevices(NuvraMIDIDeviceType type) const;
    int getNumDevices(NuvraMIDIDeviceType type) const;
    juce::String getDeviceName(int index, NuvraMIDIDeviceType type) const;
    NuvraMIDIDevice* getDeviceByIndex(int index, NuvraMIDIDeviceType type) const;

    /** Every type but outputDevice means the inputs here. */
    bool isDeviceOpened(int index, NuvraMIDIDeviceType type) const;

    /** The first device of that name, even when it fails to open. */
    NuvraMIDIDevice* getDeviceByName(const juce::String& name, NuvraMIDIDeviceType type, bool openIt) const;

    /** Selects the panel's device, when there is a panel. */
    void fillDeviceCombo(juce::ComboBox& combo, NuvraMIDIDeviceType type, NuvraPanel* panel) const;

    /** Describes the listed devices, inputs first. */
    juce::ValueTree getManagerTree() const { return managerTree; }

private:
    friend class NuvraMIDIDevice;

    using DeviceList = juce::Array<NuvraMIDIDevice*>;

    NuvraMidiPorts& getPorts() const { return ports; }
    DeviceList getList(NuvraMIDIDeviceType type) const;
    void rebuildLists();
    DeviceList assignDevices(const juce::Array<juce::MidiDeviceInfo>& found, bool isInput);

    /** At once on the message thread, otherwise soon. */
    void updateTree();
    void writeTree();
    void handleAsyncUpdate() override { writeTree(); }

    NuvraMidiPorts& ports;
    juce::ValueTree managerTree;

    juce::CriticalSection refreshLock;
    std::vector<std::unique_ptr<NuvraMIDIDevice>> devices; // the unplugged ones too

    juce::CriticalSection listLock;
    DeviceList inputs, outputs;

    JUCE_DECLARE_NON_COPYABLE(NuvraMIDIDeviceManager)
};
