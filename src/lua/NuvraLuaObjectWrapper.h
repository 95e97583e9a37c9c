#pragma once

#include "lua/LuaIncludes.h"

/** The same value, held through the main thread of its state. Whatever a binding keeps for later is held so: the
    coroutine that handed it over may be collected first, and the reference would then point into freed memory. */
luabind::object anchoredOnMainThread(const luabind::object& value);

/** Lets any Lua value travel as the argument of a bound function, and keeps it alive. */
class NuvraLuaObjectWrapper
{
public:
    NuvraLuaObjectWrapper() = default;
    explicit NuvraLuaObjectWrapper(const luabind::object& value);

    /** Invalid when the wrapper holds nothing. */
    const luabind::object& getObject() const { return object; }
    operator const luabind::object&() const { return object; }

private:
    luabind::object object;
};
