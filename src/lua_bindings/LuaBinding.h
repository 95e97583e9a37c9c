#pragma once

// What a file that registers a Lua class needs.

#include "lua_bindings/LuaConverters.h"

#include <luabind/adopt_policy.hpp>
#include <luabind/dependency_policy.hpp>

// The binding library cannot take noexcept functions apart; these drop the qualifier.

template <typename Result, typename Class, typename... Arguments>
constexpr auto bindable(Result (Class::*method)(Arguments...))
{
    return method;
}

template <typename Result, typename Class, typename... Arguments>
constexpr auto bindable(Result (Class::*method)(Arguments...) const)
{
    return method;
}

template <typename Result, typename... Arguments>
constexpr auto bindable(Result (*function)(Arguments...))
{
    return function;
}
