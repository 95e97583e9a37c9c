#pragma once

struct _XDisplay;

/** A connection to the X server of its own whose errors are ignored: windows can vanish between a look and the next
    request (a box closing while the tests read the window tree), and Xlib's default answer to that error ends the
    program. Errors on other connections still reach the handler that was there before. Any thread. */
class XQuietDisplay
{
public:
    XQuietDisplay();
    ~XQuietDisplay();

    /** Null when no display could be opened. */
    _XDisplay* const display;

    XQuietDisplay(const XQuietDisplay&) = delete;
    XQuietDisplay& operator=(const XQuietDisplay&) = delete;
};
