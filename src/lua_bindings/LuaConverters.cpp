#include "lua_bindings/LuaConverters.h"

juce::String stringFromLua(lua_State* state, int index)
{
    const char* bytes = lua_tostring(state, index);
    const auto size = std::strlen(bytes);

    if (juce::CharPointer_UTF8::isValidString(bytes, static_cast<int>(size)))
        return juce::CharPointer_UTF8(bytes);

    const auto* codes = reinterpret_cast<const juce::uint8*>(bytes);
    const std::vector<juce::juce_wchar> characters(codes, codes + size + 1);
    return juce::CharPointer_UTF32(characters.data());
}

juce::var varFromLua(lua_State* state, int index)
{
    switch (lua_type(state, index))
    {
    case LUA_TNUMBER: return lua_tonumber(state, index);
    case LUA_TSTRING: return stringFromLua(state, index);
    case LUA_TBOOLEAN: return lua_toboolean(state, index) != 0;
    default: return {};
    }
}

void pushVar(lua_State* state, const juce::var& value)
{
    if (value.isString())
        lua_pushstring(state, value.toString().toRawUTF8());
    else if (value.isInt() || value.isInt64() || value.isDouble())
        lua_pushnumber(state, value);
    else if (value.isBool())
        lua_pushboolean(state, static_cast<bool>(value));
    else
        lua_pushnil(state);
}
