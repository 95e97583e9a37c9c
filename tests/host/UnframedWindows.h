#pragma once

#include "shared/Juce.h"

/** Windows of this process that sit straight on the screen without a window manager's frame: call-out boxes and
    menus. The window manager never gives such a window the keyboard focus; it has to take it itself, so a test that
    types into one checks where the focus is first. */
namespace UnframedWindows
{
/** The ones shown now, bottom first. */
std::vector<unsigned long> shown();

/** True while the keyboard focus is on the window or on a window inside it. */
bool holdsFocus(unsigned long window);

/** Where the keyboard focus is, said for a failure message: the window and the title of the nearest one that has
    one. */
juce::String describeFocus();
} // namespace UnframedWindows
