#pragma once

#include "shared/Juce.h"

/** Without a compositor, a window that closes leaves its picture on our windows below it until they repaint. The X
    server asks them to, but the framework can read that request off the connection while it destroys the window, and
    then sit on it until the next event arrives (a mouse move, say). So whenever one of our boxes or dialog windows has
    gone, our windows are repainted. Every dialog that closes moves the keyboard focus, which is when this looks.
    Message thread only.
*/
class WindowRepainter : private juce::FocusChangeListener, private juce::DeletedAtShutdown
{
public:
    /** Once for the process; later calls do nothing. */
    static void install();

private:
    WindowRepainter();
    ~WindowRepainter() override;

    void globalFocusChanged(juce::Component*) override;

    std::vector<juce::Component::SafePointer<juce::Component>> shownDialogs;
};
