/*
 * Registers MidiBuffer and its iterator for scripts, through small functions where the framework's
 * call has overloads or needs its arguments checked first. Both classes are built up as objects
 * and enter the Lua state together in the last line of registerMidiBuffer.
 */
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "shared/MidiUtilities.h"
#include "shared/NuvraScriptLimits.h"

namespace
{
using juce::MidiBuffer;

void clearAll(MidiBuffer& buffer)
{
    buffer.clear();
}

void clearRange(MidiBuffer& buffer, int startSample, int numSamples)
{
    // A zero or negative count leaves the buffer as it is.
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

/** A negative size reserves nothing, as before. */
void ensureSize(MidiBuffer& buffer, double bytes)
{
    // The size arrives as a double, so the limit check sees the script's number before it is
    // narrowed. NaN fails this comparison and reserves nothing.
    if (bytes > 0)
        buffer.ensureSize(NuvraScriptLimits::checkedByteCount("MidiBuffer:ensureSize", bytes));
}

// The framework marks this iterator as deprecated, so the warning is off wherever its type or
// methods are named.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
using Iterator = MidiBuffer::Iterator;

void setNextSamplePosition(Iterator& iterator, int position)
{
    iterator.setNextSamplePosition(position);
}

bool getNextEvent(Iterator& iterator, juce::MidiMessage& message, int& position)
{
    return iterator.getNextEvent(message, position);
}
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
} // namespace

void registerMidiBuffer(lua_State* state)
{
    using luabind::constructor;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    // The iterator keeps its buffer alive.
    luabind::class_<Iterator> iterator("MidiBufferIterator");
    // _1 is the iterator being made and _2 the buffer given to it; without the policy the garbage
    // collector could free a buffer that is still being read.
    iterator.def(constructor<const MidiBuffer&>(), luabind::dependency(_1, _2))
        .def("setNextSamplePosition", setNextSamplePosition)
        .def("getNextEvent", getNextEvent);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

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
        .def("getLastEventTime", bindable(&MidiBuffer::getLastEventTime))
        .def("swapWith", bindable(&MidiBuffer::swapWith))
        .def("ensureSize", ensureSize);

    luabind::module(state)[iterator, buffer];
}
