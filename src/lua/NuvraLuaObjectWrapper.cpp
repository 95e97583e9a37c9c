/*
 * Moves a Lua value's reference to the main thread through that thread's stack.
 */
#include "lua/NuvraLuaObjectWrapper.h"

#include <luabind/get_main_thread.hpp>

luabind::object anchoredOnMainThread(const luabind::object& value)
{
    auto* from = value.interpreter();

    // An empty object has no state to move within.
    if (from == nullptr)
        return value;

    auto* mainThread = luabind::get_main_thread(from);

    if (mainThread == from)
        return value;

    value.push(mainThread);
    luabind::object anchored(luabind::from_stack(mainThread, -1));
    // The new object holds its own reference, so the stack copy can go.
    lua_pop(mainThread, 1);
    return anchored;
}

NuvraLuaObjectWrapper::NuvraLuaObjectWrapper(const luabind::object& value) : object(anchoredOnMainThread(value)) {}
