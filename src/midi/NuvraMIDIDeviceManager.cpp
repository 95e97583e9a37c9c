/*
 * Finds the system's MIDI ports, keeps a device object for each and publishes them as lists and as
 * a value tree. A refresh matches the ports found with the devices already known, tells those
 * devices where their port is now, swaps in the new lists and then updates the tree. Lookups work
 * on a copy of a list, so a refresh on another thread cannot change it under them. After
 * construction updateTree writes the tree directly only on the message thread and otherwise
 * triggers an asynchronous update.
 */
#include "midi/NuvraMIDIDeviceManager.h"

#include "ids/NuvraIdentifiers.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraLog.h"
#include "shared/Threading.h"

namespace
{
const char* logNameOf(NuvraMIDIDeviceType type)
{
    return type == inputDevice ? "IN" : type == controllerDevice ? "CONTROL" : "OUT";
}

const juce::Identifier& panelPropertyOf(NuvraMIDIDeviceType type)
{
    return type == inputDevice        ? Ids::panelMidiInputDevice
           : type == controllerDevice ? Ids::panelMidiControllerDevice
                                      : Ids::panelMidiOutputDevice;
}

// A ValueTree is a reference to shared data, so writing to this copy changes the manager's own
// child. Setting a property to the value it already has notifies nobody.
void describe(const NuvraMIDIDevice& device, int index, juce::ValueTree tree)
{
    tree.setProperty(Ids::midiDevState, device.getState(), nullptr)
        .setProperty(Ids::name, device.getName(), nullptr)
        .setProperty(Ids::midiDevId, device.getIdentifier(), nullptr)
        .setProperty(Ids::midiDevIndex, index, nullptr)
        .setProperty(Ids::midiDevType, device.getType(), nullptr);
}
} // namespace

NuvraMIDIDeviceManager::NuvraMIDIDeviceManager() : ports(NuvraMidiPorts::get()), managerTree(Ids::midiDeviceManager)
{
    rebuildLists();

    // Nobody else has the tree yet, so it can be filled on whichever thread the host creates the plug-in.
    writeTree();
}

NuvraMIDIDeviceManager::~NuvraMIDIDeviceManager()
{
    // An update still waiting would otherwise run on a destroyed object.
    cancelPendingUpdate();
}

void NuvraMIDIDeviceManager::refreshDevices()
{
    rebuildLists();
    updateTree();
}

void NuvraMIDIDeviceManager::rebuildLists()
{
    // Held for the whole rebuild, so that two refreshes cannot hand out or add devices at the same
    // time.
    const juce::ScopedLock refreshing(refreshLock);
    auto newInputs = assignDevices(ports.listInputs(), true);
    auto newOutputs = assignDevices(ports.listOutputs(), false);

    // Taken only for the swap: lookups need not wait while ports are listed and connected.
    const juce::ScopedLock lock(listLock);
    inputs.swapWith(newInputs);
    outputs.swapWith(newOutputs);
}

// Returns one device for each port found, in the same order. Take two ports named "Synth" with
// identifiers A and B, whose devices are stored as B, A: by name alone port A would get B's
// device, so the first pass compares identifiers as well. The second pass goes by name only and
// reunites a port that has a new identifier with its old device.
NuvraMIDIDeviceManager::DeviceList NuvraMIDIDeviceManager::assignDevices(const juce::Array<juce::MidiDeviceInfo>& found,
                                                                         bool isInput)
{
    DeviceList unassigned, list;
    for (const auto& device : devices)
        if (device->getType() == isInput)
            unassigned.add(device.get());
    // Null marks a port that has no device yet; it also ends the search below as soon as one is
    // set.
    list.insertMultiple(0, nullptr, found.size());

    // Ports that have not moved go first, so that twins of one name keep their devices.
    for (const bool mayHaveMoved : {false, true})
        for (int i = 0; i < found.size(); ++i)
            for (int j = 0; j < unassigned.size() && list[i] == nullptr; ++j)
                if (unassigned[j]->getName() == found[i].name &&
                    (mayHaveMoved || unassigned[j]->getIdentifier() == found[i].identifier))
                    list.set(i, unassigned.removeAndReturn(j));

    // A new device gets its identifier from the constructor and needs no portFoundAt. Pointers in
    // the lists stay valid when devices grows, as it holds the objects through unique_ptr.
    for (int i = 0; i < found.size(); ++i)
    {
        if (list[i] != nullptr)
            list[i]->portFoundAt(found[i].identifier);
        else
            list.set(i, devices.emplace_back(std::make_unique<NuvraMIDIDevice>(*this, found[i], isInput)).get());
    }

    // These devices leave the list but stay in devices, where a later refresh can match them by
    // name.
    for (auto* device : unassigned)
        device->portFoundAt({});

    return list;
}

// Controllers are inputs too and share their list. A type that is none of the three gets an empty
// one.
NuvraMIDIDeviceManager::DeviceList NuvraMIDIDeviceManager::getList(NuvraMIDIDeviceType type) const
{
    const juce::ScopedLock lock(listLock);
    if (type == inputDevice || type == controllerDevice)
        return inputs;
    return type == outputDevice ? outputs : DeviceList();
}

juce::StringArray NuvraMIDIDeviceManager::getManagedDevices(NuvraMIDIDeviceType type) const
{
    juce::StringArray names;
    for (const auto* device : getList(type))
        names.add(device->getName());
    return names;
}

int NuvraMIDIDeviceManager::getNumDevices(NuvraMIDIDeviceType type) const
{
    return getList(type).size();
}

juce::String NuvraMIDIDeviceManager::getDeviceName(int index, NuvraMIDIDeviceType type) const
{
    // An index out of range gives an empty string, as StringArray checks it.
    return getManagedDevices(type)[index];
}

NuvraMIDIDevice* NuvraMIDIDeviceManager::getDeviceByIndex(int index, NuvraMIDIDeviceType type) const
{
    // Array checks the index too and gives null when it is out of range.
    return getList(type)[index];
}

bool NuvraMIDIDeviceManager::isDeviceOpened(int index, NuvraMIDIDeviceType type) const
{
    // Any type but outputDevice is looked up among the inputs.
    const auto* device = getDeviceByIndex(index, type == outputDevice ? outputDevice : inputDevice);
    return device != nullptr && device->getState();
}

// The first device of that name wins. It is returned even when opening it failed, so a pointer
// that is not null does not mean an open port.
NuvraMIDIDevice* NuvraMIDIDeviceManager::getDeviceByName(const juce::String& name, NuvraMIDIDeviceType type,
                                                         bool openIt) const
{
    for (auto* device : getList(type))
    {
        if (device->getName() != name)
            continue;

        if (openIt && !device->openDevice())
            logWarning(juce::String("NuvraMidiDeviceManager::getDeviceByName ") + logNameOf(type) + " \"" + name +
                       "\" failed to open");
        return device;
    }
    return nullptr;
}

void NuvraMIDIDeviceManager::fillDeviceCombo(juce::ComboBox& combo, NuvraMIDIDeviceType type, NuvraPanel* panel) const
{
    combo.clear();
    if (type != outputDevice && type != inputDevice && type != controllerDevice)
        return;

    auto names = getManagedDevices(type);
    names.insert(0, noneChoice);
    // Item ids are the position plus 1, because a ComboBox reserves 0 for no selection. An empty
    // name is left out but keeps its number, so ids still agree with indexOf below.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].isNotEmpty())
            combo.addItem(names[i], i + 1);

    if (panel != nullptr)
        if (const auto chosen = panel->getProperty(panelPropertyOf(type)).toString(); chosen.isNotEmpty())
            combo.setSelectedId(names.indexOf(chosen) + 1);
}

void NuvraMIDIDeviceManager::updateTree()
{
    if (isOnMessageThread())
        writeTree();
    else
        triggerAsyncUpdate();
}

void NuvraMIDIDeviceManager::writeTree()
{
    int numChildren = 0;

    // The index starts again for each list while numChildren runs on: two inputs and one output
    // fill children 0, 1 and 2 with indices 0, 1 and 0.
    for (const auto& list : {getList(inputDevice), getList(outputDevice)})
        for (int i = 0; i < list.size(); ++i, ++numChildren)
        {
            // Existing children are written over and one is added only when they run out, so a
            // refresh without changes leaves the tree's structure alone.
            if (numChildren == managerTree.getNumChildren())
                managerTree.appendChild(juce::ValueTree(Ids::midiDev), nullptr);
            describe(*list[i], i, managerTree.getChild(numChildren));
        }

    // Removes the surplus from a fixed position, as the children behind it move up: with 5
    // children and 3 devices, child 3 goes twice.
    while (managerTree.getNumChildren() > numChildren)
        managerTree.removeChild(numChildren, nullptr);
}
