#pragma once

#include "shared/Juce.h"
#include "shared/LuaFwd.h"

/** Turns raw integer samples, as synthesizers send them in dumps, into float audio, and audio into unsigned bytes.
    Every call reads and writes only inside the block and the buffer it is given, whatever the counts say.
*/
class NuvraLuaAudioConverter final
{
public:
    enum class Format
    {
        int8,
        uint8,
        int16,
        uint16,
        int24,
        int32
    };

    /** Interleaved: every channel gets the block's first numSamples samples. Otherwise channel ch gets numSamples
        samples from the block's sample ch on, written from its own sample ch on. */
    static void convert(Format format, const juce::MemoryBlock& source, juce::AudioBuffer<float>& destination,
                        int numSamples, int numChannels, bool interleaved);

    /** One byte per sample, 0 for -1.0, 128 for silence and 255 for 1.0. Channel 0 is the reader's left channel, 1 its
        right one. Without a reader, or for a channel it does not have, every byte is 0. */
    static juce::MemoryBlock convertToUInt8(juce::AudioFormatReader* reader, int numSamples, int readerStartSample,
                                            int channel);
};

/** The Lua class NuvraLuaAudioConverter. */
void registerLuaAudioConverter(lua_State* state);
