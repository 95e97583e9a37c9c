#pragma once

#include "shared/Juce.h"

/** The process has one default look, shared by every instance's window and panel editor. Each offers its own here;
    the newest offered look that is still there is the default. Message thread only. */
namespace NuvraDefaultLooks
{
/** Makes the look the default. */
void offer(juce::LookAndFeel* look);

/** To be called before the look is deleted: the newest look still offered becomes the default again, or the
    framework's own when none is left. */
void withdraw(juce::LookAndFeel* look);
} // namespace NuvraDefaultLooks
