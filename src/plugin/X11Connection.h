#pragma once

#include "shared/Juce.h"

#include <X11/Xlib.h>

#undef KeyPress // one of Xlib's event numbers

/** A connection of our own to the X server, for the few requests that the framework does not make. Other programs'
    windows, and the host's, can vanish at any moment, and Xlib's default reaction to the error is to end the host, so
    errors on this connection are ignored while it is open. Message thread only. */
class X11Connection
{
public:
    X11Connection() : display(XOpenDisplay(nullptr))
    {
        ownDisplay = display;
        otherHandler = XSetErrorHandler(handleError);
    }

    ~X11Connection()
    {
        if (display != nullptr)
            XCloseDisplay(display);

        XSetErrorHandler(otherHandler);
    }

    Display* const display;

private:
    static int handleError(Display* source, XErrorEvent* error)
    {
        return source == ownDisplay || otherHandler == nullptr ? 0 : otherHandler(source, error);
    }

    static inline Display* ownDisplay = nullptr;
    static inline XErrorHandler otherHandler = nullptr;

    JUCE_DECLARE_NON_COPYABLE(X11Connection)
};
