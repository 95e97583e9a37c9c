#pragma once

#include "shared/Juce.h"

#include <functional>
#include <vector>

/** Runs actions once no mouse button is held: a box that opens in the middle of a drag would come up under the
    user's pointer and take the rest of the gesture. Actions left when it is deleted are dropped. Message thread only.
*/
class AfterMouseRelease : private juce::Timer
{
public:
    AfterMouseRelease() = default;
    ~AfterMouseRelease() override { stopTimer(); }

    /** At once when no button is down, else after the release, in the order given. */
    void call(std::function<void()> action);

    static bool isMouseButtonDown();

private:
    void timerCallback() override;

    std::vector<std::function<void()>> waiting;

    JUCE_DECLARE_NON_COPYABLE(AfterMouseRelease)
};
