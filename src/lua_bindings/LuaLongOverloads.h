#pragma once

#include "lua_bindings/LuaConverters.h"

#include <luabind/stack.hpp>

/** A method of more arguments than the binding library takes (it stops at ten, the object included). It becomes a
    plain Lua function in the class's table: calls with `numArguments` after the object go to `call`, every other
    call to the overloads registered before under that name. `call` finds its arguments from stack index 1 (the
    object) and throws to refuse them. */
void addLongOverload(lua_State* state, const char* className, const char* name, int numArguments,
                     void (*call)(lua_State* state));

/** The object at a stack index as an instance of its registered class; throws when it is none, or is gone. */
template <typename Object>
Object& instanceArgument(lua_State* state, int index)
{
    const auto object = luabind::from_lua_nothrow<Object*>(state, index);

    if (!object || *object == nullptr)
        throw std::invalid_argument(std::string("No matching overload found: argument ") + std::to_string(index) +
                                    " is " + luaClassNameOf(state, index));
    return **object;
}

/** A number at a stack index; throws when it is none. */
double numberArgument(lua_State* state, int index);
bool booleanArgument(lua_State* state, int index);
