#include "plugin/X11InputFocus.h"

#include "plugin/X11Connection.h"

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

    // The editor window itself takes only the command keys, and the framework asks for the X focus for it.
    if (focused != nullptr && focused != &window && contains(focused))
    {
        chosen = focused;
        askForFocus();
    }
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

void X11InputFocus::askForFocus()
{
    const auto own = windowOf(window);
    if (own == None)
        return;

    const X11Connection connection;
    auto* display = connection.display;
    if (display == nullptr)
        return;

    // An embedder passes the focus on only once asked; a window that merely holds ours ignores the message.
    if (const auto embedder = parentOf(display, own); embedder != None)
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

    // A host that only reparents the window gives it nothing.
    if (!holdsFocus(display, own) && isViewable(display, own))
        XSetInputFocus(display, own, RevertToParent, CurrentTime);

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
