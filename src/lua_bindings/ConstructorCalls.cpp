#include "lua_bindings/ConstructorCalls.h"

#include "lua/LuaIncludes.h"

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/inheritance.hpp>
#include <luabind/detail/object_rep.hpp>
#include <luabind/lua_include.hpp>
#include <luabind/make_function.hpp>

namespace
{
namespace lb = luabind::detail;

/** Whether the call comes from the class call that made the object, or from a Lua class's own constructor (or its
    super()) setting up its new object's bound base. */
bool setsUpNewObject(lua_State* L)
{
    lua_Debug caller;
    if (lua_getstack(L, 1, &caller) == 0 || lua_getinfo(L, "f", &caller) == 0)
        return false;
    const auto function = lua_tocfunction(L, -1);
    lua_pop(L, 1);
    if (function == &lb::class_rep::constructor_dispatcher)
        return true;

    auto* object = lb::get_instance(L, 1);
    if (object == nullptr || object->crep()->get_class_type() != lb::class_rep::lua_class)
        return false;
    // A Lua class's object is never a guarded pointer: no instance is the only way to find nothing in it.
    const auto* rep = object->crep();
    return object->get_instance(rep->classes().get(rep->type())).first == nullptr;
}

/** Upvalues: the constructor and the class's name. */
int checkedConstructor(lua_State* L)
{
    if (!setsUpNewObject(L))
    {
        const char* name = lua_tostring(L, lua_upvalueindex(2));
        return luaL_error(L, "%s.__init only sets up a new object: call %s(...) instead", name, name);
    }

    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

void guardIn(lua_State* L, const char* name)
{
    lua_getfield(L, -1, "__init");
    if (lb::is_luabind_function(L, -1))
    {
        lua_pushstring(L, name);
        lua_pushcclosure(L, checkedConstructor, 2);
        lua_setfield(L, -2, "__init");
    }
    else
        lua_pop(L, 1);
    lua_pop(L, 1);
}
} // namespace

void guardConstructors(lua_State* L)
{
    for (const auto& [type, rep] : lb::class_registry::get_registry(L)->get_classes())
    {
        if (rep == nullptr || rep->get_class_type() != lb::class_rep::cpp_class)
            continue;
        const char* name = rep->name() != nullptr ? rep->name() : "?";
        rep->get_table(L);
        guardIn(L, name);
        rep->get_default_table(L);
        guardIn(L, name);
    }
}
