#include "dialogs/NuvraMIDISettingsDevices.h"

#include "ids/NuvraIdentifiers.h"
#include "midi/NuvraMIDIDeviceManager.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelUndoManager.h"
#include "plugin/NuvraManager.h"

namespace
{
struct Place
{
    double x, y, width, height;
};

void placeIn(juce::Component& parent, juce::Component& child, Place place)
{
    const double w = parent.getWidth(), h = parent.getHeight();
    child.setBounds(juce::roundToInt(place.x * w), juce::roundToInt(place.y * h), juce::roundToInt(place.width * w),
                    juce::roundToInt(place.height * h));
}

/** Each change the user makes is a step of its own in the panel's undo history. */
void writeProperty(NuvraPanel& panel, const juce::Identifier& name, const juce::var& value)
{
    if (auto* undo = panel.getUndoManager())
        undo->beginNewTransaction();
    panel.setProperty(name, value, true);
}
} // namespace

NuvraMIDISettingsDevices::NuvraMIDISettingsDevices(NuvraPanel& owner) : panel(owner)
{
    const juce::Font bold(16.0f, juce::Font::bold), plain(14.0f);

    const auto setUpDeviceCombo = [this](juce::ComboBox& combo, const juce::Identifier& property)
    {
        combo.setEditableText(false);
        combo.setJustificationType(juce::Justification::centredLeft);
        combo.setTextWhenNothingSelected("No device selected");
        combo.setTextWhenNoChoicesAvailable("No devices available");
        combo.addListener(this);
        addAndMakeVisible(combo);
        properties.emplace_back(&combo, property);
    };

    setUpDeviceCombo(inputDevice, Ids::panelMidiInputDevice);
    setUpDeviceCombo(controllerDevice, Ids::panelMidiControllerDevice);
    setUpDeviceCombo(outputDevice, Ids::panelMidiOutputDevice);
    inputCaption = &addCaption("Input device", bold);
    controllerCaption = &addCaption("Controller device", bold);
    outputCaption = &addCaption("Output device", bold);

    oscProtocol.setEditableText(false);
    oscProtocol.setJustificationType(juce::Justification::centredLeft);
    oscProtocol.setTextWhenNothingSelected("TCP");
    oscProtocol.setTextWhenNoChoicesAvailable("(no choices)");
    oscProtocol.addListener(this);
    addAndMakeVisible(oscProtocol);
    properties.emplace_back(&oscProtocol, Ids::panelOSCProtocol);

    oscCaption = &addCaption("OSC Server settings", bold);

    oscPort.setFont(juce::Font(24.0f));
    oscPort.setJustificationType(juce::Justification::centred);
    oscPort.setEditable(true, true, false);
    oscPort.setTooltip("OSC Port");
    oscPort.addListener(this);
    addAndMakeVisible(oscPort);
    properties.emplace_back(&oscPort, Ids::panelOSCPort);

    protocolCaption = &addCaption("Protocol", plain);
    portCaption = &addCaption("Port/Socket path", plain);

    oscEnabled.setName("OSC Enabled");
    oscEnabled.addListener(this);
    addAndMakeVisible(oscEnabled);
    properties.emplace_back(&oscEnabled, Ids::panelOSCEnabled);

    enableCaption = &addCaption("Enable", plain);
    setUpChannelCombo(inputChannel, Ids::panelMidiInputChannelDevice);
    setUpChannelCombo(controllerChannel, Ids::panelMidiControllerChannelDevice);
    setUpChannelCombo(outputChannel, Ids::panelMidiOutputChannelDevice);
    hostCaption = &addCaption("Plugin", bold);
    setUpChannelCombo(hostOutputChannel, Ids::panelMidiOutputChannelHost);

    hostOutput.addListener(this);
    addAndMakeVisible(hostOutput);
    properties.emplace_back(&hostOutput, Ids::panelMidiOutputToHost);

    channelCaption = &addCaption("MIDI Channel", bold);

    hostInput.addListener(this);
    addAndMakeVisible(hostInput);
    properties.emplace_back(&hostInput, Ids::panelMidiInputFromHost);

    setUpChannelCombo(hostInputChannel, Ids::panelMidiInputChannelHost);

    // The port label wears the tab's own label colours.
    for (const auto id : {juce::Label::backgroundColourId, juce::Label::textColourId, juce::Label::outlineColourId,
                          juce::Label::backgroundWhenEditingColourId, juce::Label::textWhenEditingColourId,
                          juce::Label::outlineWhenEditingColourId})
        oscPort.setColour(id, findColour(id));

    oscProtocol.addItem("Default", 1);
    oscProtocol.addItem("UDP", 2);
    oscProtocol.addItem("Local/UNIX", 3);
    oscProtocol.addItem("TCP", 5);

    setSize(400, 500);

    // Selecting the panel's device writes the same name back once the change arrives.
    const auto& devices = panel.getManager().getMIDIDeviceManager();
    devices.fillDeviceCombo(inputDevice, NuvraMIDIDeviceType::inputDevice, &panel);
    devices.fillDeviceCombo(controllerDevice, NuvraMIDIDeviceType::controllerDevice, &panel);
    devices.fillDeviceCombo(outputDevice, NuvraMIDIDeviceType::outputDevice, &panel);

    oscEnabled.setToggleState(panel.getProperty(Ids::panelOSCEnabled), juce::dontSendNotification);
    oscPort.setText(panel.getProperty(Ids::panelOSCPort).toString(), juce::dontSendNotification);
    oscProtocol.setSelectedItemIndex(panel.getProperty(Ids::panelOSCProtocol), juce::dontSendNotification);

    for (auto [combo, property] : {std::pair{&inputChannel, Ids::panelMidiInputChannelDevice},
                                   std::pair{&outputChannel, Ids::panelMidiOutputChannelDevice},
                                   std::pair{&controllerChannel, Ids::panelMidiControllerChannelDevice},
                                   std::pair{&hostOutputChannel, Ids::panelMidiOutputChannelHost},
                                   std::pair{&hostInputChannel, Ids::panelMidiInputChannelHost}})
        combo->setText(panel.getProperty(property).toString(), juce::dontSendNotification);

    hostOutput.setToggleState(panel.getProperty(Ids::panelMidiOutputToHost), juce::dontSendNotification);
    hostInput.setToggleState(panel.getProperty(Ids::panelMidiInputFromHost), juce::dontSendNotification);
}

NuvraMIDISettingsDevices::~NuvraMIDISettingsDevices() = default;

juce::Label& NuvraMIDISettingsDevices::addCaption(const juce::String& text, const juce::Font& font)
{
    auto* caption = captions.add(new juce::Label({}, text));
    caption->setFont(font);
    caption->setJustificationType(juce::Justification::centredLeft);
    caption->setEditable(false, false, false);
    caption->setColour(juce::TextEditor::textColourId, findColour(juce::TextEditor::textColourId));
    caption->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible(caption);
    return *caption;
}

void NuvraMIDISettingsDevices::setUpChannelCombo(juce::ComboBox& combo, const juce::Identifier& property)
{
    combo.setEditableText(false);
    combo.setJustificationType(juce::Justification::centredLeft);
    combo.setTextWhenNothingSelected("All");
    combo.setTextWhenNoChoicesAvailable({});
    combo.addItem("All", 1);
    for (int channel = 1; channel <= 16; ++channel)
        combo.addItem(juce::String(channel), channel + 1);
    combo.addListener(this);
    addAndMakeVisible(combo);
    properties.emplace_back(&combo, property);
}

void NuvraMIDISettingsDevices::resized()
{
    // clang-format off
    const std::pair<juce::Component*, Place> places[] = {
        {inputCaption,       {0.0803, 0.049,  0.6004, 0.0597}},
        {channelCaption,     {0.7209, 0.049,  0.241,  0.0597}},
        {&inputDevice,       {0.0803, 0.1109, 0.6004, 0.0597}},
        {&inputChannel,      {0.741,  0.1109, 0.2008, 0.0597}},
        {controllerCaption,  {0.0803, 0.177,  0.7992, 0.0597}},
        {&controllerDevice,  {0.0803, 0.2409, 0.6004, 0.0597}},
        {&controllerChannel, {0.741,  0.2409, 0.2008, 0.0597}},
        {outputCaption,      {0.0803, 0.3028, 0.7992, 0.0597}},
        {&outputDevice,      {0.0803, 0.3689, 0.6004, 0.0597}},
        {&outputChannel,     {0.741,  0.3689, 0.2008, 0.0597}},
        {hostCaption,        {0.0803, 0.4307, 0.7992, 0.0597}},
        {&hostOutput,        {0.0803, 0.4968, 0.6004, 0.0597}},
        {&hostOutputChannel, {0.741,  0.4968, 0.2008, 0.0597}},
        {&hostInput,         {0.0803, 0.6226, 0.6004, 0.0597}},
        {&hostInputChannel,  {0.741,  0.6226, 0.2008, 0.0597}},
        {oscCaption,         {0.0803, 0.7313, 0.7992, 0.081}},
        {enableCaption,      {0.0803, 0.8124, 0.1506, 0.049}},
        {portCaption,        {0.2309, 0.8124, 0.2992, 0.049}},
        {protocolCaption,    {0.6305, 0.8124, 0.2992, 0.049}},
        {&oscEnabled,        {0.0803, 0.8614, 0.0502, 0.081}},
        {&oscPort,           {0.2309, 0.8614, 0.2992, 0.081}},
        {&oscProtocol,       {0.6305, 0.8614, 0.2008, 0.081}}};
    // clang-format on

    for (const auto& [component, place] : places)
        placeIn(*this, *component, place);
}

int NuvraMIDISettingsDevices::leadingInteger(const juce::String& text)
{
    return text.trimStart().getIntValue();
}

void NuvraMIDISettingsDevices::comboBoxChanged(juce::ComboBox* combo)
{
    for (const auto& [component, property] : properties)
    {
        if (component != combo)
            continue;

        if (combo == &oscProtocol)
            writeProperty(panel, property, combo->getSelectedItemIndex());
        else
            writeProperty(panel, property, combo->getText());
    }
}

void NuvraMIDISettingsDevices::labelTextChanged(juce::Label* label)
{
    if (label == &oscPort)
        writeProperty(panel, Ids::panelOSCPort, leadingInteger(label->getText()));
}

void NuvraMIDISettingsDevices::buttonClicked(juce::Button* button)
{
    for (const auto& [component, property] : properties)
        if (component == button)
            writeProperty(panel, property, button->getToggleState());
}
