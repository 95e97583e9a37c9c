#pragma once

#include "lua/NuvraLuaMethodSlot.h"
#include "shared/Juce.h"

class NuvraPanel;

/** Sends the current MIDI of every control, paced, so that a device takes over the panel's whole state. */
class NuvraPanelMIDISnapshot : public juce::AsyncUpdater, private juce::Thread, private juce::Timer
{
public:
    explicit NuvraPanelMIDISnapshot(NuvraPanel& owner);
    ~NuvraPanelMIDISnapshot() override;

    void setDelay(int milliseconds) { delayMs = juce::jmax(0, milliseconds); }
    NuvraLuaMethodSlot& getBeforeMethod() { return beforeMethod; }
    NuvraLuaMethodSlot& getAfterMethod() { return afterMethod; }

    /** Drops what has not been sent yet. */
    void stop();

    /** Starts a snapshot. It replaces one that is still being sent, whose values are out of date. */
    void handleAsyncUpdate() override;

private:
    void collect();
    void run() override;
    void timerCallback() override;

    NuvraPanel& panel;
    juce::MidiBuffer buffer; // the thread's while it runs
    std::atomic<int> delayMs{50};
    NuvraLuaMethodSlot beforeMethod, afterMethod;
};
