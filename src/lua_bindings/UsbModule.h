#pragma once

#include "shared/LuaFwd.h"

/** Opens the "usb" module on a panel's main state: argument 1 is the module's name; returns the module table. */
int luaopen_usb(lua_State* L);
