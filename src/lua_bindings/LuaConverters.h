#pragma once

// Every file that passes a String, an Identifier or a var to or from Lua must include this, or the binding library
// takes them for classes.

#include "lua/LuaIncludes.h"
#include "shared/Juce.h"

/** Reads a Lua string up to its first zero byte: as UTF-8 when it is that, otherwise one character a byte. */
juce::String stringFromLua(lua_State* state, int index);

/** Numbers, strings and booleans keep their value; everything else is void, or nil. */
juce::var varFromLua(lua_State* state, int index);
void pushVar(lua_State* state, const juce::var& value);

namespace luabind
{
template <>
struct default_converter<juce::String> : native_converter_base<juce::String>
{
    // Not numbers: some names have one overload for a text and one for a position.
    static int compute_score(lua_State* state, int index) { return lua_type(state, index) == LUA_TSTRING ? 0 : -1; }

    juce::String from(lua_State* state, int index) { return stringFromLua(state, index); }
    void to(lua_State* state, const juce::String& text) { lua_pushstring(state, text.toRawUTF8()); }
};

template <>
struct default_converter<juce::Identifier> : native_converter_base<juce::Identifier>
{
    static int compute_score(lua_State* state, int index) { return lua_type(state, index) == LUA_TSTRING ? 0 : -1; }

    juce::Identifier from(lua_State* state, int index)
    {
        const auto name = stringFromLua(state, index);
        return name.isEmpty() ? juce::Identifier() : juce::Identifier(name);
    }

    void to(lua_State* state, const juce::Identifier& name) { lua_pushstring(state, name.toString().toRawUTF8()); }
};

template <>
struct default_converter<juce::var> : native_converter_base<juce::var>
{
    static int compute_score(lua_State*, int) { return 0; }

    juce::var from(lua_State* state, int index) { return varFromLua(state, index); }
    void to(lua_State* state, const juce::var& value) { pushVar(state, value); }
};

// clang-format off
template <> struct default_converter<const juce::String> : default_converter<juce::String> {};
template <> struct default_converter<const juce::String&> : default_converter<juce::String> {};
template <> struct default_converter<const juce::Identifier> : default_converter<juce::Identifier> {};
template <> struct default_converter<const juce::Identifier&> : default_converter<juce::Identifier> {};
template <> struct default_converter<const juce::var> : default_converter<juce::var> {};
template <> struct default_converter<const juce::var&> : default_converter<juce::var> {};
// clang-format on
} // namespace luabind
