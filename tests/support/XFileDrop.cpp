/*
 * Plays the source side of an X drag and drop on a display connection of its own. A walk down the
 * window tree finds the target. A small unmapped window then takes the drag selection, and the
 * enter, position and drop messages go out in that order. Between them one loop alternates between
 * reading this connection and running the message loop, so a target on the calling thread can
 * answer while the call waits. The result tells whether the target's finished message came.
 */
#include "support/XFileDrop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{
/** The deepest window at that point that says it takes drops. */
Window findDropTarget(Display* display, juce::Point<int> at, Atom aware)
{
    // Goes down one child per pass and keeps the last window that has the property. With root,
    // frame, aware window and plain child under the point, the plain child is visited last but the
    // aware window is returned.
    Window target = None, current = DefaultRootWindow(display);

    for (;;)
    {
        int x = 0, y = 0;
        Window child = None;
        // The point is translated from the root each time, because it is given in screen
        // coordinates. No child at that point means the walk has reached the bottom.
        if (!XTranslateCoordinates(display, DefaultRootWindow(display), current, at.x, at.y, &x, &y, &child) ||
            child == None)
            break;

        current = child;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        // Only the presence of the property counts, so one unit of it is enough. A missing
        // property also gives Success, but with a type of None.
        if (XGetWindowProperty(display, current, aware, 0, 1, False, AnyPropertyType, &type, &format, &items, &left,
                               &data) == Success &&
            type != None)
            target = current;
        if (data != nullptr)
            XFree(data);
    }

    return target;
}

// False makes the server create a name that no client has used yet, so each atom is usable. Atoms
// are the same for all clients of a server and can be compared with those in the target's
// messages.
struct Atoms
{
    explicit Atoms(Display* display)
        : aware(XInternAtom(display, "XdndAware", False)), enter(XInternAtom(display, "XdndEnter", False)),
          position(XInternAtom(display, "XdndPosition", False)), status(XInternAtom(display, "XdndStatus", False)),
          drop(XInternAtom(display, "XdndDrop", False)), finished(XInternAtom(display, "XdndFinished", False)),
          selection(XInternAtom(display, "XdndSelection", False)), copy(XInternAtom(display, "XdndActionCopy", False)),
          uriList(XInternAtom(display, "text/uri-list", False))
    {
    }

    Atom aware, enter, position, status, drop, finished, selection, copy, uriList;
};
} // namespace

// The time-out bounds each wait by itself, not the whole drop.
bool XFileDrop::dropFiles(const juce::StringArray& paths, juce::Point<int> at, int timeoutMs)
{
    auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;

    const Atoms atoms(display);
    const auto target = findDropTarget(display, at, atoms.aware);
    if (target == None)
    {
        XCloseDisplay(display);
        return false;
    }

    const auto source = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
    // Must come before the enter message: the target asks the selection's owner for the data, and
    // these requests arrive on this connection.
    XSetSelectionOwner(display, atoms.selection, source, CurrentTime);

    juce::String uris;
    // In a URI list each entry ends with a carriage return and a line feed, the last one too.
    for (const auto& path : paths)
        uris << juce::URL(juce::File(path)).toString(false) << "\r\n";

    // The source window goes first in each message, as the target sends its replies there. The
    // flush is needed because Xlib only queues the event.
    const auto send = [&](Atom type, long l1, long l2, long l3, long l4)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.display = display;
        event.xclient.window = target;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long) source;
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        XSendEvent(display, target, False, NoEventMask, &event);
        XFlush(display);
    };

    bool statusSeen = false, finished = false;

    // Answers the target's requests for the data, and notes its replies; the framework's loop runs meanwhile.
    const auto runFor = [&](int milliseconds, const std::function<bool()>& until)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (!until() && juce::Time::getMillisecondCounter() < end)
        {
            // XNextEvent blocks on an empty queue, which would stop the message loop below and
            // with it a target in this process.
            while (XPending(display) > 0)
            {
                XEvent event{};
                XNextEvent(display, &event);

                if (event.type == SelectionRequest)
                {
                    const auto& request = event.xselectionrequest;
                    XEvent reply{};
                    reply.xselection.type = SelectionNotify;
                    reply.xselection.display = display;
                    reply.xselection.requestor = request.requestor;
                    reply.xselection.selection = request.selection;
                    reply.xselection.target = request.target;
                    reply.xselection.time = request.time;
                    // None tells the requestor that it gets nothing. It stays for any type other
                    // than the URI list.
                    reply.xselection.property = None;

                    if (request.target == atoms.uriList && request.property != None)
                    {
                        const auto text = uris.toStdString();
                        // The data has to be in the requestor's property before the notification
                        // goes out, since that is the sign to read it.
                        XChangeProperty(display, request.requestor, request.property, atoms.uriList, 8, PropModeReplace,
                                        reinterpret_cast<const unsigned char*>(text.data()), (int) text.size());
                        reply.xselection.property = request.property;
                    }

                    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
                    XFlush(display);
                }
                else if (event.type == ClientMessage && event.xclient.message_type == atoms.status)
                {
                    statusSeen = true;
                }
                else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished)
                {
                    finished = true;
                }
            }

            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        }
    };

    // X goes in the upper half and y in the lower 16 bits: (300, 200) becomes 300 * 65536 + 200 =
    // 19661000.
    const long packed = ((long) at.x << 16) | (long) at.y;
    // The protocol version sits in the top byte. The lowest bit is clear, which says that the
    // types offered are all in this message.
    send(atoms.enter, 3L << 24, (long) atoms.uriList, None, None);
    runFor(timeoutMs, [&] { return statusSeen; });

    // The data is asked for once the pointer moves over the target; a second move then reaches the control there.
    statusSeen = false;
    // Adding 1 to the packed value aims one pixel lower, so the second position is a real move to
    // another point.
    send(atoms.position, 0, packed + 1, CurrentTime, (long) atoms.copy);
    runFor(timeoutMs, [&] { return statusSeen; });
    // This condition is never met, so it is a fixed pause in which the target's request for the
    // data is answered.
    runFor(300, [] { return false; });
    statusSeen = false;
    send(atoms.position, 0, packed, CurrentTime, (long) atoms.copy);
    runFor(timeoutMs, [&] { return statusSeen; });

    send(atoms.drop, 0, CurrentTime, 0, 0);
    runFor(timeoutMs, [&] { return finished; });

    // The source window has to last until here, as the target's requests and its finished message
    // are addressed to it.
    XDestroyWindow(display, source);
    XCloseDisplay(display);
    return finished;
}
