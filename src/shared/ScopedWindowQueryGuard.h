#pragma once

/** JUCE walks up the parents of its X11 windows, and the desktop may delete a frame halfway when a dialog hides. In a
    host without an X error handler that ends the process, so while one of these exists that one error is ignored.

    Keep it short-lived: the handler is process-wide and must not outlive this module. Message thread only.
*/
class ScopedWindowQueryGuard
{
public:
    ScopedWindowQueryGuard();
    ~ScopedWindowQueryGuard();

    ScopedWindowQueryGuard(const ScopedWindowQueryGuard&) = delete;
    ScopedWindowQueryGuard& operator=(const ScopedWindowQueryGuard&) = delete;
};
