#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

void registerRectangle(lua_State* state)
{
    using Bounds = juce::Rectangle<int>;

    luabind::class_<Bounds> bounds("Rectangle");
    bounds.def(luabind::constructor<>())
        .def(luabind::constructor<int, int, int, int>())
        .def("getX", bindable(&Bounds::getX))
        .def("getY", bindable(&Bounds::getY))
        .def("getWidth", bindable(&Bounds::getWidth))
        .def("getHeight", bindable(&Bounds::getHeight))
        .def("toString", bindable(&Bounds::toString));

    luabind::module(state)[bounds];
}
