#pragma once

#include "shared/Juce.h"

/** Activates the front-most top-level window whose title contains the text, and types the key into it. */
juce::Result sendKeyToX11Window(const juce::KeyPress& key, const juce::String& windowTitle);
