#pragma once

#include "lua/bindings/LuaGuardedPointer.h"
#include "shared/Juce.h"

/** The Lua class "AudioFormatManager". It knows the basic formats from the start, and keeps every reader it makes
    for scripts, failed ones as null entries: they live as long as it does. */
class LAudioFormatManager : public juce::AudioFormatManager
{
public:
    LAudioFormatManager() { registerBasicFormats(); }
    ~LAudioFormatManager() { readers.clear(); }

    /** Null when no format reads the file. A script that keeps the reader past this manager finds it gone. */
    LuaGuardedPointer<juce::AudioFormatReader> createReaderFor(const juce::File& file)
    {
        auto* reader = readers.add(AudioFormatManager::createReaderFor(file));
        return {reader, reader != nullptr ? std::weak_ptr<const void>(alive) : std::weak_ptr<const void>()};
    }

    int getNumReaders() const noexcept { return readers.size(); }

private:
    juce::OwnedArray<juce::AudioFormatReader> readers;
    std::shared_ptr<const int> alive = std::make_shared<const int>(0);
};
