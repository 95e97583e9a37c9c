#pragma once

// Slow to compile: for the files that talk to Lua, not for headers that others include.
#include <luabind/luabind.hpp>

extern "C"
{
#include <lualib.h>

    int luaopen_bit(lua_State*);
}
