/*
 * Converts between raw integer samples in a memory block and float audio, and offers both
 * directions to Lua. Towards float, a format-specific binding calls convert, which works out how
 * many samples fit and has decode read each one. Towards bytes, convertToUInt8 reads one channel
 * through an audio format reader into a temporary buffer and has toUInt8 quantise it. The
 * converter keeps no state between calls: its object only gives scripts something to call the
 * methods on.
 */
#include "lua/NuvraLuaAudioConverter.h"

#include "lua/LuaIncludes.h"
#include "lua_bindings/LMemoryBlock.h"
#include "lua_bindings/LuaBinding.h"
#include "shared/NuvraScriptLimits.h"

namespace
{
using Format = NuvraLuaAudioConverter::Format;

int bytesPerSample(Format format)
{
    switch (format)
    {
    case Format::int8:
    case Format::uint8: return 1;
    case Format::int16:
    case Format::uint16: return 2;
    case Format::int24: return 3;
    case Format::int32: return 4;
    }

    // Reached only for a value outside the enumeration; it must not be 0, because convert divides
    // by the result.
    return 1;
}

/** Little-endian: the first byte is the least significant. */
float decode(Format format, const juce::uint8* bytes)
{
    switch (format)
    {
    case Format::int8: return static_cast<float>(static_cast<juce::int8>(bytes[0])) / 128.0f;
    case Format::uint8: return static_cast<float>(bytes[0] - 128) / 128.0f;
    case Format::int16: return static_cast<float>(static_cast<juce::int16>(bytes[0] | bytes[1] << 8)) / 32768.0f;
    case Format::uint16: return static_cast<float>(bytes[0] | bytes[1] << 8) / 65536.0f;
    case Format::int24:
    {
        const auto unsignedValue = static_cast<juce::int32>(bytes[0] | bytes[1] << 8 | bytes[2] << 16);
        // Extends the sign of bit 23: 0xFFFFFF becomes 0x7FFFFF after the exclusive or and -1
        // after the subtraction, while 0x000001 stays 1.
        const auto value = (unsignedValue ^ 0x800000) - 0x800000;
        return static_cast<float>(value) / 8388608.0f;
    }
    case Format::int32:
    {
        const auto value = static_cast<juce::int32>(juce::ByteOrder::littleEndianInt(bytes));
        return static_cast<float>(static_cast<double>(value) / 2147483648.0);
    }
    }

    return 0.0f;
}

// Scales to the full 32-bit range and keeps the top byte, moved up by 128: 0.25 gives 32 after the
// shift and so 160. The shift rounds down, so a slightly negative sample gives 127. Samples
// outside -1.0 to 1.0 are clamped first, as the scaled value would not fit an int.
juce::uint8 toUInt8(float sample)
{
    const auto scaled = juce::roundToInt(static_cast<double>(juce::jlimit(-1.0f, 1.0f, sample)) * 2147483647.0);
    return static_cast<juce::uint8>(128 + (scaled >> 24));
}

// Fixes the format at compile time, so that each Lua method name gets a plain function of its own.
// The unused first parameter is the Lua object the method is called on.
template <Format format>
void convertFormat(const NuvraLuaAudioConverter&, const juce::MemoryBlock& source,
                   juce::AudioBuffer<float>& destination, int numSamples, int numChannels, bool interleaved)
{
    NuvraLuaAudioConverter::convert(format, source, destination, numSamples, numChannels, interleaved);
}

LMemoryBlock convertToUInt8(const NuvraLuaAudioConverter&, juce::AudioFormatReader* reader, int numSamples,
                            int readerStartSample, int channel, bool)
{
    return LMemoryBlock(NuvraLuaAudioConverter::convertToUInt8(reader, numSamples, readerStartSample, channel));
}
} // namespace

void NuvraLuaAudioConverter::convert(Format format, const juce::MemoryBlock& source,
                                     juce::AudioBuffer<float>& destination, int numSamples, int numChannels,
                                     bool interleaved)
{
    const auto sampleSize = bytesPerSample(format);
    // The division drops an incomplete sample at the end: 7 bytes of int24 hold 2 samples. The
    // size is made signed so that subtracting a start beyond the end gives a negative count
    // instead of a huge one.
    const auto sourceSamples = static_cast<juce::int64>(source.getSize()) / sampleSize;
    const auto* bytes = static_cast<const juce::uint8*>(source.getData());
    const int channels = juce::jmin(numChannels, destination.getNumChannels());

    for (int channel = 0; channel < channels; ++channel)
    {
        const int start = interleaved ? 0 : channel;
        // The smallest of the request, what is left in the source and what is left in the
        // destination. With start 1, 100 samples wanted, 60 in the source and 100 in the
        // destination, it is 59. A count of zero or less skips the loop, and samples not reached
        // keep their old values.
        const auto count = std::min<juce::int64>({static_cast<juce::int64>(numSamples), sourceSamples - start,
                                                  static_cast<juce::int64>(destination.getNumSamples()) - start});

        auto* samples = destination.getWritePointer(channel);
        for (juce::int64 i = 0; i < count; ++i)
            samples[start + i] = decode(format, bytes + (start + i) * sampleSize);
    }
}

juce::MemoryBlock NuvraLuaAudioConverter::convertToUInt8(juce::AudioFormatReader* reader, int numSamples,
                                                         int readerStartSample, int channel)
{
    // A byte and a float sample for each: the count is bounded as a channel of a script's audio.
    NuvraScriptLimits::checkSize("NuvraLuaAudioConverter:convertToUInt8", numSamples,
                                 NuvraScriptLimits::maxAudioSamplesPerChannel, "samples");
    // A negative count is treated as 0 and gives an empty block.
    const int size = juce::jmax(0, numSamples);
    juce::MemoryBlock bytes(static_cast<size_t>(size), true);

    const int readable = juce::jmin(2, static_cast<int>(reader != nullptr ? reader->numChannels : 0));
    if (size == 0 || !juce::isPositiveAndBelow(channel, readable))
        return bytes;

    // The framework's reader fills a one-channel buffer with its left or its right channel.
    juce::AudioBuffer<float> buffer(1, size);
    // A new AudioBuffer holds undefined values; after clearing, whatever the reader leaves
    // untouched comes out as silence.
    buffer.clear();
    reader->read(&buffer, 0, size, readerStartSample, channel == 0, channel == 1);

    const auto* samples = buffer.getReadPointer(0);
    for (int i = 0; i < size; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(toUInt8(samples[i]));

    return bytes;
}

void registerLuaAudioConverter(lua_State* state)
{
    using Converter = NuvraLuaAudioConverter;

    luabind::class_<Converter> converter("NuvraLuaAudioConverter");
    converter.def(luabind::constructor<>())
        .def("convertInt8", &convertFormat<Format::int8>)
        .def("convertUInt8", &convertFormat<Format::uint8>)
        .def("convertInt16", &convertFormat<Format::int16>)
        .def("convertUInt16", &convertFormat<Format::uint16>)
        .def("convertInt24", &convertFormat<Format::int24>)
        .def("convertInt32", &convertFormat<Format::int32>)
        .def("convertToUInt8", &convertToUInt8);

    // The definitions above only describe the class; it enters the Lua state here.
    luabind::module(state)[converter];
}
