#pragma once

#include "dialogs/NuvraChildWindowContent.h"

class NuvraPanel;

/** A panel's MIDI devices, channels and routing in two tabs. Every change is stored at once, with undo. */
class NuvraMIDISettingsDialog : public NuvraChildWindowContent
{
public:
    explicit NuvraMIDISettingsDialog(NuvraPanel& panel);
    ~NuvraMIDISettingsDialog() override;

    // Keeps the base name: its window is titled with the panel's name and "Unknown".
    juce::uint8 getType() override;
    void resized() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

private:
    /** The tabs take the window's background, known only once the dialog is inside its window. */
    void colourTabs();

    NuvraPanel& panel;
    juce::TabbedComponent tabs{juce::TabbedButtonBar::TabsAtTop};
};

/** The same settings in a modal dialog; returns when the user closes it. */
void showMIDISettingsDialog(NuvraPanel& panel);
