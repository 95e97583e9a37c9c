/*
 * Moves text and loose values between Lua stack slots and the framework's types. The scoring in
 * the header accepts an argument first; the `from` functions then read a Lua string or go through
 * heldObject to the C++ object inside an instance. stringFromLua does the decoding for String,
 * Identifier and var.
 */
#include "lua_bindings/LuaConverters.h"

#include <luabind/detail/object_rep.hpp>

juce::String stringFromLua(lua_State* state, int index)
{
    // The value must already be known as a string: lua_tostring gives null for nil or a table, and
    // rewrites a number in its stack slot.
    const char* bytes = lua_tostring(state, index);
    const auto size = std::strlen(bytes);

    if (juce::CharPointer_UTF8::isValidString(bytes, static_cast<int>(size)))
        return juce::CharPointer_UTF8(bytes);

    const auto* codes = reinterpret_cast<const juce::uint8*>(bytes);
    // The range takes in the closing zero, where the UTF-32 pointer ends. The bytes 63 61 66 E9
    // are not UTF-8, so they become five entries, the last two being U+00E9 and 0.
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

const char* luaClassNameOf(lua_State* state, int index)
{
    if (lua_type(state, index) == LUA_TNONE)
        return "no value";

    if (lua_isuserdata(state, index))
        if (const auto* instance = luabind::detail::get_instance(state, index))
            return instance->crep()->name();

    return lua_typename(state, lua_type(state, index));
}

void* heldObject(lua_State* state, int index, luabind::detail::class_id target)
{
    const auto* instance = luabind::detail::get_instance(state, index);
    void* object = instance != nullptr ? instance->get_instance(target).first : nullptr;

    // Values that are no instance and instances of another class both end here. The error names
    // void because only a run-time class id is known, not a static type.
    if (object == nullptr)
        throw luabind::cast_failed(state, luabind::type_id(typeid(void)));

    return object;
}

namespace luabind
{
template <>
const char* text_converter_base<juce::String>::className()
{
    return "String";
}

template <>
const char* text_converter_base<juce::StringRef>::className()
{
    return "StringRef";
}

template <>
const char* text_converter_base<juce::Identifier>::className()
{
    return "Identifier";
}

juce::String default_converter<juce::String>::from(lua_State* state, int index)
{
    if (lua_type(state, index) == LUA_TSTRING)
        return stringFromLua(state, index);

    return *static_cast<juce::String*>(heldObject(state, index, detail::registered_class<juce::String>::id));
}

// Neither path copies text: for an instance, the reference points into the LStringRef's own string
// and must not outlive that Lua object.
juce::StringRef default_converter<juce::StringRef>::from(lua_State* state, int index)
{
    // The Lua string stays on the stack for the length of the call.
    if (lua_type(state, index) == LUA_TSTRING)
        return juce::StringRef(lua_tostring(state, index));

    return static_cast<LStringRef*>(heldObject(state, index, detail::registered_class<LStringRef>::id))->get();
}

juce::Identifier default_converter<juce::Identifier>::from(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TSTRING)
        return *static_cast<juce::Identifier*>(
            heldObject(state, index, detail::registered_class<juce::Identifier>::id));

    const auto name = stringFromLua(state, index);
    // The framework asserts on an Identifier made from empty text, so "" gives the null
    // Identifier.
    return name.isEmpty() ? juce::Identifier() : juce::Identifier(name);
}
} // namespace luabind
