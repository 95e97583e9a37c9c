#pragma once

#include "support/XInput.h"

/** Types into an editable label and commits, as a user does. Puts the label's window on the desktop: an editor takes
    the keyboard focus. */
void typeInto(juce::Label& label, const juce::String& text);

/** Where the component is once its window has stopped moving: a window manager may still be placing it. */
juce::Point<int> settledCentre(XInput& input, juce::Component& component);

/** A row of the popup menu that is open now (JUCE's menus are desktop windows of their own); null when none is. */
juce::Component* openMenuItem(int row);

/** A user who acts from inside a modal loop that the test has started (a dialog, a progress window): `act` runs every
    100 ms until it returns true, or until it has run `triesLeft` times. The timer is stopped while it acts, since
    acting runs loops of its own. */
struct ModalUser : juce::Timer
{
    std::function<bool()> act;
    int triesLeft = 100;

    void timerCallback() override
    {
        stopTimer();
        if (!act() && --triesLeft > 0)
            startTimer(100);
    }
};
