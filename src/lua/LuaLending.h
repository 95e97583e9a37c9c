#pragma once

// Slow to compile: for the files that call Lua.
#include "lua/LuaIncludes.h"

/** An argument that Lua gets as a reference to the caller's own object, although the object may be gone right after
    the call: the Lua value is emptied when the call ends. */
template <typename Object>
struct Lent
{
    Object* object;
};

template <typename Object>
Lent<Object> lend(Object& object)
{
    return {&object};
}

template <typename Object>
Lent<Object> lend(Object* object)
{
    return {object};
}

/** Empties the instance at `index`, if it is one: a script that kept it gets a Lua error on its next use instead of a
    dangling pointer. */
inline void emptyInstance(lua_State* L, int index)
{
    using Instance = luabind::detail::object_rep;

    if (lua_type(L, index) != LUA_TUSERDATA)
        return;

    if (auto* instance = luabind::detail::get_instance(L, index))
    {
        auto* luaClass = instance->crep();
        instance->release_dependency_refs(L);
        instance->~Instance();
        new (instance) Instance(nullptr, luaClass);
    }
}
