/*
 * Checks against a real X display that the guard hides one failed window query, lets later errors
 * through and restores the earlier handler.
 */
#include "shared/ScopedWindowQueryGuard.h"

#include <gtest/gtest.h>

// After the test framework, whose names its macros would replace.
#include <X11/Xlib.h>

namespace
{
int errorsSeenByHost = 0;

int countError(Display*, XErrorEvent*)
{
    return ++errorsSeenByHost;
}

void queryVanishedWindow(Display* display, Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int numChildren = 0;
    XQueryTree(display, window, &root, &parent, &children, &numChildren);
}
} // namespace

TEST(WindowQueryGuard, HidesOnlyItsOneErrorAndGivesTheHandlerBack)
{
    auto* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const auto window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    // The id is now stale, so each later request that names it raises an error.
    XDestroyWindow(display, window);

    errorsSeenByHost = 0;
    const auto originalHandler = XSetErrorHandler(countError);
    {
        const ScopedWindowQueryGuard outer;
        {
            // Ending the inner guard must not end the outer one's protection.
            const ScopedWindowQueryGuard inner;
        }

        queryVanishedWindow(display, window);
        EXPECT_EQ(errorsSeenByHost, 0);

        XMapWindow(display, window);
        // XMapWindow waits for no reply, so only a sync brings its error in.
        XSync(display, False);
        EXPECT_EQ(errorsSeenByHost, 1);
    }

    EXPECT_EQ(XSetErrorHandler(originalHandler), &countError);
    XCloseDisplay(display);
}
