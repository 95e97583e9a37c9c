#pragma once

#include "shared/Juce.h"

class NuvraPanel;

/** The "Routing" tab: which incoming MIDI the panel passes through, and whether it changes its channel on the way. */
class NuvraMIDISettingsRouting : public juce::Component, private juce::Button::Listener
{
public:
    explicit NuvraMIDISettingsRouting(NuvraPanel& panel);
    ~NuvraMIDISettingsRouting() override;

    void resized() override;

private:
    void buttonClicked(juce::Button* button) override;

    juce::ToggleButton& addToggle(const juce::Identifier& property, const juce::String& text,
                                  const juce::String& tooltip);

    NuvraPanel& panel;
    juce::GroupComponent group{"new group", "THRU"};
    juce::Label columnCaption{"new label", "Change\nMIDI\nChannel"};
    juce::OwnedArray<juce::ToggleButton> toggles;
    std::vector<juce::Identifier> properties;
};
