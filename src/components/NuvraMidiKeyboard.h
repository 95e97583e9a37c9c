#pragma once

#include "components/NuvraComponent.h"

/** An on-screen piano. Each key played turns the modulator's message into a note-on or note-off and sends it through
    the modulator; incoming values never move it. */
class NuvraMidiKeyboard : public NuvraComponent, public juce::MidiKeyboardState::Listener
{
public:
    explicit NuvraMidiKeyboard(NuvraModulator& owner);
    ~NuvraMidiKeyboard() override;

    void paint(juce::Graphics&) override {}
    void resized() override;

    void setComponentValue(double, bool) override {}
    double getComponentValue() override;
    double getComponentMaxValue() override { return 127.0; }
    int getComponentMidiValue() override;

    /** Brings the keyboard to the restored properties, also to those equal to a default. */
    void restoreState(const juce::ValueTree& savedState) override;

    void handleNoteOn(juce::MidiKeyboardState*, int channel, int noteNumber, float velocity) override;
    void handleNoteOff(juce::MidiKeyboardState*, int channel, int noteNumber, float velocity) override;

    juce::MidiKeyboardComponent& getKeyboard() noexcept { return *keyboard; }
    juce::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    /** True when the property is the keyboard's own. */
    bool applyToKeyboard(const juce::Identifier& property);
    void play(int noteNumber, int messageType, int pressValue);

    juce::MidiKeyboardState keyboardState;
    std::unique_ptr<juce::MidiKeyboardComponent> keyboard;
};
