#pragma once

/** JUCE walks up the parents of X11 windows, and the desktop may delete a frame halfway when a window closes. In a
    host without an X error handler that ends the process, so while one of these exists that one error is ignored.
    Every other error still reaches the host's handler. Message thread only.
*/
class ScopedWindowQueryGuard
{
public:
    ScopedWindowQueryGuard();
    ~ScopedWindowQueryGuard();

    ScopedWindowQueryGuard(const ScopedWindowQueryGuard&) = delete;
    ScopedWindowQueryGuard& operator=(const ScopedWindowQueryGuard&) = delete;
};
