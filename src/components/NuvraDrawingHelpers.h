#pragma once

#include "shared/Juce.h"

/** The justification of a property such as "centredLeft"; the names are compared whole and case matters. Any other
    text is centred. */
juce::Justification justificationFromString(const juce::var& name);

/** Sets the fill of the context from three properties of the tree: a gradient kind (1 vertical, 2 horizontal,
    3 radial, anything else a plain first colour) and two colours. The gradient spans the area's size from the
    context's origin; the area's position is not used. Draws nothing. */
void gradientFromProperties(juce::Graphics& g, juce::Rectangle<int> area, const juce::ValueTree& tree,
                            const juce::Identifier& gradientType, const juce::Identifier& firstColour,
                            const juce::Identifier& secondColour);

/** A colour property's value: its hexadecimal digits in order, every other character skipped, the last eight
    counting. So "0xff000000" and "ff000000" are one colour, and an empty text is transparent black. */
juce::Colour colourFromText(const juce::var& text);

/** How a colour taken from a look is written: lower-case digits, no prefix, no leading zeros. */
juce::String colourToText(juce::Colour colour);
