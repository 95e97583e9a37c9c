#include "plugin/NuvraMidiMenu.h"

#include "ids/NuvraIdentifiers.h"
#include "midi/NuvraMIDIDeviceManager.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraCommands.h"
#include "plugin/NuvraManager.h"

using namespace NuvraCommands;

namespace
{
constexpr int lastChannel = 16;

/** A submenu of channels; an item's number is the base plus its channel. */
struct ChannelChoice
{
    int base;
    const juce::Identifier& property;
    int firstChannel; // 0 offers "All channels"
};

/** A submenu of devices; "-- None" comes first, then the devices of the list. */
struct DeviceChoice
{
    int base;
    const juce::Identifier& property;
    NuvraMIDIDeviceType list;

    int noneItem() const { return base + 1; }
    int firstDeviceItem() const { return base + 2; }
    bool contains(int itemId) const { return itemId >= noneItem() && itemId < base + 0x1000; }
};

const ChannelChoice inputChannels{0x6100, Ids::panelMidiInputChannelDevice, 0};
const ChannelChoice outputChannels{0x6200, Ids::panelMidiOutputChannelDevice, 1};
const ChannelChoice controllerChannels{0x6300, Ids::panelMidiControllerChannelDevice, 0};
const ChannelChoice hostInputChannels{0x6400, Ids::panelMidiInputChannelHost, 0};
const ChannelChoice hostOutputChannels{0x6500, Ids::panelMidiOutputChannelHost, 1};

const DeviceChoice inputDevices{0x71000, Ids::panelMidiInputDevice, inputDevice};
const DeviceChoice outputDevices{0x72000, Ids::panelMidiOutputDevice, outputDevice};
const DeviceChoice controllerDevices{0x73000, Ids::panelMidiControllerDevice, inputDevice};

juce::var getPanelProperty(const NuvraManager& manager, const juce::Identifier& property)
{
    const auto* panel = manager.getActivePanel();
    return panel != nullptr ? panel->getProperty(property) : juce::var();
}

void addChannelMenu(juce::PopupMenu& menu, const NuvraManager& manager, const juce::String& title,
                    const ChannelChoice& choice)
{
    const int current = getPanelProperty(manager, choice.property);
    juce::PopupMenu channels;

    for (int channel = choice.firstChannel; channel <= lastChannel; ++channel)
        channels.addItem(choice.base + channel, channel == 0 ? "All channels" : "Channel: " + juce::String(channel),
                         true, channel == current);

    menu.addSubMenu(title, channels, manager.getActivePanel() != nullptr);
}

void addDeviceMenu(juce::PopupMenu& menu, const NuvraManager& manager, const DeviceChoice& choice)
{
    const auto current = getPanelProperty(manager, choice.property).toString();
    auto& deviceManager = manager.getMIDIDeviceManager();

    juce::PopupMenu devices;
    devices.addItem(choice.noneItem(), noneChoice, true, current == noneChoice);

    for (int i = 0; auto* device = deviceManager.getDeviceByIndex(i, choice.list); ++i)
        devices.addItem(choice.firstDeviceItem() + i, device->getName(), true,
                        device->getName() == current && device->getState());

    menu.addSubMenu("Device", devices, manager.getActivePanel() != nullptr);
}

juce::String describeDevice(const NuvraPanel* panel, const DeviceChoice& devices, const ChannelChoice* channels)
{
    if (panel == nullptr)
        return {};

    auto text = panel->getProperty(devices.property).toString();

    if (text.isEmpty())
        text = "No device";

    if (channels != nullptr)
        text << " / CH:" << (int) panel->getProperty(channels->property);

    return " (" + text + ")";
}
} // namespace

void NuvraMidiMenu::addItemsTo(juce::PopupMenu& menu) const
{
    auto& commandManager = manager.getCommandManager();

    const auto addPort = [&](const juce::String& title, const DeviceChoice& devices, const ChannelChoice& channels)
    {
        menu.addSectionHeader(title +
                              describeDevice(manager.getActivePanel(), devices, hideChannels ? nullptr : &channels));
        addDeviceMenu(menu, manager, devices);

        if (!hideChannels)
            addChannelMenu(menu, manager, "Channel", channels);
    };

    addToMenu(menu, commandManager, {refreshDevices, separator});
    addPort("Input", inputDevices, inputChannels);

    if (!hideController)
        addPort("Controller", controllerDevices, controllerChannels);

    addPort("Output ", outputDevices, outputChannels);
    menu.addSeparator();

    if (!hideThru)
    {
        juce::PopupMenu thru;
        addToMenu(thru, commandManager,
                  {thruD2D, thruD2DChannelize, thruD2H, thruD2HChannelize, thruH2D, thruH2DChannelize, thruH2H,
                   thruH2HChannelize});
        menu.addSubMenu("MIDI Thru", thru);
    }

    menu.addSectionHeader("Plugin options");
    addToMenu(menu, commandManager, {inputFromHost, inputFromHostCompare, outputToHost});
    addChannelMenu(menu, manager, "Input channel", hostInputChannels);
    addChannelMenu(menu, manager, "Output channel", hostOutputChannels);
}

void NuvraMidiMenu::itemSelected(int itemId) const
{
    auto* panel = manager.getActivePanel();

    if (panel == nullptr)
        return;

    for (const auto& choice : {inputDevices, outputDevices, controllerDevices})
    {
        if (choice.contains(itemId))
        {
            const auto* device =
                manager.getMIDIDeviceManager().getDeviceByIndex(itemId - choice.firstDeviceItem(), choice.list);
            return panel->setProperty(choice.property, device != nullptr ? device->getName() : noneChoice, true);
        }
    }

    for (const auto& choice :
         {inputChannels, outputChannels, controllerChannels, hostInputChannels, hostOutputChannels})
        if (const int channel = itemId - choice.base; channel >= choice.firstChannel && channel <= lastChannel)
            return panel->setProperty(choice.property, channel, true);
}
