#pragma once

#include "shared/Juce.h"
#include "shared/LuaFwd.h"

namespace luabind::adl
{
class object;
}

/** The "LookAndFeel" class, with its factory functions. */
void registerLookAndFeel(lua_State* state);

/** What a script hands setCustomLookAndFeel: a "LookAndFeel" object, or nil for none. Anything else logs a WARN line
    and gives false. */
bool lookAndFeelFromLua(const luabind::adl::object& value, juce::LookAndFeel*& lookAndFeel);
