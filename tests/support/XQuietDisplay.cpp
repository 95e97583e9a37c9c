#include "support/XQuietDisplay.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

namespace
{
// The handler reads the open connections without a lock: Xlib calls it with the display's own lock held.
std::array<std::atomic<Display*>, 64> quiet{};
std::mutex changes;
int open = 0;
XErrorHandler previous = nullptr;

int handleError(Display* source, XErrorEvent* error)
{
    for (const auto& entry : quiet)
        if (entry.load() == source)
            return 0;
    return previous != nullptr ? previous(source, error) : 0;
}
} // namespace

XQuietDisplay::XQuietDisplay() : display(XOpenDisplay(nullptr))
{
    if (display == nullptr)
        return;

    const std::lock_guard<std::mutex> lock(changes);
    for (auto& entry : quiet)
    {
        Display* empty = nullptr;
        if (entry.compare_exchange_strong(empty, display))
            break;
    }
    if (open++ == 0)
        previous = XSetErrorHandler(handleError);
}

XQuietDisplay::~XQuietDisplay()
{
    if (display == nullptr)
        return;

    // Closing flushes what is still queued, whose errors must still be ignored.
    XCloseDisplay(display);

    const std::lock_guard<std::mutex> lock(changes);
    for (auto& entry : quiet)
    {
        Display* mine = display;
        if (entry.compare_exchange_strong(mine, nullptr))
            break;
    }
    if (--open == 0)
        XSetErrorHandler(previous);
}
