#pragma once

#include "lua/bindings/LuaGuardedPointer.h"
#include "lua_bindings/LuaBinding.h"

#include <stdexcept>

// What the framework widgets' bindings share. Listeners, command managers and input filters have no Lua class:
// a script can pass only nil for them, which changes nothing.

template <typename Widget>
void noWidgetListener(Widget&, LuaNil)
{
}

/** A name for the binding library's tables where the framework type is an enumeration, which crosses as a number. */
template <int>
struct LuaEnumerationName
{
};

template <int tag>
luabind::class_<LuaEnumerationName<tag>> enumerationName(const char* name)
{
    return luabind::class_<LuaEnumerationName<tag>>(name);
}

/** Stands in the constructor's place on a class that scripts only receive, so that calling the class fails as it
    does for any class without a constructor, instead of reaching its base's. */
inline void noConstructor(const luabind::argument&)
{
    throw std::runtime_error("attempt to call a class that has no constructor");
}
