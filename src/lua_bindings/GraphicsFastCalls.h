#pragma once

struct lua_State;

namespace juce
{
class Graphics;
}

/** Puts a direct call in front of the registered overloads of the Graphics methods that paint scripts call most.
    A call whose arguments have the common form (numbers, a Lua string, instances of the expected class) goes
    straight to the context; every other call, and every call on a context that is gone, goes on to the overloads,
    which raise the errors they always did. Graphics instances without fields of their own also find their methods
    with a plain table look-up. Call it once the class is registered. */
void addGraphicsFastCalls(lua_State* state);

// A paint call lends its context through one instance per state, made once, so that painting allocates nothing.
// Between calls the instance holds no context: a script that kept it gets the overloads' errors. A call made while
// the instance is lent, from inside a paint, or after a script stored fields in it, lends a new instance of its own.

/** Pushes the kept instance holding `g` and answers where the context is held, which the caller empties once the
    call ends; pushes nothing and answers null when the instance is missing, lent already or holds fields. Raw reads
    only: it cannot raise an error. */
juce::Graphics** pushLentGraphics(lua_State* state, juce::Graphics& g);

/** Makes a fresh instance to lend, unless the kept one can be lent or is lent already. Allocates: may raise a Lua
    error. */
void keepLentGraphics(lua_State* state);
