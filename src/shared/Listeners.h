#pragma once

#include "shared/Juce.h"

/** Calls the newest listener first. Listeners may remove themselves or others meanwhile: each one that is still there
    at its turn is called once.
*/
template <typename Listener, typename Function>
void callNewestFirst(const juce::Array<Listener*>& listeners, Function&& function)
{
    const auto registered = listeners;
    for (int i = registered.size(); --i >= 0;)
        if (listeners.contains(registered[i]))
            function(*registered[i]);
}
