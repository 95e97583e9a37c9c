#pragma once

#include "shared/Juce.h"

struct _XDisplay;

/** Top-level windows of any program on the screen, found by their titles. */
namespace XWindows
{
/** A connection to the X server of its own, closed when it goes; its display is null when none could be opened. */
struct Connection
{
    Connection();
    ~Connection();
    _XDisplay* const display;

    JUCE_DECLARE_NON_COPYABLE(Connection)
};

/** 0 when no window has the title. */
unsigned long find(const juce::String& title);

/** Where the window's inside is on the screen. */
juce::Rectangle<int> placeOf(unsigned long window);

/** Presses and releases Escape (XTEST) for whichever window has the focus. Any thread: it needs no message loop. */
void pressEscape();
} // namespace XWindows
