#pragma once

#include "shared/LuaFwd.h"

/** A class's constructor is reachable by name ("Colour.__init", "c.__init") and trusts its first argument to be the
    new object the class call made. This puts a check in front of each one: given anything else, an object built
    already included, it is a Lua error ("Colour.__init only sets up a new object: call Colour(...) instead").
    A Lua class derived from a bound one still calls its base's __init on its own new object. Run it once every class
    of the state is registered.
*/
void guardConstructors(lua_State* state);
