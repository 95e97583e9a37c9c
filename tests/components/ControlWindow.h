#pragma once

#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"

/** A panel's editor, in run mode, in a window of its own on the screen, for a user's clicks. */
class ControlWindow
{
public:
    explicit ControlWindow(NuvraPanel& panel) : editor(*panel.getEditor(true))
    {
        editor.setProperty(Ids::uiPanelEditMode, false);
        window.setBounds(100, 100, 400, 320);
        editor.setBounds(window.getLocalBounds());
        window.addAndMakeVisible(editor);
        window.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        window.setVisible(true);
    }

    ~ControlWindow() { window.removeChildComponent(&editor); }

    /** A new control of the type on the canvas, sending controller `controller`. */
    template <typename Control>
    Control& add(const juce::Identifier& type, int controller)
    {
        auto& control = *dynamic_cast<Control*>(editor.getCanvas()->addComponentOfType(type, {20, 20}));
        control.getOwner().getMainMidiMessage().setProperty(Ids::midiMessageType, 0);
        control.getOwner().getMainMidiMessage().setProperty(Ids::midiMessageNuvraNumber, controller);
        return control;
    }

    NuvraPanelEditor& editor;
    juce::Component window;
};
