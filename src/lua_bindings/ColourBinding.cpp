#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

void registerColour(lua_State* state)
{
    using juce::Colour;
    using juce::uint8;
    using luabind::constructor;

    luabind::class_<Colour> colour("Colour");
    colour.def(constructor<juce::uint32>())
        .def(constructor<const Colour&>())
        .def(constructor<uint8, uint8, uint8, uint8>())
        .def("getRed", bindable(&Colour::getRed))
        .def("getGreen", bindable(&Colour::getGreen))
        .def("getBlue", bindable(&Colour::getBlue))
        .def("getAlpha", bindable(&Colour::getAlpha))
        .def("getARGB", bindable(&Colour::getARGB))
        .def("toString", &Colour::toString);

    luabind::module(state)[colour];
}
