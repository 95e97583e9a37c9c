#pragma once

#include "shared/Juce.h"

// Scripts have one point class, the float "Point": where the framework takes or gives an integer point, the
// bindings take and give that one. Coordinates cut toward zero on the way in, as integer arguments do.

inline juce::Point<float> toLuaPoint(juce::Point<int> point)
{
    return point.toFloat();
}

inline juce::Point<int> fromLuaPoint(juce::Point<float> point)
{
    return point.toInt();
}
