#pragma once

#include "shared/Juce.h"

#include <memory>

/** A small button drawn from SVG text. A text that is not SVG gives no image; the button still reports clicks. An
    empty down text leaves the normal image showing while pressed. What is black in the icon takes the look's
    DrawableButton text colour (textColourOnId while toggled on).
*/
std::unique_ptr<juce::DrawableButton> createIconButton(const juce::String& name, const juce::String& normalSvg,
                                                       const juce::String& downSvg, juce::MouseCursor cursor);

/** The same from one of the embedded icons (such as "copy" for icons/copy.svg), with a pointing hand and a tooltip. */
std::unique_ptr<juce::DrawableButton> createIconButton(const juce::String& name, const char* iconName,
                                                       const juce::String& tooltip);
