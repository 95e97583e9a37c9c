#pragma once

#include "shared/Juce.h"

/** The companion of "RectangleFloat": the conversion to an integer rectangle. */
class LRectangle : public juce::Rectangle<float>
{
public:
    /** The smallest integer rectangle that holds the float one, its edges kept within the 32-bit range. */
    static juce::Rectangle<int> toInt(const juce::Rectangle<float>& bounds);
};
