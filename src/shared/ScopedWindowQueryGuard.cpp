#include "shared/ScopedWindowQueryGuard.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace
{
int numGuards = 0;
XErrorHandler hostHandler = nullptr; // null while ours is not installed

int ignoreVanishedWindow(Display* display, XErrorEvent* error)
{
    return error->error_code == BadWindow && error->request_code == X_QueryTree ? 0 : hostHandler(display, error);
}

void keepModuleLoaded()
{
    if (Dl_info module{}; dladdr(&numGuards, &module) != 0)
        dlopen(module.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
} // namespace

ScopedWindowQueryGuard::ScopedWindowQueryGuard()
{
    ++numGuards;

    if (hostHandler == nullptr)
        hostHandler = XSetErrorHandler(ignoreVanishedWindow);
}

ScopedWindowQueryGuard::~ScopedWindowQueryGuard()
{
    if (--numGuards > 0)
        return;

    const auto current = XSetErrorHandler(hostHandler);

    if (current == ignoreVanishedWindow)
    {
        hostHandler = nullptr;
        return;
    }

    // A handler that was set after ours stays. It may pass errors on to ours, whose code must then still be there.
    XSetErrorHandler(current);
    keepModuleLoaded();
}
