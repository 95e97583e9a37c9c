#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
using Buffer = juce::AudioBuffer<float>;

/** The framework's buffer takes a negative size for a huge one. */
struct LAudioSampleBuffer : Buffer
{
    LAudioSampleBuffer(int channels, int samples) : Buffer(juce::jmax(0, channels), juce::jmax(0, samples)) {}
};

/** The framework only asserts, so a script's wrong index would reach outside the buffer. */
void checkPosition(const Buffer& buffer, int channel, int sample)
{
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

void clear(Buffer& buffer)
{
    buffer.clear();
}

double lengthInSamples(const juce::AudioFormatReader& reader)
{
    return static_cast<double>(reader.lengthInSamples);
}

int numChannels(const juce::AudioFormatReader& reader)
{
    return static_cast<int>(reader.numChannels);
}
} // namespace

void registerAudioBuffers(lua_State* state)
{
    luabind::class_<LAudioSampleBuffer, Buffer> buffer("AudioSampleBuffer");
    buffer.def(luabind::constructor<int, int>())
        .def("getNumChannels", bindable(&Buffer::getNumChannels))
        .def("getNumSamples", bindable(&Buffer::getNumSamples))
        .def("getSample", getSample)
        .def("setSample", setSample)
        .def("clear", clear);

    luabind::class_<juce::AudioFormatReader> reader("AudioFormatReader");
    reader.def_readonly("sampleRate", &juce::AudioFormatReader::sampleRate)
        .def("lengthInSamples", lengthInSamples)
        .def("numChannels", numChannels);

    luabind::module(state)[luabind::class_<Buffer>("JAudioSampleBuffer"), buffer, reader];
}
