#include "shared/ScopedWindowQueryGuard.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace
{
int numGuards = 0;
XErrorHandler hostHandler = nullptr;

int ignoreVanishedWindow(Display* display, XErrorEvent* error)
{
    return error->error_code == BadWindow && error->request_code == X_QueryTree ? 0 : hostHandler(display, error);
}
} // namespace

ScopedWindowQueryGuard::ScopedWindowQueryGuard()
{
    if (numGuards++ > 0)
        return;

    if (const auto previous = XSetErrorHandler(ignoreVanishedWindow); previous != ignoreVanishedWindow)
        hostHandler = previous;
}

ScopedWindowQueryGuard::~ScopedWindowQueryGuard()
{
    if (--numGuards > 0)
        return;

    // A handler that the host has set in the meantime stays.
    if (const auto current = XSetErrorHandler(hostHandler); current != ignoreVanishedWindow)
        XSetErrorHandler(current);
}
