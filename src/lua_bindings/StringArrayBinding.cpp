/*
 * Registers the framework's string array and its map of string pairs with Lua. Small free
 * functions pass their arguments straight on to the array's methods, and two of them share the Lua
 * name addTokens, between which luabind chooses by the arguments. NoArray and IgnoredCount take
 * the place of the parameters of the C array constructors, and their converters decide which Lua
 * values fit. StringArray has LStringArray as its base, so that class goes first in the module
 * call.
 */
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LStringArray.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
using juce::String;
using juce::StringArray;
using juce::StringPairArray;
using juce::StringRef;

// Scripts call this as addTokens(text, true); the number returned is how many tokens were added.
int addTokensQuoted(StringArray& texts, StringRef text, bool preserveQuotedStrings)
{
    return texts.addTokens(text, preserveQuotedStrings);
}

// A character in breaks ends a token, except inside a quoted part: the text a,'b,c' with a comma
// as breaks and an apostrophe as quotes adds two tokens, not three.
int addTokensBetween(StringArray& texts, StringRef text, StringRef breaks, StringRef quotes)
{
    return texts.addTokens(text, breaks, quotes);
}

void removeDuplicates(StringArray& texts, bool ignoreCase)
{
    texts.removeDuplicates(ignoreCase);
}

void removeEmptyStrings(StringArray& texts, bool includeWhitespace)
{
    texts.removeEmptyStrings(includeWhitespace);
}

void sort(StringArray& texts, bool ignoreCase)
{
    texts.sort(ignoreCase);
}

// Two entries "a" with "-" before and nothing after become "a-1" and "a-2" when toFirst is set,
// and "a" and "a-2" when it is not.
void appendNumbersToDuplicates(StringArray& texts, bool ignoreCase, bool toFirst, const LCharPointer& before,
                               const LCharPointer& after)
{
    texts.appendNumbersToDuplicates(ignoreCase, toFirst, before, after);
}

/** Only nil can be given for a character pointer array, which makes an empty one whatever the count. */
struct NoArray
{
    operator const char* const*() const noexcept
    {
        // The constructor without a count reads up to the first null pointer, so this one entry
        // makes an empty array. It is static because the pointer is used after the operator has
        // returned.
        static const char* const none[] = {nullptr};
        return none;
    }
};

struct IgnoredCount
{
    // Zero whatever number the script gave: a count of 5 passed on would make the constructor read
    // five pointers from an array of one.
    operator int() const noexcept { return 0; }
};
} // namespace

namespace luabind
{
// luabind adds up these scores to choose an overload: a negative score rules it out and the lowest
// sum wins. The specialisations have to stand before registerStringArray, whose constructor
// bindings use them.
template <>
struct default_converter<NoArray> : native_converter_base<NoArray>
{
    static int compute_score(lua_State* state, int index) { return lua_isnil(state, index) ? 0 : -1; }
    NoArray from(lua_State*, int) { return {}; }
    void to(lua_State* state, NoArray) { lua_pushnil(state); }
};

template <>
struct default_converter<IgnoredCount> : native_converter_base<IgnoredCount>
{
    // Compares the type itself, since lua_isnumber would also accept a string such as "3".
    static int compute_score(lua_State* state, int index) { return lua_type(state, index) == LUA_TNUMBER ? 0 : -1; }
    IgnoredCount from(lua_State*, int) { return {}; }
    void to(lua_State* state, IgnoredCount) { lua_pushnumber(state, 0); }
};
} // namespace luabind

void registerStringArray(lua_State* state)
{
    using luabind::constructor;

    luabind::class_<StringArray, luabind::bases<LStringArray>> texts("StringArray");
    // The casts on add and addArray pick one overload each, as the bare name of an overloaded
    // method has no single address.
    texts.def(constructor<>())
        .def(constructor<const String&>())
        .def(constructor<NoArray, IgnoredCount>())
        .def(constructor<NoArray>())
        .def(constructor<const StringArray&>())
        .def("size", bindable(&StringArray::size))
        .def("get", bindable(&LStringArray::get))
        .def("contains", bindable(&StringArray::contains))
        .def("indexOf", bindable(&StringArray::indexOf))
        .def("add", static_cast<void (StringArray::*)(String)>(&StringArray::add))
        .def("insert", bindable(&StringArray::insert))
        .def("set", bindable(&StringArray::set))
        .def("addIfNotAlreadyThere", bindable(&StringArray::addIfNotAlreadyThere))
        .def("addArray", static_cast<void (StringArray::*)(const StringArray&, int, int)>(&StringArray::addArray))
        .def("addTokens", addTokensQuoted)
        .def("addTokens", addTokensBetween)
        .def("addLines", bindable(&StringArray::addLines))
        .def("clear", bindable(&StringArray::clear))
        .def("trim", bindable(&StringArray::trim))
        .def("minimiseStorageOverheads", bindable(&StringArray::minimiseStorageOverheads))
        .def("remove", bindable(&StringArray::remove))
        .def("removeString", bindable(&StringArray::removeString))
        .def("removeRange", bindable(&StringArray::removeRange))
        .def("move", bindable(&StringArray::move))
        .def("removeDuplicates", removeDuplicates)
        .def("removeEmptyStrings", removeEmptyStrings)
        .def("sort", sort)
        .def("appendNumbersToDuplicates", appendNumbersToDuplicates)
        .def("joinIntoString", bindable(&StringArray::joinIntoString));

    luabind::class_<StringPairArray> pairs("StringPairArray");
    // getAllKeys and getAllValues return references into the pair array. The dependency policy
    // keeps that object from being collected while the script still holds the result. With no
    // constructor bound here, scripts can use a pair array but not make one.
    pairs.def("getValue", bindable(&StringPairArray::getValue))
        .def("getAllKeys", bindable(&StringPairArray::getAllKeys), luabind::dependency(luabind::result, _1))
        .def("getAllValues", bindable(&StringPairArray::getAllValues), luabind::dependency(luabind::result, _1))
        .def("size", bindable(&StringPairArray::size))
        .def("set", bindable(&StringPairArray::set))
        .def("addArray", bindable(&StringPairArray::addArray))
        .def("clear", bindable(&StringPairArray::clear))
        .def("remove", static_cast<void (StringPairArray::*)(int)>(&StringPairArray::remove))
        .def("setIgnoresCase", bindable(&StringPairArray::setIgnoresCase))
        .def("getDescription", bindable(&StringPairArray::getDescription))
        .def("minimiseStorageOverheads", bindable(&StringPairArray::minimiseStorageOverheads));

    luabind::module(state)[luabind::class_<LStringArray>("LStringArray"), texts, pairs];
}
