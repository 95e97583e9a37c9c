#pragma once

#include "lua/NuvraLuaMethodSlot.h"
#include "midi/NuvraMidiTypes.h"
#include "shared/Juce.h"

class NuvraPanel;

/** A panel's share of the audio callback. It takes part only while one of the panel's host options is on. */
class NuvraPanelProcessor : public NuvraPanelMidiProcessor
{
public:
    explicit NuvraPanelProcessor(NuvraPanel& owner) : panel(owner) {}
    ~NuvraPanelProcessor() override;

    /** Appends what the panel passes on to the host to passThrough, after what it holds, in the order of the host's
        events.
    */
    void processBlock(juce::MidiBuffer& hostMidi, juce::MidiBuffer& passThrough,
                      const juce::AudioPlayHead::CurrentPositionInfo& position);

    void midiOptionChanged(int option) override;
    void midiChannelChanged(int) override {}

    NuvraLuaMethodSlot& getAudioHook() { return audioHook; }

private:
    /** Sends the event on to the device as the options say, and returns the status byte that it has on its way back
        to the host, or -1 when it does not go there.
    */
    int route(const juce::MidiMessageMetadata& event);

    NuvraPanel& panel;
    NuvraLuaMethodSlot audioHook;
};
