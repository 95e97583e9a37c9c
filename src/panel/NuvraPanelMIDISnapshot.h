#pragma once

#include "lua/NuvraLuaMethodSlot.h"
#include "shared/Juce.h"

class NuvraPanel;

/** Sends the current MIDI of every control, paced, so that a device takes over the panel's whole state. A window can
    show the progress; its "Stop" button ends the sending.
*/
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

    /** From 0 towards 1: the share of the messages sent before the current one. Any thread. */
    double getProgress() const { return progress; }
    bool isSending() const { return isThreadRunning(); }

    /** Null unless the panel asks for it. */
    juce::AlertWindow* getProgressWindow() const { return progressWindow.get(); }

private:
    void collect();
    void updateProgressWindow();
    void colourProgressBar();
    void run() override;
    void timerCallback() override;

    NuvraPanel& panel;
    juce::MidiBuffer buffer; // the thread's while it runs
    std::atomic<double> progress{0.0};
    double shownProgress = 0.0; // the progress bar's copy, on the message thread
    std::unique_ptr<juce::AlertWindow> progressWindow;
    std::atomic<int> delayMs{50};
    NuvraLuaMethodSlot beforeMethod, afterMethod;
};
