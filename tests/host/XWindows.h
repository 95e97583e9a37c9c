#pragma once

#include "shared/Juce.h"
#include "support/XQuietDisplay.h"

struct _XDisplay;
class XInput;

/** Top-level windows of any program on the screen, found by their titles. */
namespace XWindows
{
/** A connection to the X server of its own, closed when it goes; its display is null when none could be opened. */
struct Connection
{
    Connection();
    ~Connection();
    const XQuietDisplay quiet;
    _XDisplay* const display;

    JUCE_DECLARE_NON_COPYABLE(Connection)
};

/** 0 when no window has the title. */
unsigned long find(const juce::String& title);

/** A menu's window that has come up on the screen: a mapped window that the window manager does not frame
    (override-redirect), whose top edge is at most 40 pixels below the point and which spans it sideways, as a menu
    opened from a bar item at that point does. 0 when there is none. */
unsigned long findMenuBelow(juce::Point<int> screenPoint);

/** Where the window's inside is on the screen. */
juce::Rectangle<int> placeOf(unsigned long window);

/** Presses and releases Escape (XTEST) for whichever window has the focus. Any thread: it needs no message loop. */
void pressEscape();

/** Where the window's inside is once the window manager has framed it and it has stopped moving: a window still being
    placed moves away from where a user aimed. Empty when it never comes to rest. The input lets time pass between
    looks, from any thread. */
juce::Rectangle<int> placeAtRest(unsigned long window, XInput& input);
} // namespace XWindows
