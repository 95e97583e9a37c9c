/*
 * Exposes the MIDI message class to Lua. Scripts build a message from any of several sources, then
 * read or change it through small templates that hold the message's lock for exactly one call.
 * getType and getInitializationResult are bound directly, without those templates. The
 * registration function fills one luabind class object and hands it to the Lua state at the end.
 */
#include "lua/NuvraLuaObjectWrapper.h"
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LMemoryBlock.h"
#include "lua_bindings/LuaBinding.h"
#include "midi/NuvraMidiMessage.h"

namespace
{
using Message = NuvraMidiMessage;

// A modulator's message is in use on other threads while a script holds it.

template <auto getter>
auto lockedGet(const Message& message)
{
    // The plain auto return type drops references, so the result is copied while the lock is still
    // held; a reference would outlive the lock.
    const Message::ScopedLock lock(message);
    return (message.*getter)();
}

template <auto setter>
void lockedSet(Message& message, int argument)
{
    // The lock covers this one change only: a script that calls setNumber and then setValue lets
    // other threads in between the two.
    const Message::ScopedLock lock(message);
    (message.*setter)(argument);
}

LMemoryBlock getData(const Message& message)
{
    // The lock is already released here: the block is built from the copy that lockedGet returned.
    return LMemoryBlock(lockedGet<&Message::getData>(message));
}
} // namespace

void registerMidiMessage(lua_State* state)
{
    using luabind::constructor;
    using luabind::value;

    luabind::class_<Message> message("NuvraMidiMessage");
    message.def(constructor<const juce::String&>())
        .def(constructor<const NuvraLuaObjectWrapper&>())
        .def(constructor<const luabind::object&>())
        .def(constructor<const juce::MidiMessage&>())
        .def(constructor<const juce::MemoryBlock&>())
        .def("setChannel", &lockedSet<&Message::setChannel>)
        .def("getChannel", &lockedGet<&Message::getChannel>)
        .def("setNumber", &lockedSet<&Message::setNumber>)
        .def("getNumber", &lockedGet<&Message::getNumber>)
        .def("setValue", &lockedSet<&Message::setValue>)
        .def("getValue", &lockedGet<&Message::getValue>)
        .def("getSize", &lockedGet<&Message::getSize>)
        .def("getData", getData)
        .def("getLuaData", getData)
        .def("getType", &Message::getType)
        .def("getMidiMessageType", &Message::getType)
        .def("toString", &lockedGet<&Message::toString>)
        .def("getInitializationResult", &Message::getInitializationResult);

    message.enum_(
        "NuvraMidiMessageType")[value("CC", CC), value("Aftertouch", Aftertouch),
                                value("ChannelPressure", ChannelPressure), value("NoteOn", NoteOn),
                                value("NoteOff", NoteOff), value("SysEx", SysEx), value("Multi", Multi),
                                value("ProgramChange", ProgramChange), value("PitchWheel", PitchWheel),
                                value("None", None), value("MidiClock", MidiClock),
                                value("MidiClockContinue", MidiClockContinue), value("MidiClockStop", MidiClockStop),
                                value("MidiClockStart", MidiClockStart)];

    luabind::module(state)[message];
}
