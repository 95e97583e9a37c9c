#include "lua/NuvraLuaObjectWrapper.h"

#include <luabind/get_main_thread.hpp>

NuvraLuaObjectWrapper::NuvraLuaObjectWrapper(const luabind::object& value)
{
    // Tied to the main thread, because the wrapper may outlive the coroutine that made it.
    auto* mainThread = luabind::get_main_thread(value.interpreter());
    value.push(mainThread);
    object = luabind::object(luabind::from_stack(mainThread, -1));
    lua_pop(mainThread, 1);
}
