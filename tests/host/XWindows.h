#pragma once

#include "shared/Juce.h"

/** Top-level windows of any program on the screen, found by their titles. */
namespace XWindows
{
/** 0 when no window has the title. */
unsigned long find(const juce::String& title);

/** Where the window's inside is on the screen. */
juce::Rectangle<int> placeOf(unsigned long window);
} // namespace XWindows
