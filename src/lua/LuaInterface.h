#pragma once

#include "shared/LuaFwd.h"

class NuvraLuaManager;

/** Registers what both of a panel's states offer: the global functions, then the Lua object classes and the
    framework's classes. */
void registerCommonInterface(lua_State* state);

/** Registers the system's own classes, which only the main state has. */
void registerSystemClasses(lua_State* mainState);

/** Sets the globals through which scripts reach the panel and the application. Lua owns none of the objects. */
void setDefaultGlobals(NuvraLuaManager& luaManager);
