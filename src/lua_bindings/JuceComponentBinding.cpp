#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

void registerJuceComponent(lua_State* state)
{
    using juce::Component;

    luabind::class_<Component> component("Component");
    component.def("getX", bindable(&Component::getX))
        .def("getY", bindable(&Component::getY))
        .def("getWidth", bindable(&Component::getWidth))
        .def("getHeight", bindable(&Component::getHeight));

    luabind::module(state)[component];
}
