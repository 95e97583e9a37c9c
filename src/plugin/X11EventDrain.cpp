// The framework's X declarations come only with this, which the shared precompiled header is built without.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

// After the framework's headers, which it needs.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "plugin/X11EventDrain.h"

X11EventDrain::X11EventDrain()
{
    // Often enough that a click waits no longer than a person notices.
    startTimer(20);
}

X11EventDrain::~X11EventDrain() = default;

void X11EventDrain::timerCallback()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    // Only what is queued already: asking the server here would read more and hide it the same way.
    if (display == nullptr || XEventsQueued(display, QueuedAlready) == 0)
        return;

    // The framework's own handler for the connection, which takes every queued event in turn.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(ConnectionNumber(display));
}
