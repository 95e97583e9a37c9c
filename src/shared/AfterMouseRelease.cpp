/*
 * Runs an action at once or queues it, and polls the mouse from a timer until the release lets the
 * queue run.
 */
#include "shared/AfterMouseRelease.h"

namespace
{
constexpr int pollMs = 20;
} // namespace

bool AfterMouseRelease::isMouseButtonDown()
{
    return juce::Desktop::getInstance().getNumDraggingMouseSources() > 0;
}

void AfterMouseRelease::call(std::function<void()> action)
{
    // With others still waiting, a new action queues behind them even if the button is already up.
    if (waiting.empty() && !isMouseButtonDown())
        return action();

    waiting.push_back(std::move(action));
    startTimer(pollMs);
}

void AfterMouseRelease::timerCallback()
{
    if (isMouseButtonDown())
        return;

    stopTimer();
    // An action may add another.
    auto ready = std::move(waiting);
    waiting.clear();
    for (auto& action : ready)
        action();
}
