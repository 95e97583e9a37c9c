/*
 * Repeats a harmless property write from a second X connection while waiting for the condition.
 */
#include "windows/WindowTestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

bool waitForDesktop(juce::Component& window, const std::function<bool()>& condition)
{
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    const auto handle = reinterpret_cast<Window>(window.getWindowHandle());
    const auto property = XInternAtom(display.get(), "NUVRA_TEST_NUDGE", False);

    return waitUntil(
        [&]
        {
            // Even an empty value makes the server announce a property change, and XSync sends it
            // out at once.
            XChangeProperty(display.get(), handle, property, XA_STRING, 8, PropModeReplace, nullptr, 0);
            XSync(display.get(), False);
            return condition();
        });
}
