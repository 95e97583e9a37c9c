#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "shared/MidiUtilities.h"

namespace
{
using juce::MidiBuffer;

void clearAll(MidiBuffer& buffer)
{
    buffer.clear();
}

void clearRange(MidiBuffer& buffer, int startSample, int numSamples)
{
    if (numSamples > 0)
        buffer.clear(startSample, numSamples);
}

void addEvents(MidiBuffer& buffer, const MidiBuffer& other, int startSample, int numSamples, int sampleDelta)
{
    // A buffer cannot grow while it is being read.
    if (&buffer == &other)
        buffer.addEvents(MidiBuffer(other), startSample, numSamples, sampleDelta);
    else
        buffer.addEvents(other, startSample, numSamples, sampleDelta);
}
} // namespace

void registerMidiBuffer(lua_State* state)
{
    using luabind::constructor;

    luabind::class_<MidiBuffer> buffer("MidiBuffer");
    buffer.def(constructor<>())
        .def(constructor<const juce::MidiMessage&>())
        .def(constructor<const MidiBuffer&>())
        .def("clear", clearAll)
        .def("clear", clearRange)
        .def("isEmpty", bindable(&MidiBuffer::isEmpty))
        .def("getNumEvents", bindable(&MidiBuffer::getNumEvents))
        .def("addEvent", addMidiEvent)
        .def("addEvents", addEvents)
        .def("getFirstEventTime", bindable(&MidiBuffer::getFirstEventTime))
        .def("getLastEventTime", bindable(&MidiBuffer::getLastEventTime));

    luabind::module(state)[buffer];
}
