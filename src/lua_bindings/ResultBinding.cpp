/*
 * Lets scripts make and read the framework's success-or-error result; the class has no Lua
 * constructor, and ok and fail take no object, so a dot calls them, as in Result.fail("disk
 * full").
 */
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
using juce::Result;

Result ok()
{
    return Result::ok();
}

Result fail(const juce::String& message)
{
    return Result::fail(message);
}
} // namespace

void registerResult(lua_State* state)
{
    luabind::class_<Result> result("Result");
    result.def("wasOk", bindable(&Result::wasOk))
        .def("failed", bindable(&Result::failed))
        .def("getErrorMessage", bindable(&Result::getErrorMessage))
        .def("ok", ok)
        .def("fail", fail)
        .scope[luabind::def("ok", ok), luabind::def("fail", fail)];

    luabind::module(state)[result];
}
