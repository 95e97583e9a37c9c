#pragma once

#include "lua/NuvraLuaManager.h"
#include "lua/NuvraLuaMethod.h"

/** Adds and compiles a method: addLuaMethod(panel, "m", "function m(mod, value) seen = value end"). */
NuvraLuaMethod& addLuaMethod(NuvraPanel& panel, const juce::String& name, const juce::String& code);

/** The value of a Lua expression as tostring gives it, or the "ERROR: " text. */
juce::String evalLua(NuvraPanel& panel, const juce::String& expression);
