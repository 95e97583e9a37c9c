#pragma once

#include "shared/Juce.h"

/** The companion of the Lua class "StringArray". */
class LStringArray : public juce::StringArray
{
public:
    /** The empty text outside the array. */
    juce::String get(int index) const { return (*this)[index]; }
};
