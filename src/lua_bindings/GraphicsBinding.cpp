#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

void registerGraphics(lua_State* state)
{
    using juce::Graphics;

    luabind::class_<Graphics> graphics("Graphics");
    graphics.def("setColour", &Graphics::setColour)
        .def("fillAll", static_cast<void (Graphics::*)() const>(&Graphics::fillAll))
        .def("fillAll", static_cast<void (Graphics::*)(juce::Colour) const>(&Graphics::fillAll))
        .def("fillRect", static_cast<void (Graphics::*)(int, int, int, int) const>(&Graphics::fillRect));

    luabind::module(state)[graphics];
}
