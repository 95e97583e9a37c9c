#include "plugin/X11InputFocus.h"

#include "plugin/X11Connection.h"

#include <X11/Xatom.h>

#include <chrono>
#include <thread>

namespace
{
constexpr long xembedRequestFocus = 3;

Window parentOf(Display* display, Window window)
{
    Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return None;
    if (children != nullptr)
        XFree(children);
    return parent != root ? parent : None;
}

/** The X focus is on the window or inside it. */
bool holdsFocus(Display* display, Window window)
{
    Window focused = None;
    int revertTo = 0;
    XGetInputFocus(display, &focused, &revertTo);

    while (focused != None && focused != PointerRoot && focused != window)
        focused = parentOf(display, focused);

    return focused == window;
}

bool isViewable(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

Window windowOf(juce::Component& component)
{
    auto* peer = component.getPeer();
    return peer != nullptr ? (Window) reinterpret_cast<juce::pointer_sized_uint>(peer->getNativeHandle()) : None;
}

/** The X focus is on one of this process's windows other than the given one (a dialog that the press opened). */
bool anotherOwnWindowHoldsFocus(Display* display, Window except)
{
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (const auto other =
                (Window) reinterpret_cast<juce::pointer_sized_uint>(juce::ComponentPeer::getPeer(i)->getNativeHandle());
            other != except && holdsFocus(display, other))
            return true;
    return false;
}

/** The server's time now, which a property change on a window of our own carries back in its notice. */
Time serverTime(Display* display, Window clock)
{
    const auto atom = XInternAtom(display, "_NUVRA_SERVER_TIME", False);
    XChangeProperty(display, clock, atom, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent notice{};
    XWindowEvent(display, clock, PropertyChangeMask, &notice);
    return notice.xproperty.time;
}

/** A server time later than every event the server has sent so far, the press being handled among them. The clock
    counts milliseconds: this waits for its next tick, a millisecond at most. */
Time timeAfterEverySentEvent(Display* display)
{
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    const auto clock = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                     CWEventMask, &attributes);
    const auto now = serverTime(display, clock);
    auto later = now;
    for (int tries = 0; tries < 200 && later == now; ++tries)
    {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        later = serverTime(display, clock);
    }
    XDestroyWindow(display, clock);
    return later != now ? later : CurrentTime;
}
} // namespace

X11InputFocus::X11InputFocus(juce::Component& windowToWatch) : window(windowToWatch)
{
    // After the listeners of the part pressed, which may move the focus on (the canvas does).
    window.addMouseListener(this, true);
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

X11InputFocus::~X11InputFocus()
{
    giveFocusBack();
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    window.removeMouseListener(this);
}

bool X11InputFocus::contains(const juce::Component* component) const
{
    return component != nullptr && (component == &window || window.isParentOf(component));
}

bool X11InputFocus::isHandBack(const juce::Component* focused) const
{
    return focused != nullptr && (focused == &window || focused == handBack.getComponent());
}

void X11InputFocus::keepChosenPart()
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    // The user has gone on to another window: what the click chose here is done with.
    if (focused != nullptr && !contains(focused))
        chosen = nullptr;

    // Only while the window holds the X focus, which taking the keyboard focus would otherwise take from another.
    auto* peer = window.getPeer();
    if (chosen != nullptr && isHandBack(focused) && chosen->isShowing() && peer != nullptr && peer->isFocused())
        chosen->grabKeyboardFocus();

    remember(juce::Component::getCurrentlyFocusedComponent());
}

void X11InputFocus::remember(juce::Component* focused)
{
    // The framework hands the focus back to the part that had it when the window lost the X focus: the loss, and a
    // change to another window, must not make this forget that part, as a click may come before the X focus is back.
    if (contains(focused))
        lastSeen = focused;
}

void X11InputFocus::mouseDown(const juce::MouseEvent&)
{
    // The part pressed, and its listeners, have given the keyboard focus where it goes by now.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    chosen = nullptr;
    handBack = lastSeen != focused ? lastSeen.getComponent() : nullptr;
    remember(focused);

    // The editor window itself takes only the command keys: the framework has taken the X focus for it as the press
    // came, and only the embedder is to be asked for the parts that take keys.
    const bool takesKeys = focused != nullptr && focused != &window && contains(focused);
    if (takesKeys)
        chosen = focused;
    takeFocusForPress(takesKeys);
}

void X11InputFocus::mouseUp(const juce::MouseEvent&)
{
    // The part may move the focus on as the button goes up (to an editor that it opens, say).
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent();
        chosen != nullptr && focused != nullptr && contains(focused) && !isHandBack(focused))
        chosen = focused;

    keepChosenPart();
}

void X11InputFocus::globalFocusChanged(juce::Component*)
{
    // Comes a moment after each change, as the framework posts it; the X focus comes back meanwhile, and keys come
    // later still.
    keepChosenPart();
}

void X11InputFocus::takeFocusForPress(bool askEmbedder)
{
    const auto own = windowOf(window);
    if (own == None)
        return;

    const X11Connection connection;
    auto* display = connection.display;
    if (display == nullptr)
        return;

    // An embedder passes the focus on only once asked; a window that merely holds ours ignores the message.
    if (const auto embedder = parentOf(display, own); askEmbedder && embedder != None)
    {
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = embedder;
        request.xclient.message_type = XInternAtom(display, "_XEMBED", False);
        request.xclient.format = 32;
        request.xclient.data.l[0] = CurrentTime;
        request.xclient.data.l[1] = xembedRequestFocus;
        XSendEvent(display, embedder, False, NoEventMask, &request);
    }

    // The window manager answers the click by focusing the host's top-level window and telling the host to take
    // the focus (WM_TAKE_FOCUS), with the click's time; the host hands it to a window of its own a moment later, with
    // that time. The server takes a focus request whose time is the last change's: when the framework's request
    // for the press (made at the server's time) falls in the click's millisecond, the host's late answer wins and
    // the framework, having lost the focus, takes its menus down at their first look. So the press's focus is taken
    // again at a time after the click, which leaves the host's answer behind. A host that only reparents the window
    // gives it nothing at all.
    if (isViewable(display, own) && !anotherOwnWindowHoldsFocus(display, own))
    {
        Window focused = None;
        int revertTo = 0;
        XGetInputFocus(display, &focused, &revertTo);
        XSetInputFocus(display, holdsFocus(display, own) ? focused : own, RevertToParent,
                       timeAfterEverySentEvent(display));
    }

    XSync(display, False);
}

void X11InputFocus::giveFocusBack()
{
    const auto own = windowOf(window);
    if (own == None)
        return;

    const X11Connection connection;
    auto* display = connection.display;
    if (display == nullptr || !holdsFocus(display, own))
        return;

    // To the host's window around ours, rather than to wherever the server would revert it as ours goes.
    if (const auto embedder = parentOf(display, own); embedder != None && isViewable(display, embedder))
        XSetInputFocus(display, embedder, RevertToParent, CurrentTime);

    XSync(display, False);
}
