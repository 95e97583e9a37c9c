#pragma once

struct lua_State;

/** Puts a direct call in front of the registered overloads of the Graphics methods that paint scripts call most.
    A call whose arguments have the common form (numbers, a Lua string, instances of the expected class) goes
    straight to the context; every other call, and every call on a context that is gone, goes on to the overloads,
    which raise the errors they always did. Graphics instances without fields of their own also find their methods
    with a plain table look-up. Call it once the class is registered. */
void addGraphicsFastCalls(lua_State* state);
