/*
 * Turns edits of the panel's properties into running state: open MIDI devices, option bits,
 * channel numbers and bound Lua methods. valueTreePropertyChanged is the entry and picks one
 * setter or slot by property; two ordered lists map option and channel properties to numbers. The
 * option and channel setters store the new value first and then tell the MIDI processors, so that
 * whoever is told can read it back. Reordering a list changes which option bit or channel kind a
 * property stands for.
 */
#include "midi/NuvraMIDIDeviceManager.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraPanelMIDIInputThread.h"
#include "panel/NuvraPanelMIDISnapshot.h"
#include "panel/NuvraPanelMethods.h"
#include "panel/NuvraPanelProcessor.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraManager.h"

namespace
{
using PropertyList = std::initializer_list<const juce::Identifier*>;

/** The option at position n has the bit 2 << n. */
constexpr PropertyList optionProperties = {&Ids::panelMidiInputFromHost,     &Ids::panelMidiInputFromHostCompare,
                                           &Ids::panelMidiOutputToHost,      &Ids::panelMidiThruH2H,
                                           &Ids::panelMidiThruH2HChannelize, &Ids::panelMidiThruH2D,
                                           &Ids::panelMidiThruH2DChannelize, &Ids::panelMidiThruD2D,
                                           &Ids::panelMidiThruD2DChannelize, &Ids::panelMidiThruD2H,
                                           &Ids::panelMidiThruD2HChannelize, &Ids::panelMidiRealtimeIgnore};

/** In the order of NuvraPanelMidiChannel. */
constexpr PropertyList channelProperties = {&Ids::panelMidiInputChannelDevice, &Ids::panelMidiOutputChannelDevice,
                                            &Ids::panelMidiInputChannelHost, &Ids::panelMidiOutputChannelHost,
                                            &Ids::panelMidiControllerChannelDevice};

// Gives -1 for a property that is not in the list. panelMidiThruH2H stands at position 3, which
// valueTreePropertyChanged turns into the option bit 2 << 3 = 16.
int positionIn(PropertyList list, const juce::Identifier& property)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](auto* entry) { return *entry == property; });
    return found != list.end() ? (int) (found - list.begin()) : -1;
}

// An empty name and the "none" choice both mean that no device is wanted.
bool namesDevice(const juce::String& name)
{
    return name.isNotEmpty() && name != noneChoice;
}
} // namespace

// The way back from an option bit to its property.
juce::Identifier NuvraPanel::getMidiOptionIdentifier(int option)
{
    // Option 32 matches at i = 4, since 2 << 4 is 32, and gives panelMidiThruH2HChannelize. Two
    // options joined, such as 6, match no entry.
    for (size_t i = 0; i < optionProperties.size(); ++i)
        if (option == 2 << i)
            return *optionProperties.begin()[i];

    // This option has no place in the list, so it is compared by itself.
    return option == panelMidiControllerToLua ? Ids::panelMidiControllerToLua : Ids::null;
}

void NuvraPanel::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // The editor's name follows the panel's, whichever of the two was written.
    if (property == Ids::name && (tree == panelTree || tree.hasType(Ids::uiPanelEditor)))
        if (auto* panelEditor = getEditor(false))
            panelEditor->setProperty(Ids::name, getPanelName());

    // The name is handled above this test because it must also follow the editor's tree;
    // everything below concerns the panel's own tree.
    if (tree != panelTree)
        return;

    const juce::var value = getProperty(property);

    // Channel values keep their low eight bits, so 257 becomes 1. findMethodSlot stands last, so
    // its table is built only for properties that nothing above handles.
    if (property == Ids::panelMidiInputDevice)
        setInputDevice(inputDevice, value);
    else if (property == Ids::panelMidiControllerDevice)
        setInputDevice(controllerDevice, value);
    else if (property == Ids::panelMidiOutputDevice)
        setOutputDevice(value);
    else if (const int kind = positionIn(channelProperties, property); kind >= 0)
        setMidiChannel(kind, (int) value & 0xff);
    else if (const int position = positionIn(optionProperties, property); position >= 0)
        setMidiOption(2 << position, value);
    else if (property == Ids::panelMidiPauseOut)
        midiPausedOut = value;
    else if (property == Ids::panelMidiPauseIn)
        midiPausedIn = value;
    else if (property == Ids::panelMidiGlobalDelay)
        globalMidiDelay = value;
    else if (property == Ids::panelMidiProgram || property == Ids::panelMidiBankLsb ||
             property == Ids::panelMidiBankMsb)
        sendPanelProgramChange();
    else if (property == Ids::panelMidiSnapshotDelay)
        snapshot->setDelay(value);
    else if (property == Ids::panelGlobalVariables)
        setGlobalVariablesFromText(value);
    else if (property == Ids::panelUID)
        resourceManager->setResourceDirectory();
    else if (property == Ids::panelPropertyDisplayIDs)
        refreshEditor();
    else if (auto* slot = findMethodSlot(property); slot != nullptr && value.toString().isNotEmpty())
    {
        // Bind comes first, because the test below asks the slot whether it now has a method
        // before polling starts.
        slot->bind(getMethodManager().getMethodByName(value));

        if (property == Ids::luaAudioProcessBlock && slot->getMethod() != nullptr)
            getMethodManager().startPollingAudioHook();
    }
}

// Null when the property names no method. The table reaches into snapshot and panelProcessor
// whatever the property is, so both must exist before the first lookup.
NuvraLuaMethodSlot* NuvraPanel::findMethodSlot(const juce::Identifier& property)
{
    // The pairs hold references, so the address returned is that of the real slot and outlives
    // this local table.
    const std::pair<const juce::Identifier&, NuvraLuaMethodSlot&> slots[] = {
        {Ids::luaPanelMidiReceived, methods[midiReceivedMethod]},
        {Ids::luaPanelMidiMultiReceived, methods[midiMultiReceivedMethod]},
        {Ids::luaPanelLoaded, methods[loadedMethod]},
        {Ids::luaPanelBeforeLoad, methods[beforeLoadMethod]},
        {Ids::luaPanelSaved, methods[savedMethod]},
        {Ids::luaPanelProgramChanged, methods[programChangedMethod]},
        {Ids::luaPanelGlobalChanged, methods[globalChangedMethod]},
        {Ids::luaPanelMessageHandler, methods[messageHandlerMethod]},
        {Ids::luaPanelMidiChannelChanged, methods[midiChannelChangedMethod]},
        {Ids::luaPanelResourcesLoaded, methods[resourcesLoadedMethod]},
        {Ids::luaPanelModulatorValueChanged, methods[modulatorValueChangedMethod]},
        {Ids::luaPanelSaveState, methods[saveStateMethod]},
        {Ids::luaPanelRestoreState, methods[restoreStateMethod]},
        {Ids::luaPanelMidiSnapshotPre, snapshot->getBeforeMethod()},
        {Ids::luaPanelMidiSnapshotPost, snapshot->getAfterMethod()},
        {Ids::luaAudioProcessBlock, panelProcessor->getAudioHook()}};

    for (const auto& [name, slot] : slots)
        if (name == property)
            return &slot;
    return nullptr;
}

void NuvraPanel::setInputDevice(NuvraMIDIDeviceType type, const juce::String& name)
{
    auto& thread = getMidiInputThread(type);
    // Clearing the device closes it and reports nothing.
    if (!namesDevice(name))
    {
        thread.closeInputDevice();
        return;
    }

    thread.setInputDevice(name);
    // Only the main input device is reported to the user; a controller device is set without a
    // message.
    if (type == inputDevice)
        reportDevice(name, manager.getMIDIDeviceManager().getDeviceByName(name, inputDevice, false));
}

void NuvraPanel::setOutputDevice(const juce::String& name)
{
    auto* device =
        namesDevice(name) ? manager.getMIDIDeviceManager().getDeviceByName(name, outputDevice, true) : nullptr;
    // The new device gains its user before the old one loses one, so choosing the same device
    // again does not leave it without a user in between.
    if (device != nullptr)
        device->addUser();

    // Threads still sending through the old device are safe: devices live as long as their manager.
    if (auto* previous = midiOutput.exchange(device))
        previous->removeUser();

    // A name that finds no device still gets here, with a null pointer, and is reported as a
    // failure.
    if (namesDevice(name))
        reportDevice(name, device);
}

void NuvraPanel::reportDevice(const juce::String& name, NuvraMIDIDevice* device)
{
    getEditor(true);

    if (device != nullptr && device->getState())
        notify("Open OK: [" + name + "]", NotifySuccess);
    else
        notify("Open FAILED: [" + name + "]", NotifyFailure);
}

// The option and channel setters both walk this list, so a processor added here hears of both
// kinds of change.
std::array<NuvraPanelMidiProcessor*, 3> NuvraPanel::getMidiProcessors() const
{
    return {panelProcessor.get(), inputThread.get(), controllerThread.get()};
}

void NuvraPanel::setMidiOption(int option, bool on)
{
    // The queue for the host's MIDI, a megabyte of present pages, is made only for a panel that matches it, and
    // before the audio thread can see the option.
    if (on && (option & panelMidiInputFromHostCompare) != 0 && inputThread != nullptr)
        inputThread->prepareForHostMidi();

    // With options 2 and 16 on, the value is 18; switching 16 off leaves 18 & ~16 = 2. The
    // processors are told only after this.
    if (on)
        midiOptions |= option;
    else
        midiOptions &= ~option;

    for (auto* midiProcessor : getMidiProcessors())
        midiProcessor->midiOptionChanged(option);
}

void NuvraPanel::setMidiChannel(int channelKind, int channel)
{
    if (juce::isPositiveAndBelow(channelKind, midiChannels.size()))
        midiChannels[(size_t) channelKind] = channel;

    // Modulator messages carry a channel of their own, so a new output channel has to be written
    // into each one, for both device types.
    if (channelKind == panelMidiOutputChannelDevice)
        for (auto* modulator : modulators)
            for (const auto deviceType : {inputDevice, controllerDevice})
                if (auto* message = modulator->getMidiMessage(deviceType))
                {
                    // Held over both calls, so that nobody who takes the lock finds the new
                    // channel beside the old message bytes.
                    const NuvraMidiMessage::ScopedLock lock(*message);
                    message->setChannel(channel);
                    message->updateMessageData();
                }

    for (auto* midiProcessor : getMidiProcessors())
        midiProcessor->midiChannelChanged(channelKind);

    // Runs last, so a script finds the messages and processors already changed.
    callMethod(midiChannelChangedMethod, channelKind, channel);
}

// An unknown kind gives 0 instead of reading past the array.
int NuvraPanel::getMidiChannel(int channelKind) const
{
    return juce::isPositiveAndBelow(channelKind, midiChannels.size()) ? midiChannels[(size_t) channelKind].load() : 0;
}
