#pragma once

#include "lua/LuaIncludes.h"

/** A parameter that no Lua value can supply, such as a non-constant reference to a number or to an object of a
    class that scripts do not have. A binding that takes it keeps its name and reports no matching overload. */
struct LuaUnmatched
{
};

namespace luabind
{
template <>
struct default_converter<LuaUnmatched> : native_converter_base<LuaUnmatched>
{
    static int compute_score(lua_State*, int) { return -1; }
    LuaUnmatched from(lua_State*, int) { return {}; }
    void to(lua_State* state, LuaUnmatched) { lua_pushnil(state); }
};

template <>
struct default_converter<const LuaUnmatched&> : default_converter<LuaUnmatched>
{
};
} // namespace luabind
