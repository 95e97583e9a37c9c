#pragma once

#include "shared/Juce.h"

/** The Lua class "AudioFormatManager". It knows the basic formats from the start. */
class LAudioFormatManager : public juce::AudioFormatManager
{
public:
    LAudioFormatManager() { registerBasicFormats(); }
};
