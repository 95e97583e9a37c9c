/*
 * Looks up windows, measures them and sends them Escape over X connections that last for one call
 * each. Window ids belong to the server, so an id found over one connection still means the same
 * window over the next. The searches walk the window tree down from the root, and placeAtRest
 * repeats placeOf until the answer stops changing.
 */
#include "host/XWindows.h"
#include "support/XInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
// Gives an empty string when the window lacks the property or its items are not 8 bits wide.
juce::String readText(Display* display, Window window, const char* propertyName)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const auto property = XInternAtom(display, propertyName, False);

    // The length counts 32-bit units, so at most 4096 bytes are read. AnyPropertyType lets one
    // function read both kinds of title.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) != Success)
        return {};

    // A property that is not there still reports Success, with format 0, so the format has to be
    // checked as well.
    const auto text =
        format == 8 && data != nullptr ? juce::String::fromUTF8((const char*) data, (int) count) : juce::String();
    if (data != nullptr)
        XFree(data);
    return text;
}

juce::String titleOf(Display* display, Window window)
{
    // Desktops read the UTF-8 title; the old one may be all there is.
    const auto title = readText(display, window, "_NET_WM_NAME");
    // A UTF-8 title that is present but empty falls back to the old one too.
    return title.isNotEmpty() ? title : readText(display, window, "WM_NAME");
}

// Depth first, a window before its children; the first exact, case-sensitive match wins.
Window search(Display* display, Window parent, const juce::String& title)
{
    if (titleOf(display, parent) == title)
        return parent;

    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) != 0)
    {
        // Ends the loop at the first match instead of returning, so that the list of children is
        // freed below.
        for (unsigned int i = 0; i < count && found == 0; ++i)
            found = search(display, children[i], title);
        if (children != nullptr)
            XFree(children);
    }
    return found;
}
} // namespace

// The quiet member is declared before display and so is ready when its pointer is copied.
XWindows::Connection::Connection() : display(quiet.display) {}

XWindows::Connection::~Connection() = default;

unsigned long XWindows::find(const juce::String& title)
{
    const XWindows::Connection connection;
    return connection.display != nullptr ? search(connection.display, DefaultRootWindow(connection.display), title) : 0;
}

unsigned long XWindows::findMenuBelow(juce::Point<int> screenPoint)
{
    const XWindows::Connection connection;
    auto* display = connection.display;
    if (display == nullptr)
        return 0;

    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &up, &children, &count) == 0)
        return 0;

    Window found = 0;
    // XQueryTree lists children bottom first; counting down looks at the topmost window first.
    for (unsigned int i = count; i-- > 0 && found == 0;)
    {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 || !attributes.override_redirect ||
            attributes.map_state != IsViewable)
            continue;

        // The parent is the root here, so these coordinates are already the screen's.
        const juce::Rectangle<int> place(attributes.x, attributes.y, attributes.width, attributes.height);
        // For the point (100, 20), a window at (90, 44) that is 200 wide fits: 44 lies within 20
        // to 60, and 100 within 90 to 290.
        if (place.getY() >= screenPoint.y && place.getY() <= screenPoint.y + 40 && place.getX() <= screenPoint.x &&
            place.getRight() > screenPoint.x)
            found = children[i];
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

juce::Rectangle<int> XWindows::placeOf(unsigned long window)
{
    const XWindows::Connection connection;
    XWindowAttributes attributes{};
    XGetWindowAttributes(connection.display, (Window) window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be the frame; translating
    // the window's own corner to the root gives the screen position.
    XTranslateCoordinates(connection.display, (Window) window, DefaultRootWindow(connection.display), 0, 0, &x, &y,
                          &child);
    return {x, y, attributes.width, attributes.height};
}

void XWindows::pressEscape()
{
    const XWindows::Connection connection;
    if (connection.display == nullptr)
        return;

    const auto code = XKeysymToKeycode(connection.display, XK_Escape);
    XTestFakeKeyEvent(connection.display, code, True, CurrentTime);
    XTestFakeKeyEvent(connection.display, code, False, CurrentTime);
    // Waits until the server has handled both key events before the connection closes.
    XSync(connection.display, False);
}

juce::Rectangle<int> XWindows::placeAtRest(unsigned long window, XInput& input)
{
    // A window manager that frames a window moves it into a window of its own, so the parent is
    // then no longer the root.
    const auto isFramed = [window]
    {
        const XWindows::Connection connection;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(connection.display, (Window) window, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            XFree(children);
        return parent != root;
    };

    // Five looks in a row at the same place, a tenth of a second apart, on a machine of any speed.
    juce::Rectangle<int> last;
    // Counts looks that agree with the one before. The first look has nothing to agree with, so
    // rest takes at least six; 600 looks of 100 ms give up after about a minute.
    int still = 0;
    for (int look = 0; look < 600 && still < 5; ++look)
    {
        const auto now = placeOf(window);
        // A move, or a window not framed yet, starts the count again from 0.
        still = now == last && isFramed() ? still + 1 : 0;
        last = now;
        input.settle(100);
    }
    return still >= 5 ? last : juce::Rectangle<int>();
}
