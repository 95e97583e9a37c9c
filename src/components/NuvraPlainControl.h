#pragma once

#include "components/NuvraComponent.h"
#include "midi/NuvraValueMap.h"

/** Stands for every control type that has no widget of its own. It draws nothing, but holds a value and gives its
    modulator the range or value map of its type, so that MIDI, the host and scripts work as they will with the widget.
*/
class NuvraPlainControl final : public NuvraComponent
{
public:
    NuvraPlainControl(NuvraModulator& owner, const juce::Identifier& type);

    void setComponentValue(double newValue, bool sendChangeMessage) override;
    double getComponentValue() override { return value; }
    double getComponentMaxValue() override;
    juce::String getComponentText() override;

    bool isToggleButton() override;
    bool getToggleState() override { return isToggleButton() && value != 0.0; }
    void setToggleState(bool shouldBeOn, bool sendChangeMessage) override;

    /** The type it stands for. */
    const juce::Identifier& getType() const noexcept { return type; }

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    void updateRange();
    void updateSliderRange();
    juce::String getContent() const;

    const juce::Identifier type;
    NuvraValueMap valueMap;
    double value = 0.0;
};
