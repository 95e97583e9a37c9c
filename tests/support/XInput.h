#pragma once

#include "shared/Juce.h"

/** A user's mouse and keyboard: real events through the X server (XTEST), which reach whatever window is under the
    pointer or holds the focus, ours or the plug-in's. Also grabs what the screen shows, which is the only way to see
    a window that another copy of the framework paints (a hosted plug-in's).

    Every call runs the message loop until the server has handled the events, so the caller can check at once.
    Needs a display with the XTEST extension and a window manager (scripts/with-display.sh).
*/
class XInput
{
public:
    XInput();
    ~XInput();

    /** False without a display or without XTEST; tests then skip. */
    static bool isAvailable();

    /** Raises the component's top-level window and waits, running the message loop, until it is mapped, shown and
        holds the input focus. False when that does not happen in time. */
    bool waitForWindow(juce::Component& component);
    bool waitForWindow(unsigned long windowHandle);

    void moveTo(juce::Point<int> screenPosition);
    void press(int button = 1);
    void release(int button = 1);

    /** Moves there first, so that the target sees the pointer enter before the button goes down. */
    void click(juce::Point<int> screenPosition, int button = 1);
    void doubleClick(juce::Point<int> screenPosition);
    void drag(juce::Point<int> from, juce::Point<int> to, int steps = 8);

    /** To the window that holds the focus. Modifiers of the key are held around it. */
    void pressKey(const juce::KeyPress& key);

    /** Holds Shift down, or lets it go, as a user does around a drag. */
    void holdShift(bool down);

    /** Each character as the key (with Shift where the layout needs it) that types it. */
    void typeText(const juce::String& text);

    /** What the screen shows in that area (the whole screen when it is empty), as a user would see it. */
    juce::Image grabScreen(juce::Rectangle<int> area = {});

    /** Runs the message loop for a while, nudging the last awaited window so that no event waits in a queue. */
    void settle(int milliseconds = 50);

private:
    void sync();
    void sendKeysym(unsigned long keysym, bool withShift);

    struct Connection;
    std::unique_ptr<Connection> connection;
    unsigned long lastWindow = 0;

    JUCE_DECLARE_NON_COPYABLE(XInput)
};
