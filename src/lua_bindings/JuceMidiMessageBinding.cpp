#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

void registerJuceMidiMessage(lua_State* state)
{
    using juce::MidiMessage;
    using luabind::constructor;

    luabind::class_<MidiMessage> message("MidiMessage");
    message.def(constructor<>())
        .def(constructor<const MidiMessage&>())
        .def(constructor<int, int, int, double>())
        .def(constructor<int, int, double>())
        .def(constructor<int, double>())
        .def("getRawDataSize", bindable(&MidiMessage::getRawDataSize))
        .def("getTimeStamp", bindable(&MidiMessage::getTimeStamp))
        .def("getChannel", bindable(&MidiMessage::getChannel));

    luabind::module(state)[message];
}
