#pragma once

#include "components/NuvraComponent.h"
#include "lookandfeel/NuvraControlLook.h"
#include "midi/NuvraValueMap.h"

/** A text button that steps through its value map: each click shows the next entry and sends its index. By default
    it is an on/off button ("False\nTrue") whose on state follows uiButtonTrueValue. It can run a panel function
    instead, and repeat its click while it is held. */
class NuvraButton : public NuvraComponent, private juce::Button::Listener, private juce::Timer
{
public:
    explicit NuvraButton(NuvraModulator& owner);
    ~NuvraButton() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics&) override {}
    void resized() override;

    void setComponentValue(double newValue, bool sendChangeMessage) override;
    double getComponentValue() override { return valueMap.getCurrentNonMappedValue(); }
    double getComponentMaxValue() override { return valueMap.getNonMappedMax(); }
    int getComponentMidiValue() override { return valueMap.getMappedValue(valueMap.getCurrentNonMappedValue()); }
    juce::String getComponentText() override { return button.getButtonText(); }
    void setComponentText(const juce::String& text) override;
    bool getToggleState() override { return button.getToggleState(); }
    void setToggleState(bool shouldBeOn, bool sendChangeMessage) override;
    bool isToggleButton() override { return button.getClickingTogglesState(); }
    void click() override { button.triggerClick(); }

    /** The map itself, not a copy. */
    NuvraValueMap* getValueMap() noexcept { return &valueMap; }
    juce::TextButton& getButton() noexcept { return button; }

    /** The entry after the current one; the first after the last, and also for an index outside the map, so that a
        click always lands on an entry that exists. */
    static int nextIndex(const NuvraValueMap& map);

    /** The shortest time between repeated clicks of a held button, whatever uiButtonRepeatRate says: a rate of 0
        would send a message every millisecond. */
    static constexpr int minimumRepeatRate = 20;
    /** uiButtonRepeatRate in milliseconds, held at that floor. */
    static int repeatRateOf(const juce::var& rate) { return juce::jmax(minimumRepeatRate, (int) rate); }

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void buttonClicked(juce::Button*) override;
    void timerCallback() override;

    void writeColours(const juce::String& panelLook);
    void copyLookColours();
    void applyColours();
    void applyConnectedEdges();

    NuvraValueMap valueMap;
    juce::TextButton button{"nuvraButton"};
    NuvraControlLook look;
};
