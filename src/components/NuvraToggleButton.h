#pragma once

#include "components/NuvraComponent.h"
#include "lookandfeel/NuvraControlLook.h"
#include "midi/NuvraValueMap.h"

/** An on/off switch: a tick box with a text. Its value is the index of a two-entry value map, whose numbers
    (uiButtonFalseValue, uiButtonTrueValue) go out as MIDI. */
class NuvraToggleButton : public NuvraComponent, private juce::Button::Listener
{
public:
    explicit NuvraToggleButton(NuvraModulator& owner);
    ~NuvraToggleButton() override;

    void paint(juce::Graphics&) override {}
    void resized() override;

    void setComponentValue(double newValue, bool sendChangeMessage) override;
    double getComponentValue() override { return button.getToggleState() ? 1.0 : 0.0; }
    double getComponentMaxValue() override { return 1.0; }
    void setComponentMidiValue(int midiValue, bool sendChangeMessage) override;
    int getComponentMidiValue() override;
    bool getToggleState() override { return button.getToggleState(); }
    void setToggleState(bool shouldBeOn, bool sendChangeMessage) override;
    bool isToggleButton() override { return true; }
    void click() override { button.triggerClick(); }

    /** The map itself, not a copy. */
    NuvraValueMap& getValueMap() noexcept { return valueMap; }

    juce::ToggleButton& getButton() noexcept { return button; }

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void buttonClicked(juce::Button*) override;

    void writeSchemeColours();
    void writeColours(const juce::String& lookName);
    void updateValueMap();
    bool radioGroupAllows();

    /** Never set on a component: the framework's own V4 colours. One for all buttons, as making one is slow. */
    struct DefaultColours : juce::LookAndFeel_V4
    {
    };
    juce::SharedResourcePointer<DefaultColours> defaultColours;
    NuvraValueMap valueMap;
    juce::ToggleButton button{"nuvraButton"};
    NuvraControlLook look;
};
