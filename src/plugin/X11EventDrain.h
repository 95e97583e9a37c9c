#pragma once

#include "shared/Juce.h"

/** Hands the framework the X events that wait, already read, in its connection's queue.

    Inside a host the framework reads its X connection when the host's run loop sees the connection's socket ready.
    But the framework's own requests that wait for a reply (a popup menu asks where the pointer is twenty times a
    second) read whatever events have arrived by then into the queue, and the socket is quiet afterwards: those
    events then wait until something else comes, which may be never. A click on a menu item whose button release
    waits so is neither taken nor dismissed while the mouse stays still. Message thread only. */
class X11EventDrain : private juce::Timer
{
public:
    X11EventDrain();
    ~X11EventDrain() override;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE(X11EventDrain)
};
