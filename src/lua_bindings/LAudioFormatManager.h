#pragma once

#include "shared/Juce.h"

/** The Lua class "AudioFormatManager". It knows the basic formats from the start, and keeps the readers it makes for
    scripts: they live as long as it does.
*/
class LAudioFormatManager : public juce::AudioFormatManager
{
public:
    LAudioFormatManager() { registerBasicFormats(); }

    /** Null when no format reads the file. */
    juce::AudioFormatReader* createReaderFor(const juce::File& file)
    {
        auto* reader = AudioFormatManager::createReaderFor(file);
        return reader != nullptr ? readers.add(reader) : nullptr;
    }

private:
    juce::OwnedArray<juce::AudioFormatReader> readers;
};
