#pragma once

#include "lua/LuaIncludes.h"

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
