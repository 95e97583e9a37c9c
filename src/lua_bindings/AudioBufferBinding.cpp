/*
 * Lets Lua scripts create float audio buffers and work on their samples. The functions that touch
 * samples run a check, which throws a C++ exception on bad arguments, and only then make the
 * framework call, so a refused call leaves the samples unchanged. Sizes are checked by
 * NuvraScriptLimits, channels and spans by the small functions near the top. Forms that would need
 * raw pointers are there too, but take only nil, and then do nothing or throw.
 * registerAudioBuffers binds it all, with several functions sharing one Lua name.
 */
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "shared/NuvraScriptLimits.h"

// The framework's buffer only asserts its indices and sizes, so every call from a script is checked here first: a
// wrong index would reach outside the samples.

namespace
{
using Buffer = juce::AudioBuffer<float>;

/** The sizes as the script gave them: a negative one makes an empty buffer, one beyond the bounds is refused before
    anything is allocated. */
Buffer checkedBuffer(double channels, double samples)
{
    // The check sees the numbers as doubles, before they are turned into ints, so a size too large
    // for an int is judged by its real value.
    NuvraScriptLimits::checkAudioSize("AudioSampleBuffer", channels, samples);
    return Buffer(NuvraScriptLimits::countFromNumber(channels), NuvraScriptLimits::countFromNumber(samples));
}

// Exists for its constructor: the base is initialised from checkedBuffer, so a refused size throws
// before there is any object. It adds no data to the framework's buffer.
struct LAudioSampleBuffer : Buffer
{
    LAudioSampleBuffer(double channels, double samples) : Buffer(checkedBuffer(channels, samples)) {}
};

void checkChannel(const Buffer& buffer, int channel)
{
    // Valid channels run from 0 to one below the count: with 2 channels, 0 and 1 pass, while 2 and
    // -1 throw.
    if (!juce::isPositiveAndBelow(channel, buffer.getNumChannels()))
        throw std::out_of_range("AudioSampleBuffer has no channel " + std::to_string(channel) + " (it has " +
                                std::to_string(buffer.getNumChannels()) + ")");
}

// Checks a run of samples without looking at a channel; the functions that work on every channel
// at once use it alone.
void checkSpan(const Buffer& buffer, int start, int count)
{
    // Written as a subtraction because start + count could overflow an int; count is known not to
    // be negative by then, so the difference cannot. With 100 samples, start 90 and count 10 pass
    // (90 > 90 is false), and count 11 throws (90 > 89). An empty span may start at 100, the very
    // end. The message adds in 64 bits for the same reason.
    if (start < 0 || count < 0 || start > buffer.getNumSamples() - count)
        throw std::out_of_range("AudioSampleBuffer holds " + std::to_string(buffer.getNumSamples()) + " samples, not " +
                                std::to_string(start) + " to " + std::to_string((juce::int64) start + count));
}

void checkSamples(const Buffer& buffer, int channel, int start, int count)
{
    checkChannel(buffer, channel);
    checkSpan(buffer, start, count);
}

void checkPosition(const Buffer& buffer, int channel, int sample)
{
    // Stricter than checkSpan: a single sample must exist, so with 100 samples the index 100 is
    // refused, and an empty buffer has no valid position.
    if (!juce::isPositiveAndBelow(channel, buffer.getNumChannels()) ||
        !juce::isPositiveAndBelow(sample, buffer.getNumSamples()))
        throw std::out_of_range("AudioSampleBuffer has no sample " + std::to_string(sample) + " in channel " +
                                std::to_string(channel));
}

float getSample(const Buffer& buffer, int channel, int sample)
{
    checkPosition(buffer, channel, sample);
    return buffer.getSample(channel, sample);
}

void setSample(Buffer& buffer, int channel, int sample, float value)
{
    checkPosition(buffer, channel, sample);
    buffer.setSample(channel, sample, value);
}

void setSize(Buffer& buffer, double channels, double samples, bool keep, bool clearExtra, bool avoidReallocating)
{
    // Negative sizes throw here, while the constructor turns them into an empty buffer. Zero is
    // allowed by this test.
    if (channels < 0 || samples < 0)
        throw std::out_of_range("AudioSampleBuffer:setSize: " + NuvraScriptLimits::numberText(channels) +
                                " channels of " + NuvraScriptLimits::numberText(samples) + " samples");
    NuvraScriptLimits::checkAudioSize("AudioSampleBuffer:setSize", channels, samples);
    // Reached only once both checks have passed, so a refused size leaves the buffer with its old
    // size and contents.
    buffer.setSize(NuvraScriptLimits::countFromNumber(channels), NuvraScriptLimits::countFromNumber(samples), keep,
                   clearExtra, avoidReallocating);
}

void clearChannel(Buffer& buffer, int channel, int start, int count)
{
    checkSamples(buffer, channel, start, count);
    buffer.clear(channel, start, count);
}

void clearSpan(Buffer& buffer, int start, int count)
{
    checkSpan(buffer, start, count);
    buffer.clear(start, count);
}

void applyGainToChannel(Buffer& buffer, int channel, int start, int count, float gain)
{
    checkSamples(buffer, channel, start, count);
    buffer.applyGain(channel, start, count, gain);
}

void applyGain(Buffer& buffer, int start, int count, float gain)
{
    checkSpan(buffer, start, count);
    buffer.applyGain(start, count, gain);
}

void addFrom(Buffer& buffer, int destChannel, int destStart, const Buffer& source, int sourceChannel, int sourceStart,
             int count, float gain)
{
    // Both sides are checked with the same count before anything is written. If the source has 100
    // samples, sourceStart 60 with count 50 throws (60 > 50), even when the destination has room,
    // and the destination stays as it was.
    checkSamples(buffer, destChannel, destStart, count);
    checkSamples(source, sourceChannel, sourceStart, count);
    buffer.addFrom(destChannel, destStart, source, sourceChannel, sourceStart, count, gain);
}

void copyFrom(Buffer& buffer, int destChannel, int destStart, const Buffer& source, int sourceChannel, int sourceStart,
              int count)
{
    checkSamples(buffer, destChannel, destStart, count);
    checkSamples(source, sourceChannel, sourceStart, count);
    buffer.copyFrom(destChannel, destStart, source, sourceChannel, sourceStart, count);
}

/** The raw sample pointers that a script can give only as nil: the framework would read through them. */
void noSamples(int count)
{
    // A count of zero or less asks for no samples, which nil can satisfy, so the call quietly does
    // nothing. The destination is not checked in these forms, since nothing is written to it.
    if (count > 0)
        throw std::invalid_argument("AudioSampleBuffer: a script cannot give raw samples here; nil holds none");
}

// Bound to both addFrom and copyFrom: with nil as the source and a gain at the end, the two take
// the same arguments and have the same effect, none.
void fromNoSamples(Buffer&, int, int, LuaNil, int count, float)
{
    noSamples(count);
}

void rampFromNoSamples(Buffer&, int, int, LuaNil, int count, float, float)
{
    noSamples(count);
}

void copyNoSamples(Buffer&, int, int, LuaNil, int count)
{
    noSamples(count);
}

juce::Range<float> findMinMax(const Buffer& buffer, int channel, int start, int count)
{
    checkSamples(buffer, channel, start, count);
    return buffer.findMinMax(channel, start, count);
}

float getChannelMagnitude(const Buffer& buffer, int channel, int start, int count)
{
    checkSamples(buffer, channel, start, count);
    return buffer.getMagnitude(channel, start, count);
}

float getMagnitude(const Buffer& buffer, int start, int count)
{
    // Covers every channel and gives the highest level among them, while the form above looks at
    // one channel only.
    checkSpan(buffer, start, count);
    return buffer.getMagnitude(start, count);
}

float getRMSLevel(const Buffer& buffer, int channel, int start, int count)
{
    checkSamples(buffer, channel, start, count);
    return buffer.getRMSLevel(channel, start, count);
}

/** Pointers to sample arrays have no Lua class. */
void getArrayOfWritePointers(Buffer&)
{
    throw std::runtime_error("Trying to use unregistered class");
}

// Stands in for the constructor that refers to existing channel data. It is bound as __init, so
// its first argument is the Lua object still under construction; throwing means that no buffer
// comes out of it. The form below takes one more int.
void referToNothing(const luabind::argument&, LuaNil, int, int)
{
    throw std::invalid_argument("AudioSampleBuffer: a script cannot give channel pointers to refer to; nil holds none");
}

void referToNothingFrom(const luabind::argument&, LuaNil, int, int, int)
{
    throw std::invalid_argument("AudioSampleBuffer: a script cannot give channel pointers to refer to; nil holds none");
}
} // namespace

void registerAudioBuffers(lua_State* state)
{
    luabind::class_<LAudioSampleBuffer, Buffer> buffer("AudioSampleBuffer");
    // Forms that share a name are told apart by the number and types of their arguments: clear()
    // empties the whole buffer, clear(start, count) a span in every channel, and clear(channel,
    // start, count) a span in one. The doubles in the constructor let a script's numbers reach the
    // size check unconverted.
    buffer.def(luabind::constructor<double, double>())
        .def("__init", referToNothing)
        .def("__init", referToNothingFrom)
        .def("getNumChannels", bindable(&Buffer::getNumChannels))
        .def("getNumSamples", bindable(&Buffer::getNumSamples))
        .def("getArrayOfWritePointers", getArrayOfWritePointers)
        .def("getArrayOfChannels", getArrayOfWritePointers)
        .def("setSize", setSize)
        .def("getSample", getSample)
        .def("setSample", setSample)
        .def(
            "clear", +[](Buffer& b) { b.clear(); })
        .def("clear", clearSpan)
        .def("clear", clearChannel)
        .def("applyGain", applyGainToChannel)
        .def("applyGain", applyGain)
        .def("addFrom", addFrom)
        .def("addFrom", fromNoSamples)
        .def("addFromWithRamp", rampFromNoSamples)
        .def("copyFrom", copyFrom)
        .def("copyFrom", copyNoSamples)
        .def("copyFrom", fromNoSamples)
        .def("copyFromWithRamp", rampFromNoSamples)
        .def("findMinMax", findMinMax)
        .def("getMagnitude", getChannelMagnitude)
        .def("getMagnitude", getMagnitude)
        .def("getRMSLevel", getRMSLevel);

    // The base goes first, since luabind must know it before the class derived from it.
    luabind::module(state)[luabind::class_<Buffer>("JAudioSampleBuffer"), buffer];
}
