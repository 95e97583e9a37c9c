/*
 * Asks the X server which windows of this process are on screen without the window manager's
 * handling, and where the keyboard focus is. Each query opens its own connection, gives up early
 * when there is no display, and silences X errors while it looks. The focus queries climb from the
 * focused window through its parents, because the focus may sit on an inner window.
 */
#include "host/UnframedWindows.h"
#include "host/XWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

namespace
{
bool isOurs(Display* display, Window window)
{
    // Both copies of the framework here (ours and the plug-in's) stamp their windows with the process id.
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const auto property = XInternAtom(display, "_NET_WM_PID", True);
    if (property == 0 || XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                                            &after, &data) != Success)
        return false;

    // Xlib hands back format 32 data as an array of long, even where a long has 64 bits, so a
    // whole long is copied. A window without the property leaves pid at 0, which never equals
    // getpid().
    long pid = 0;
    if (data != nullptr && format == 32 && count == 1)
        std::memcpy(&pid, data, sizeof(pid));
    if (data != nullptr)
        XFree(data);
    return pid == (long) getpid();
}

// Gives 0 for the root window, which has no parent, and when the query fails; either ends the
// climbs below.
Window parentOf(Display* display, Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return 0;
    if (children != nullptr)
        XFree(children);
    return parent;
}

juce::String titleOf(Display* display, Window window)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr)
        return {};
    const juce::String title(name);
    XFree(name);
    return title;
}

// Xlib's default handler ends the process on a protocol error; with this one the failed call
// returns to its caller.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

/** A window can go between a look and the next one. */
struct QuietErrors
{
    QuietErrors() : previous(XSetErrorHandler(ignoreErrors)) {}
    ~QuietErrors() { XSetErrorHandler(previous); }
    XErrorHandler previous;
};
} // namespace

std::vector<unsigned long> UnframedWindows::shown()
{
    const XWindows::Connection connection;
    std::vector<unsigned long> found;
    if (connection.display == nullptr)
        return found;

    const QuietErrors quiet;
    auto* display = connection.display;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return found;

    // XQueryTree lists children from the bottom of the stack up, so the last window found is the
    // topmost.
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.override_redirect &&
            attributes.map_state == IsViewable && isOurs(display, children[i]))
            found.push_back(children[i]);
    }

    if (children != nullptr)
        XFree(children);
    // Lets outstanding errors arrive while the quiet handler is still installed.
    XSync(display, False);
    return found;
}

bool UnframedWindows::holdsFocus(unsigned long window)
{
    const XWindows::Connection connection;
    if (connection.display == nullptr)
        return false;

    const QuietErrors quiet;
    Window focused = 0;
    int revertTo = 0;
    XGetInputFocus(connection.display, &focused, &revertTo);

    // None is 0 and PointerRoot is 1, so neither is taken for a window.
    for (; focused > PointerRoot; focused = parentOf(connection.display, focused))
        if (focused == (Window) window)
            return true;
    return false;
}

juce::String UnframedWindows::describeFocus()
{
    const XWindows::Connection connection;
    if (connection.display == nullptr)
        return "no display";

    const QuietErrors quiet;
    Window focused = 0;
    int revertTo = 0;
    XGetInputFocus(connection.display, &focused, &revertTo);
    if (focused == None)
        return "nowhere";
    if (focused == PointerRoot)
        return "wherever the pointer is";

    juce::String title;
    // An inner window may have no title; the nearest titled ancestor then names it.
    for (auto window = focused; window > PointerRoot && title.isEmpty(); window = parentOf(connection.display, window))
        title = titleOf(connection.display, window);

    return "window 0x" + juce::String::toHexString((juce::int64) focused) +
           (title.isNotEmpty() ? " in \"" + title + "\"" : juce::String(" (untitled)"));
}
