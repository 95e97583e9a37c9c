#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

void registerResult(lua_State* state)
{
    using juce::Result;

    luabind::class_<Result> result("Result");
    result.def("wasOk", bindable(&Result::wasOk))
        .def("failed", bindable(&Result::failed))
        .def("getErrorMessage", bindable(&Result::getErrorMessage));

    luabind::module(state)[result];
}
