#pragma once

#include "shared/Juce.h"

class NuvraPanel;

/** The "Devices" tab: devices and channels for input, controller and output, the host exchange and the OSC server.
    It reads the panel once, when it is built, and writes one property for each change the user makes.
*/
class NuvraMIDISettingsDevices : public juce::Component,
                                 private juce::ComboBox::Listener,
                                 private juce::Label::Listener,
                                 private juce::Button::Listener
{
public:
    explicit NuvraMIDISettingsDevices(NuvraPanel& panel);
    ~NuvraMIDISettingsDevices() override;

    void resized() override;

    /** The number at the start of a text, after optional white space and a sign; 0 without digits. */
    static int leadingInteger(const juce::String& text);

private:
    void comboBoxChanged(juce::ComboBox* combo) override;
    void labelTextChanged(juce::Label* label) override;
    void buttonClicked(juce::Button* button) override;

    juce::Label& addCaption(const juce::String& text, const juce::Font& font);
    void setUpChannelCombo(juce::ComboBox& combo, const juce::Identifier& property);

    NuvraPanel& panel;

    juce::ComboBox inputDevice, controllerDevice, outputDevice;
    juce::OwnedArray<juce::Label> captions;
    juce::Label *inputCaption, *controllerCaption, *outputCaption;
    juce::ComboBox oscProtocol{"OSC Protocol"};
    juce::Label* oscCaption;
    juce::Label oscPort{"OSC Port"};
    juce::Label *protocolCaption, *portCaption;
    juce::ToggleButton oscEnabled;
    juce::Label* enableCaption;
    juce::ComboBox inputChannel, controllerChannel, outputChannel;
    juce::Label* hostCaption;
    juce::ComboBox hostOutputChannel;
    juce::ToggleButton hostOutput{"Enable output to plugin host"};
    juce::Label* channelCaption;
    juce::ToggleButton hostInput{"Enable input from plugin host"};
    juce::ComboBox hostInputChannel;

    /** Each control and the property it writes. */
    std::vector<std::pair<juce::Component*, juce::Identifier>> properties;
};
