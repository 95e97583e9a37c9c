#include "plugin/X11Keyboard.h"

#include "plugin/X11Connection.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
constexpr int activationTimeoutMs = 2000;
constexpr int maxTitleLength = 259;

/** Item is char for a text and Window for a list of windows. */
template <typename Item>
std::vector<Item> readProperty(Display* display, Window window, const char* name)
{
    constexpr int itemFormat = sizeof(Item) == 1 ? 8 : 32;

    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 65536, False, AnyPropertyType, &type,
                           &format, &count, &remaining, &data) != Success)
        return {};

    const auto* first = reinterpret_cast<const Item*>(data);
    std::vector<Item> items(first, first + (format == itemFormat ? count : 0));
    XFree(data);
    return items;
}

juce::String readTitle(Display* display, Window window)
{
    auto title = readProperty<char>(display, window, "_NET_WM_NAME");
    if (title.empty())
        title = readProperty<char>(display, window, "WM_NAME");

    return juce::String::createStringFromData(title.data(), (int) title.size()).substring(0, maxTitleLength);
}

Window findWindow(Display* display, const juce::String& title)
{
    const auto backToFront = readProperty<Window>(display, DefaultRootWindow(display), "_NET_CLIENT_LIST_STACKING");
    const auto found = std::find_if(backToFront.rbegin(), backToFront.rend(),
                                    [&](Window window) { return readTitle(display, window).contains(title); });
    return found != backToFront.rend() ? *found : None;
}

bool holdsFocus(Display* display, Window window)
{
    Window focused = None, root = None, *children = nullptr;
    int revertTo = 0;
    XGetInputFocus(display, &focused, &revertTo);

    // Toolkits often give the focus to a child of their window.
    for (unsigned int count = 0; focused != window && focused != None; XFree(children))
        if (XQueryTree(display, focused, &root, &focused, &children, &count) == 0)
            return false;

    return focused == window;
}

/** Keys go to whatever has the focus, so none may be sent before the window has it. */
bool activate(Display* display, Window window)
{
    const auto root = DefaultRootWindow(display);

    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 2; // on the user's behalf, which focus-stealing prevention lets through
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);

    for (int waitedMs = 0; waitedMs < activationTimeoutMs; waitedMs += 5)
    {
        // The window manager's word alone is not enough: it lags behind a focus that has just moved.
        const auto active = readProperty<Window>(display, root, "_NET_ACTIVE_WINDOW");
        if (!active.empty() && active.front() == window && holdsFocus(display, window))
            return true;

        juce::Thread::sleep(5);
    }

    return false;
}

KeySym toKeySym(int keyCode)
{
    // JUCE keeps the low byte of X's function and control keys, and marks the former with this bit.
    constexpr int functionKeyBit = 0x10000000;
    if ((keyCode & functionKeyBit) != 0 || keyCode < ' ')
        return 0xff00 | (keyCode & 0xff);

    constexpr int unicodeBit = 0x01000000;
    return (KeySym) (keyCode > 0xff ? keyCode | unicodeBit : keyCode);
}

void typeKey(Display* display, KeyCode key, juce::ModifierKeys modifiers)
{
    const auto send = [display](KeyCode code, bool down) { XTestFakeKeyEvent(display, code, down, CurrentTime); };
    const auto sendModifiers = [&](bool down)
    {
        if (modifiers.isCtrlDown())
            send(XKeysymToKeycode(display, XK_Control_L), down);
        if (modifiers.isAltDown())
            send(XKeysymToKeycode(display, XK_Alt_L), down);
        if (modifiers.isShiftDown())
            send(XKeysymToKeycode(display, XK_Shift_L), down);
    };

    sendModifiers(true);
    send(key, true);
    send(key, false);
    sendModifiers(false);
}
} // namespace

juce::Result sendKeyToX11Window(const juce::KeyPress& key, const juce::String& windowTitle)
{
    const X11Connection connection;
    auto* display = connection.display;

    int unused = 0;
    if (display == nullptr || !XTestQueryExtension(display, &unused, &unused, &unused, &unused))
        return juce::Result::fail("Sending key presses is not supported without an X11 display that has XTEST");

    const auto window = findWindow(display, windowTitle);
    if (window == None)
        return juce::Result::fail("Can't find target window: " + windowTitle);

    const auto code = XKeysymToKeycode(display, toKeySym(key.getKeyCode()));
    if (code == 0)
        return juce::Result::fail("The keyboard has no such key: " + key.getTextDescription());

    if (!activate(display, window))
        return juce::Result::fail("Can't activate target window: " + windowTitle);

    typeKey(display, code, key.getModifiers());
    return juce::Result::ok();
}
