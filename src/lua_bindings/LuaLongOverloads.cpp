/*
 * Puts a counting function in front of a class's registered overloads. addLongOverload replaces
 * the named entry in the class table with a closure that keeps the earlier entry, an argument
 * count and a C++ function. On each call, dispatch chooses between the two by stack height alone,
 * and turns what the C++ function or its argument readers throw into a Lua error.
 */
#include "lua_bindings/LuaLongOverloads.h"

#include <luabind/detail/class_rep.hpp>

namespace
{
using Call = void (*)(lua_State*);

int dispatch(lua_State* state)
{
    const int numArguments = static_cast<int>(lua_tointeger(state, lua_upvalueindex(2)));

    // The object takes index 1, so a count of 11 matches a stack of 12.
    if (lua_gettop(state) == numArguments + 1)
    {
        const auto call = reinterpret_cast<Call>(lua_touserdata(state, lua_upvalueindex(3)));
        {
            std::string error;

            try
            {
                call(state);
                return 0;
            }
            catch (const std::exception& failure)
            {
                error = failure.what();
            }
            lua_pushstring(state, error.c_str());
        }

        // Raised once the exception and its text are gone from this frame: the jump skips destructors.
        return lua_error(state);
    }

    // With three values on the stack, the earlier entry goes beneath them and is called with 4 - 1
    // = 3 arguments; all its results are passed on.
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}
} // namespace

void addLongOverload(lua_State* state, const char* className, const char* name, int numArguments, Call call)
{
    lua_getglobal(state, className);
    auto* luaClass = static_cast<luabind::detail::class_rep*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    jassert(luaClass != nullptr);

    luaClass->get_table(state);
    // Fetched before the name is overwritten, so the ordinary overloads must be registered first.
    // It becomes upvalue 1, the count 2 and the call 3.
    lua_getfield(state, -1, name);
    lua_pushinteger(state, numArguments);
    lua_pushlightuserdata(state, reinterpret_cast<void*>(call));
    lua_pushcclosure(state, dispatch, 3);
    lua_setfield(state, -2, name);
    lua_pop(state, 1);
}

// Tests the type itself because lua_tonumber would also accept the string "12".
double numberArgument(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TNUMBER)
        throw std::invalid_argument("No matching overload found: argument " + std::to_string(index) + " is " +
                                    luaClassNameOf(state, index) + ", not a number");
    return lua_tonumber(state, index);
}

bool booleanArgument(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TBOOLEAN)
        throw std::invalid_argument("No matching overload found: argument " + std::to_string(index) + " is " +
                                    luaClassNameOf(state, index) + ", not a boolean");
    return lua_toboolean(state, index) != 0;
}
