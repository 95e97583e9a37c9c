#include "dialogs/NuvraMIDISettingsRouting.h"

#include "ids/NuvraIdentifiers.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelUndoManager.h"

namespace
{
// The routes, then their channel switches, in the order the tab builds them.
enum Route
{
    deviceToDevice,
    controllerToDevice,
    hostToDevice,
    hostToHost,
    deviceToDeviceChannelize,
    controllerToDeviceChannelize,
    hostToDeviceChannelize,
    hostToHostChannelize,
    deviceToHost,
    deviceToHostChannelize
};

/** Each change the user makes is a step of its own in the panel's undo history. */
void writeProperty(NuvraPanel& panel, const juce::Identifier& name, const juce::var& value)
{
    if (auto* undo = panel.getUndoManager())
        undo->beginNewTransaction();
    panel.setProperty(name, value, true);
}
} // namespace

NuvraMIDISettingsRouting::NuvraMIDISettingsRouting(NuvraPanel& owner) : panel(owner)
{
    group.setTextLabelPosition(juce::Justification::centredLeft);
    addAndMakeVisible(group);

    addToggle(Ids::panelMidiThruD2D, "IN Device  -> OUT Device",
              "All messages that are received on the MIDI Input device will be copied to the selected output MIDI "
              "Device");
    addToggle(Ids::panelMidiThruC2D, "CTRL Device -> OUT Device",
              "All messages that are received on the MIDI Controller device will be copied to the selected output "
              "MIDI Device");
    addToggle(Ids::panelMidiThruH2D, "HOST -> OUT Device",
              "All messages received from the plugin HOST, will be copied to the MIDI Output device");
    addToggle(Ids::panelMidiThruH2H, "HOST -> HOST",
              "All messages received from the plugin HOST, will be copied back to the plugin HOST");
    for (const auto& property : {Ids::panelMidiThruD2DChannelize, Ids::panelMidiThruC2DChannelize,
                                 Ids::panelMidiThruH2DChannelize, Ids::panelMidiThruH2HChannelize})
        addToggle(property, {}, {}).setName("new toggle button");

    columnCaption.setFont(juce::Font(12.0f));
    columnCaption.setJustificationType(juce::Justification::centred);
    columnCaption.setEditable(false, false, false);
    columnCaption.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    columnCaption.setColour(juce::Label::textColourId, findColour(juce::Label::textColourId));
    addAndMakeVisible(columnCaption);

    addToggle(Ids::panelMidiThruD2H, "In Device -> Host",
              "All messages that are received on the MIDI Input device will be copied to the plugin HOST");
    addToggle(Ids::panelMidiThruD2HChannelize, {}, {}).setName("new toggle button");

    setSize(400, 500);

    for (int i = 0; i < toggles.size(); ++i)
        toggles[i]->setToggleState(panel.getProperty(properties[(size_t) i]), juce::dontSendNotification);
}

NuvraMIDISettingsRouting::~NuvraMIDISettingsRouting() = default;

juce::ToggleButton& NuvraMIDISettingsRouting::addToggle(const juce::Identifier& property, const juce::String& text,
                                                        const juce::String& tooltip)
{
    auto* toggle = toggles.add(new juce::ToggleButton(text));
    toggle->setTooltip(tooltip);
    toggle->addListener(this);
    addAndMakeVisible(toggle);
    properties.push_back(property);
    return *toggle;
}

void NuvraMIDISettingsRouting::resized()
{
    const double w = getWidth(), h = getHeight();
    const auto place = [&](juce::Component& component, double x, double y, double width, double height)
    {
        component.setBounds(juce::roundToInt(x * w), juce::roundToInt(y * h), juce::roundToInt(width * w),
                            juce::roundToInt(height * h));
    };
    const auto placeSwitch = [&](Route route, double y)
    { toggles[route]->setBounds(juce::roundToInt(0.8 * w), juce::roundToInt(y * h), 24, juce::roundToInt(0.1 * h)); };

    place(group, 0.05, 0.02, 0.9, 0.956);
    place(columnCaption, 0.74, 0.08, 0.16, 0.12);

    const std::tuple<Route, Route, double> rows[] = {{deviceToDevice, deviceToDeviceChannelize, 0.22},
                                                     {controllerToDevice, controllerToDeviceChannelize, 0.368},
                                                     {hostToDevice, hostToDeviceChannelize, 0.512},
                                                     {hostToHost, hostToHostChannelize, 0.656},
                                                     {deviceToHost, deviceToHostChannelize, 0.8}};
    for (const auto& [route, channelSwitch, y] : rows)
    {
        place(*toggles[route], 0.1, y, 0.6, 0.1);
        placeSwitch(channelSwitch, y);
    }
}

void NuvraMIDISettingsRouting::buttonClicked(juce::Button* button)
{
    const int index = toggles.indexOf(static_cast<juce::ToggleButton*>(button));

    if (index >= 0)
        writeProperty(panel, properties[(size_t) index], button->getToggleState());
}
