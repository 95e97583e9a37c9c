/*
 * Turns mouse and keyboard calls into XTEST events on one connection that ignores errors. The
 * gestures end by syncing with the server and then settling, which runs the message loop so that
 * the program has reacted before the caller looks. waitForWindow() also records the window that
 * settle() nudges from then on, so it belongs before the gestures meant for that window. Screen
 * grabs settle first too, so that pending painting reaches the screen.
 */
#include "support/XInput.h"
#include "support/XQuietDisplay.h"

#include "support/TestSupport.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#undef KeyPress // one of Xlib's event numbers

namespace
{
constexpr int windowTimeoutMs = 10000;

// Climbs from the focused window towards the root: XQueryTree writes the parent back into
// `focused`, so each pass goes up one level. The root's parent is 0, which ends the climb. The
// values up to PointerRoot are not windows but the states "no focus" and "focus follows the
// pointer".
bool holdsFocus(Display* display, Window window)
{
    Window focused = 0, root = 0, *children = nullptr;
    int revertTo = 0;
    XGetInputFocus(display, &focused, &revertTo);

    // The focus may sit on a child of the window (a plug-in's, say).
    for (unsigned int count = 0; focused != window && focused > PointerRoot; XFree(children))
        if (XQueryTree(display, focused, &root, &focused, &children, &count) == 0)
            return false;

    return focused == window;
}

// IsViewable also requires all ancestors to be mapped, so a window inside an unmapped frame does
// not count. A window that has vanished gives status 0 and counts as not viewable.
bool isViewable(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// Focus is asked of the window manager, by a message to the root window, rather than taken
// directly.
void requestActivation(Display* display, Window window)
{
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 2; // as the user's own request
    // With these two masks the event reaches the client that manages the root's children, the
    // window manager.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XRaiseWindow(display, window);
}

unsigned long keysymFor(const juce::KeyPress& key)
{
    static const std::pair<int, unsigned long> named[] = {
        {juce::KeyPress::returnKey, XK_Return},  {juce::KeyPress::escapeKey, XK_Escape},
        {juce::KeyPress::tabKey, XK_Tab},        {juce::KeyPress::spaceKey, XK_space},
        {juce::KeyPress::deleteKey, XK_Delete},  {juce::KeyPress::backspaceKey, XK_BackSpace},
        {juce::KeyPress::upKey, XK_Up},          {juce::KeyPress::downKey, XK_Down},
        {juce::KeyPress::leftKey, XK_Left},      {juce::KeyPress::rightKey, XK_Right},
        {juce::KeyPress::homeKey, XK_Home},      {juce::KeyPress::endKey, XK_End},
        {juce::KeyPress::pageUpKey, XK_Page_Up}, {juce::KeyPress::pageDownKey, XK_Page_Down},
    };

    for (const auto& [code, keysym] : named)
        if (key.getKeyCode() == code)
            return keysym;

    // Both sets of function keys are numbered in sequence, so the distance from F1 carries over:
    // F5 is 4 above F1Key and becomes XK_F1 + 4.
    if (key.getKeyCode() >= juce::KeyPress::F1Key && key.getKeyCode() <= juce::KeyPress::F12Key)
        return XK_F1 + (unsigned long) (key.getKeyCode() - juce::KeyPress::F1Key);

    // Letters come as capitals from KeyPress; the key itself types the small one.
    return (unsigned long) juce::CharacterFunctions::toLowerCase((juce::juce_wchar) key.getKeyCode());
}
} // namespace

/** Windows can vanish between a look and a nudge. */
struct XInput::Connection : XQuietDisplay
{
};

XInput::XInput() : connection(std::make_unique<Connection>())
{
    // The connection reports failure by a null display. Throwing here means that the other methods
    // can use it without a check.
    if (connection->display == nullptr)
        throw std::runtime_error("XInput needs a display");
}

// Defined here because deleting the connection needs its complete type, which the header only
// declares.
XInput::~XInput() = default;

// Opens a short-lived connection of its own, as there is no object yet whose connection it could
// use.
bool XInput::isAvailable()
{
    auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;

    int event = 0, error = 0, major = 0, minor = 0;
    const bool hasTest = XTestQueryExtension(display, &event, &error, &major, &minor);
    XCloseDisplay(display);
    return hasTest;
}

// A component that is not on the desktop fails at once, without waiting, and leaves the last
// awaited window as it was.
bool XInput::waitForWindow(juce::Component& component)
{
    auto* topLevel = component.getTopLevelComponent();
    if (topLevel == nullptr || !topLevel->isOnDesktop())
        return false;

    // On X11 the native handle is the window's number carried in a pointer type, not an address to
    // follow.
    return waitForWindow((unsigned long) reinterpret_cast<juce::pointer_sized_uint>(topLevel->getWindowHandle()));
}

bool XInput::waitForWindow(unsigned long windowHandle)
{
    auto* display = connection->display;
    const auto window = (Window) windowHandle;
    // Set before the wait, so that the settling inside it already nudges this window. It stays set
    // when the wait fails.
    lastWindow = windowHandle;

    // Starts above the limit, so the first look that finds the window viewable asks at once. After
    // that the count has to go from 0 to 51, and each look settles for 2 ms, so at least 102 ms
    // lie between two requests.
    int askedAgo = 1000;
    const bool ready = waitUntil(
        [&]
        {
            if (isViewable(display, window) && holdsFocus(display, window))
                return true;

            // A window manager may drop a request that comes before the window is framed: ask again now and then.
            if (isViewable(display, window) && ++askedAgo > 50)
            {
                requestActivation(display, window);
                askedAgo = 0;
            }

            settle(2);
            return false;
        },
        windowTimeoutMs);

    settle();
    return ready;
}

void XInput::moveTo(juce::Point<int> screenPosition)
{
    // Screen -1 stands for the one the pointer is on. XTEST takes a delay as its last argument,
    // and CurrentTime is 0, so the event is sent without one.
    XTestFakeMotionEvent(connection->display, -1, screenPosition.x, screenPosition.y, CurrentTime);
    sync();
}

// The server keeps the button down until release() is called for the same one, over any moves
// between.
void XInput::press(int button)
{
    XTestFakeButtonEvent(connection->display, (unsigned int) button, True, CurrentTime);
    sync();
}

void XInput::release(int button)
{
    XTestFakeButtonEvent(connection->display, (unsigned int) button, False, CurrentTime);
    sync();
}

void XInput::click(juce::Point<int> screenPosition, int button)
{
    moveTo(screenPosition);
    press(button);
    release(button);
}

void XInput::doubleClick(juce::Point<int> screenPosition)
{
    moveTo(screenPosition);

    // Both clicks go out with nothing but a server round trip between them. Two calls of click()
    // would settle after each step and could stretch the pair beyond the double-click time.
    for (int i = 0; i < 2; ++i)
    {
        XTestFakeButtonEvent(connection->display, 1, True, CurrentTime);
        XTestFakeButtonEvent(connection->display, 1, False, CurrentTime);
        XSync(connection->display, False);
    }

    settle();
}

void XInput::drag(juce::Point<int> from, juce::Point<int> to, int steps)
{
    moveTo(from);
    press();

    // Multiplying before dividing keeps the whole-number steps even and makes the last one land on
    // `to`. From x = 0 to 100 in 8 steps the pointer visits 12, 25, 37, 50, 62, 75, 87 and 100.
    // With 0 steps the button is released where it was pressed.
    for (int step = 1; step <= steps; ++step)
        moveTo(from + (to - from) * step / steps);

    release();
}

void XInput::pressKey(const juce::KeyPress& key)
{
    auto* display = connection->display;
    const auto modifiers = key.getModifiers();
    juce::Array<KeyCode> held;

    for (const auto& [flag, keysym] : {std::pair{juce::ModifierKeys::ctrlModifier, XK_Control_L},
                                       std::pair{juce::ModifierKeys::shiftModifier, XK_Shift_L},
                                       std::pair{juce::ModifierKeys::altModifier, XK_Alt_L}})
        if (modifiers.isAnyModifierKeyDown() && (modifiers.getRawFlags() & flag) != 0)
            held.add(XKeysymToKeycode(display, keysym));

    // Modifiers go down before the key and up after it, so that the key's own events carry them.
    // One left down would change all later input.
    for (auto code : held)
        XTestFakeKeyEvent(display, code, True, CurrentTime);

    const auto code = XKeysymToKeycode(display, keysymFor(key));
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);

    for (auto held_ : held)
        XTestFakeKeyEvent(display, held_, False, CurrentTime);

    sync();
}

// The state is held in the server, so it applies to the calls that follow until this is called
// with false.
void XInput::holdShift(bool down)
{
    auto* display = connection->display;
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Shift_L), down ? True : False, CurrentTime);
    sync();
}

void XInput::typeText(const juce::String& text)
{
    auto* display = connection->display;

    for (auto character : text)
    {
        // X gives Latin-1 characters their own codes as keysyms, so the cast is enough for them. A
        // line break has to be mapped to the Return key.
        const auto keysym = character == '\n' ? (unsigned long) XK_Return : (unsigned long) character;
        // 'a' and 'A' sit on one key, whose unshifted level is 'a'. So 'A' differs from that level
        // and is sent with Shift, and 'a' without.
        const auto code = XKeysymToKeycode(display, keysym);
        // The layout's second level of that key is the shifted one.
        sendKeysym(keysym, code != 0 && XkbKeycodeToKeysym(display, code, 0, 0) != keysym);
    }

    sync();
}

void XInput::sendKeysym(unsigned long keysym, bool withShift)
{
    auto* display = connection->display;
    const auto code = XKeysymToKeycode(display, keysym);
    const auto shift = XKeysymToKeycode(display, XK_Shift_L);

    // Keycode 0 means that no key of the layout gives this character. It is skipped, and the rest
    // of the text is still typed.
    if (code == 0)
        return;

    if (withShift)
        XTestFakeKeyEvent(display, shift, True, CurrentTime);

    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);

    if (withShift)
        XTestFakeKeyEvent(display, shift, False, CurrentTime);

    XSync(display, False);
}

juce::Image XInput::grabScreen(juce::Rectangle<int> area)
{
    auto* display = connection->display;
    const auto root = DefaultRootWindow(display);
    settle();

    // The server refuses a grab that reaches off the screen, as one around a window at its edge does.
    const juce::Rectangle<int> screen(DisplayWidth(display, DefaultScreen(display)),
                                      DisplayHeight(display, DefaultScreen(display)));
    // On a screen of 1280 by 800, an area of 200 by 200 at (1200, 700) shrinks to 80 by 100. The
    // picture then has the smaller size, starting at the same corner. An area wholly off the
    // screen gives a null image.
    area = area.isEmpty() ? screen : area.getIntersection(screen);
    if (area.isEmpty())
        return {};

    auto* grabbed = XGetImage(display, root, area.getX(), area.getY(), (unsigned int) area.getWidth(),
                              (unsigned int) area.getHeight(), AllPlanes, ZPixmap);
    if (grabbed == nullptr)
        return {};

    juce::Image picture(juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);

    // Moves the mask down to its lowest set bit and scales the value to 0 to 255, so it works for
    // any depth of colour. The mask 0xf800 gives a shift of 11 and a maximum of 31, so a value of
    // 16 becomes 16 * 255 / 31 = 131. An empty mask gives 0 rather than a division by zero.
    const auto channel = [](unsigned long pixel, unsigned long mask)
    {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0)
            mask >>= 1, ++shift;
        return (juce::uint8)(((pixel >> shift) & mask) * 255 / (mask != 0 ? mask : 1));
    };

    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto pixel = XGetPixel(grabbed, x, y);
            pixels.setPixelColour(x, y,
                                  juce::Colour(channel(pixel, grabbed->red_mask), channel(pixel, grabbed->green_mask),
                                               channel(pixel, grabbed->blue_mask)));
        }

    XDestroyImage(grabbed);
    return picture;
}

void XInput::settle(int milliseconds)
{
    auto* display = connection->display;
    const auto nudge = XInternAtom(display, "NUVRA_TEST_NUDGE", False);
    const double end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    // Runs at least once, so even a time of 0 nudges and syncs. Replacing the property with no
    // data still raises a property event, which is all the nudge needs.
    do
    {
        // A client may sit on events that it has read already until the next one arrives: send it one.
        if (lastWindow != 0)
            XChangeProperty(display, (Window) lastWindow, nudge, XA_STRING, 8, PropModeReplace, nullptr, 0);

        XSync(display, False);

        // Off the message thread (a user acting while the message thread is held in a modal loop) only time passes.
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        else
            juce::Thread::sleep(1);
    } while (juce::Time::getMillisecondCounterHiRes() < end);
}

// The order matters: the server must have handled the input before the message loop can deliver
// what follows from it.
void XInput::sync()
{
    XSync(connection->display, False);
    settle();
}
