#pragma once

// Every file that passes a String, a StringRef, an Identifier or a var to or from Lua must include this, or the
// binding library takes them for classes.

#include "lua/LuaIncludes.h"
#include "shared/Juce.h"

/** Reads a Lua string up to its first zero byte: as UTF-8 when it is that, otherwise one character a byte. */
juce::String stringFromLua(lua_State* state, int index);

/** Numbers, strings and booleans keep their value; everything else is void, or nil. */
juce::var varFromLua(lua_State* state, int index);
void pushVar(lua_State* state, const juce::var& value);

/** The registered class of an instance, else the Lua type's name, or "no value". */
const char* luaClassNameOf(lua_State* state, int index);

/** The object held by an instance of the Lua class `className`; throws "unable to make cast" if it has none. */
void* heldObject(lua_State* state, int index, luabind::detail::class_id target);

/** A character pointer parameter. A script can give only a Lua string or nil, and nil arrives as "", not as null. */
struct LuaText
{
    const char* text = "";
    operator const char*() const noexcept { return text; }
};

/** A raw pointer parameter, for which a script can give nothing but nil. */
struct LuaNil
{
};

/** A raw data pointer parameter of a framework call that would read through it. A script can give only nil, and the
    call is refused with a Lua error before the framework sees the null pointer. */
struct LuaNoData
{
    template <typename Pointee>
    operator Pointee*() const
    {
        throw std::invalid_argument("a script cannot give raw data here; nil is no data");
    }
};

/** What the Lua class "StringRef" holds: the reference and the text behind it, which it keeps alive. */
class LStringRef
{
public:
    LStringRef() = default;
    explicit LStringRef(LuaText source) : text(juce::String::fromUTF8(source.text)) {}
    explicit LStringRef(const juce::String& source) : text(source) {}
    explicit LStringRef(const std::string& source) : text(juce::String::fromUTF8(source.data(), (int) source.size())) {}

    juce::StringRef get() const noexcept { return text; }
    bool isEmpty() const noexcept { return text.isEmpty(); }
    bool isNotEmpty() const noexcept { return text.isNotEmpty(); }
    int length() const noexcept { return get().length(); }

private:
    juce::String text;
};

/** What the Lua class "CharPointer_UTF8" holds: a pointer into text that it keeps alive. */
class LCharPointer
{
public:
    explicit LCharPointer(const juce::String& source) : text(source) {}

    const char* getAddress() const noexcept { return text.toRawUTF8(); }
    operator juce::CharPointer_UTF8() const noexcept { return text.getCharPointer(); }

private:
    juce::String text;
};

namespace luabind
{
/** Lua strings, or instances of the type's own Lua class. */
template <typename Type>
struct text_converter_base : native_converter_base<Type>
{
    static int compute_score(lua_State* state, int index)
    {
        if (lua_type(state, index) == LUA_TSTRING)
            return 0;

        return lua_isuserdata(state, index) && std::strcmp(luaClassNameOf(state, index), className()) == 0 ? 0 : -1;
    }

    static const char* className();
};

template <>
struct default_converter<juce::String> : text_converter_base<juce::String>
{
    juce::String from(lua_State* state, int index);
    void to(lua_State* state, const juce::String& text) { lua_pushstring(state, text.toRawUTF8()); }
};

template <>
struct default_converter<juce::StringRef> : text_converter_base<juce::StringRef>
{
    juce::StringRef from(lua_State* state, int index);
    void to(lua_State* state, juce::StringRef text) { lua_pushstring(state, text.text.getAddress()); }
};

template <>
struct default_converter<juce::Identifier> : text_converter_base<juce::Identifier>
{
    juce::Identifier from(lua_State* state, int index);
    void to(lua_State* state, const juce::Identifier& name) { lua_pushstring(state, name.toString().toRawUTF8()); }
};

template <>
struct default_converter<juce::var> : native_converter_base<juce::var>
{
    static int compute_score(lua_State*, int) { return 0; }

    juce::var from(lua_State* state, int index) { return varFromLua(state, index); }
    void to(lua_State* state, const juce::var& value) { pushVar(state, value); }
};

template <>
struct default_converter<LuaNil> : native_converter_base<LuaNil>
{
    static int compute_score(lua_State* state, int index) { return lua_isnil(state, index) ? 0 : -1; }
    LuaNil from(lua_State*, int) { return {}; }
    void to(lua_State* state, LuaNil) { lua_pushnil(state); }
};

template <>
struct default_converter<LuaNoData> : native_converter_base<LuaNoData>
{
    static int compute_score(lua_State* state, int index) { return lua_isnil(state, index) ? 0 : -1; }
    LuaNoData from(lua_State*, int) { return {}; }
    void to(lua_State* state, LuaNoData) { lua_pushnil(state); }
};

template <>
struct default_converter<LuaText> : native_converter_base<LuaText>
{
    static int compute_score(lua_State* state, int index)
    {
        const int type = lua_type(state, index);
        return type == LUA_TSTRING || type == LUA_TNIL ? 0 : -1;
    }

    LuaText from(lua_State* state, int index)
    {
        const char* text = lua_tostring(state, index);
        return {text != nullptr ? text : ""};
    }

    void to(lua_State* state, LuaText text) { lua_pushstring(state, text.text); }
};

// clang-format off
template <> struct default_converter<const juce::String> : default_converter<juce::String> {};
template <> struct default_converter<const juce::String&> : default_converter<juce::String> {};
template <> struct default_converter<const juce::StringRef> : default_converter<juce::StringRef> {};
template <> struct default_converter<const juce::StringRef&> : default_converter<juce::StringRef> {};
template <> struct default_converter<const juce::Identifier> : default_converter<juce::Identifier> {};
template <> struct default_converter<const juce::Identifier&> : default_converter<juce::Identifier> {};
template <> struct default_converter<const juce::var> : default_converter<juce::var> {};
template <> struct default_converter<const juce::var&> : default_converter<juce::var> {};
template <> struct default_converter<const LuaNil&> : default_converter<LuaNil> {};
template <> struct default_converter<const LuaNoData&> : default_converter<LuaNoData> {};
template <> struct default_converter<const LuaText> : default_converter<LuaText> {};
template <> struct default_converter<const LuaText&> : default_converter<LuaText> {};
// clang-format on
} // namespace luabind

// Mouse events carry component pointers that a script may outlive.
#include "lua_bindings/LuaMouseEvent.h"
