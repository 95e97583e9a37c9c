#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

void registerMouseEvent(lua_State* state)
{
    using juce::MouseEvent;

    // A script may keep its copy of an event, so nothing here may follow the event's plain component pointers.
    luabind::class_<MouseEvent> event("MouseEvent");
    event.def_readonly("x", &MouseEvent::x)
        .def_readonly("y", &MouseEvent::y)
        .def("getMouseDownX", bindable(&MouseEvent::getMouseDownX))
        .def("getMouseDownY", bindable(&MouseEvent::getMouseDownY))
        .def("getNumberOfClicks", bindable(&MouseEvent::getNumberOfClicks));

    luabind::module(state)[event];
}

void registerKeyPress(lua_State* state)
{
    using juce::KeyPress;

    luabind::class_<KeyPress> key("KeyPress");
    key.def(luabind::constructor<int>())
        .def("getKeyCode", bindable(&KeyPress::getKeyCode))
        .def("getTextDescription", &KeyPress::getTextDescription);

    luabind::module(state)[key];
}
