#pragma once

// Lets a header name Lua types without pulling in luabind, which is slow to compile.

struct lua_State;

namespace luabind
{
namespace adl
{
class object;
}
using adl::object;
} // namespace luabind
