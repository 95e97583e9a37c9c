#pragma once

#include "shared/Juce.h"

/** Drops files on whatever window is at a point of the screen, as a file manager does: the X drag-and-drop protocol
    (XDND) from a source window of its own, through the X server. Needs a display (scripts/with-display.sh). */
namespace XFileDrop
{
/** Runs the message loop while the target takes the files. False when no window there takes drops, or when the
    drop is not finished within the time-out. */
bool dropFiles(const juce::StringArray& paths, juce::Point<int> screenPosition, int timeoutMs = 10000);
} // namespace XFileDrop
