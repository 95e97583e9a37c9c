/*
 * Registers the framework's string with Lua, along with its string reference and UTF-8 pointer
 * classes. Methods that leave a text unchanged go through both, which binds them as object methods
 * and as functions of the class, while append, swapWith and the constructors are bound on the
 * object alone. Characters and sizes from a script are first checked by character and paddedLength
 * or held to the limits in NuvraScriptLimits, and the first two throw on what they refuse.
 * equalsIgnoreCase, compare and compareIgnoreCase each have one function for a String and one for
 * a LuaText.
 */
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "lua_bindings/LuaCheckedConstructor.h"
#include "shared/NuvraScriptLimits.h"

namespace
{
using juce::String;
using juce::StringRef;

LCharPointer toUTF8(const String& text)
{
    return LCharPointer(text);
}

// Behind the Lua operator +. The framework's operator takes its left side by value, so the
// script's left text stays as it was.
String add(String& left, const String& right)
{
    return left + right;
}

// Unlike add, this changes the text itself. It takes at most maxChars characters from more.
void append(String& text, const String& more, juce::uint64 maxChars)
{
    text.append(more, static_cast<size_t>(maxChars));
}

/** A character that the framework can write: it writes anything else as bytes that are no text. */
juce::juce_wchar character(const char* call, unsigned code)
{
    // Zero would end the text, 0x10ffff is the last Unicode code point, and 0xd800 to 0xdfff are
    // halves of UTF-16 pairs that stand for nothing alone. So 0x41 passes, while 0xd800 from
    // quoted throws "quoted: 55296 is no character".
    if (code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        throw std::invalid_argument(std::string(call) + ": " + std::to_string(code) + " is no character");
    return static_cast<juce::juce_wchar>(code);
}

/** The framework subtracts the text's length from it: the most negative length overflowed into a text of
    gigabytes. */
int paddedLength(const char* call, int length)
{
    constexpr int longest = NuvraScriptLimits::maxTextLength;
    // Too long a length is refused, not cut, so a script never gets a shorter text than it asked
    // for without an error.
    if (length > longest)
        throw std::length_error(std::string(call) + ": a padded text has at most " + std::to_string(longest) +
                                " characters, not " + std::to_string(length));
    // A negative length becomes 0, which asks for no padding: with -5 a text of three characters
    // comes back as it is.
    return std::max(length, 0);
}

String quoted(const String& text, unsigned quote)
{
    // The quote comes as a character code, 39 for an apostrophe, and is checked before the
    // framework sees it.
    return text.quoted(character("quoted", quote));
}

// Both arguments are checked before the framework is called. C++ leaves their order open, so when
// both are bad either error may be the one reported.
String paddedLeft(const String& text, unsigned pad, int length)
{
    return text.paddedLeft(character("paddedLeft", pad), paddedLength("paddedLeft", length));
}

String paddedRight(const String& text, unsigned pad, int length)
{
    return text.paddedRight(character("paddedRight", pad), paddedLength("paddedRight", length));
}

bool equalsIgnoreCaseText(const String& text, const String& other)
{
    return text.equalsIgnoreCase(other);
}

// Turns the characters into a String first, so that this overload and the one above compare in the
// same way.
bool equalsIgnoreCasePointer(const String& text, LuaText other)
{
    return text.equalsIgnoreCase(String(other.text));
}

// The sign carries the answer: below zero when text sorts before other, zero when they are equal,
// above zero otherwise.
int compareText(const String& text, const String& other)
{
    return text.compare(other);
}

int comparePointer(const String& text, LuaText other)
{
    return text.compare(String(other.text));
}

// Gives 0 for "Abc" and "abc", which compareText tells apart.
int compareIgnoreCaseText(const String& text, const String& other)
{
    return text.compareIgnoreCase(other);
}

int compareIgnoreCasePointer(const String& text, LuaText other)
{
    return text.compareIgnoreCase(String(other.text));
}

/** The framework adds the text count times into a string it has sized for all of them at once. */
void numberWithPlaces(const luabind::argument& self, double number, int places)
{
    // Builds the String inside self, the Lua object being constructed. Too many places are cut to
    // the maximum without an error, unlike the lengths in paddedLength.
    constructInstance<String>(self, number, std::min(places, NuvraScriptLimits::maxDecimalPlaces));
}

String repeatedString(StringRef text, double count)
{
    const auto times = NuvraScriptLimits::countFromNumber(count);
    // The size is worked out in double because the product can outgrow an int: 100000 characters
    // 100000 times make 10000000000. It has to be checked before the text is built. A count of
    // zero or less skips the check, as the framework then returns an empty text.
    if (times > 0)
        NuvraScriptLimits::checkSize("String.repeatedString", static_cast<double>(text.length()) * count,
                                     NuvraScriptLimits::maxTextLength, "characters");
    return String::repeatedString(text, times);
}

const char* address(const LCharPointer* pointer)
{
    // luabind passes nil as a null pointer, which is handed back as null instead of being read
    // through.
    return pointer != nullptr ? pointer->getAddress() : nullptr;
}

// Has no members and is registered without a constructor: it only gives Lua a class of that name.
struct CharType
{
};

template <typename Function>
void both(luabind::class_<String>& text, const char* name, Function function)
{
    // This form is called on an object, as in text:length(); the next one is called on the class,
    // as in String.length("abc"). Using one name for several functions adds overloads instead of
    // replacing the earlier one.
    text.def(name, function);
    text.scope[luabind::def(name, function)];
}
} // namespace

void registerStrings(lua_State* state)
{
    using luabind::constructor;

    luabind::class_<LStringRef> ref("StringRef");
    ref.def(constructor<>())
        .def(constructor<LuaText>())
        .def(constructor<const String&>())
        .def(constructor<const std::string&>())
        .def("isEmpty", bindable(&LStringRef::isEmpty))
        .def("isNotEmpty", bindable(&LStringRef::isNotEmpty))
        .def("length", bindable(&LStringRef::length));

    luabind::class_<LCharPointer> pointer("CharPointer_UTF8");
    pointer.def("getAddress", address);

    luabind::class_<String> text("String");
    // luabind picks a constructor by the number and types of the arguments. numberWithPlaces is
    // bound as "__init", the name luabind calls to construct an object, because a plain
    // constructor binding would leave no room to limit the places.
    text.def(constructor<StringRef>())
        .def(constructor<const LCharPointer&>())
        .def(constructor<LuaText, size_t>())
        .def(constructor<double>())
        .def("__init", numberWithPlaces)
        .def("append", append)
        .def("swapWith", bindable(&String::swapWith))
        .def("__add", add);

    // Methods that leave the string as it is also take a plain Lua string as their object, in the dot form.
    both(text, "hashCode", bindable(&String::hashCode));
    both(text, "length", bindable(&String::length));
    both(text, "getIntValue", bindable(&String::getIntValue));
    both(text, "getTrailingIntValue", bindable(&String::getTrailingIntValue));
    both(text, "getHexValue32", bindable(&String::getHexValue32));
    both(text, "isEmpty", bindable(&String::isEmpty));
    both(text, "isNotEmpty", bindable(&String::isNotEmpty));
    both(text, "containsNonWhitespaceChars", bindable(&String::containsNonWhitespaceChars));
    both(text, "isQuotedString", bindable(&String::isQuotedString));
    both(text, "trim", bindable(&String::trim));
    both(text, "trimEnd", bindable(&String::trimEnd));
    both(text, "toUpperCase", bindable(&String::toUpperCase));
    both(text, "toLowerCase", bindable(&String::toLowerCase));
    both(text, "unquoted", bindable(&String::unquoted));
    both(text, "getFloatValue", bindable(&String::getFloatValue));
    both(text, "getDoubleValue", bindable(&String::getDoubleValue));
    both(text, "startsWith", bindable(&String::startsWith));
    both(text, "startsWithIgnoreCase", bindable(&String::startsWithIgnoreCase));
    both(text, "endsWith", bindable(&String::endsWith));
    both(text, "contains", bindable(&String::contains));
    both(text, "containsIgnoreCase", bindable(&String::containsIgnoreCase));
    both(text, "containsWholeWord", bindable(&String::containsWholeWord));
    both(text, "containsWholeWordIgnoreCase", bindable(&String::containsWholeWordIgnoreCase));
    both(text, "containsAnyOf", bindable(&String::containsAnyOf));
    both(text, "containsOnly", bindable(&String::containsOnly));
    both(text, "indexOfWholeWord", bindable(&String::indexOfWholeWord));
    both(text, "indexOfWholeWordIgnoreCase", bindable(&String::indexOfWholeWordIgnoreCase));
    // The cast selects the overload that searches from the start. The next line adds the one that
    // takes a start index before the text.
    both(text, "indexOf", bindable(static_cast<int (String::*)(StringRef) const noexcept>(&String::indexOf)));
    both(text, "indexOf", bindable(static_cast<int (String::*)(int, StringRef) const noexcept>(&String::indexOf)));
    both(text, "indexOfIgnoreCase",
         bindable(static_cast<int (String::*)(StringRef) const noexcept>(&String::indexOfIgnoreCase)));
    both(text, "lastIndexOf", bindable(static_cast<int (String::*)(StringRef) const noexcept>(&String::lastIndexOf)));
    both(text, "lastIndexOfIgnoreCase", bindable(&String::lastIndexOfIgnoreCase));
    both(text, "indexOfAnyOf", bindable(&String::indexOfAnyOf));
    both(text, "lastIndexOfAnyOf", bindable(&String::lastIndexOfAnyOf));
    both(text, "compareNatural", bindable(&String::compareNatural));
    both(text, "matchesWildcard", bindable(&String::matchesWildcard));
    both(text, "trimCharactersAtStart", bindable(&String::trimCharactersAtStart));
    both(text, "trimCharactersAtEnd", bindable(&String::trimCharactersAtEnd));
    both(text, "retainCharacters", bindable(&String::retainCharacters));
    both(text, "removeCharacters", bindable(&String::removeCharacters));
    both(text, "initialSectionContainingOnly", bindable(&String::initialSectionContainingOnly));
    both(text, "initialSectionNotContaining", bindable(&String::initialSectionNotContaining));
    // With one index the rest of the text is returned. With two, the end is left out: substring(1,
    // 3) of "abcde" is "bc".
    both(text, "substring", static_cast<String (String::*)(int) const>(&String::substring));
    both(text, "substring", static_cast<String (String::*)(int, int) const>(&String::substring));
    both(text, "dropLastCharacters", bindable(&String::dropLastCharacters));
    both(text, "getLastCharacters", bindable(&String::getLastCharacters));
    both(text, "fromFirstOccurrenceOf", bindable(&String::fromFirstOccurrenceOf));
    both(text, "fromLastOccurrenceOf", bindable(&String::fromLastOccurrenceOf));
    both(text, "upToFirstOccurrenceOf", bindable(&String::upToFirstOccurrenceOf));
    both(text, "upToLastOccurrenceOf", bindable(&String::upToLastOccurrenceOf));
    both(text, "replaceSection", bindable(&String::replaceSection));
    both(text, "replace", bindable(&String::replace));
    both(text, "replaceCharacters", bindable(&String::replaceCharacters));
    // These three go through the checking functions above; binding the framework's own methods
    // here would bypass the checks.
    both(text, "quoted", quoted);
    both(text, "paddedLeft", paddedLeft);
    both(text, "paddedRight", paddedRight);
    both(text, "equalsIgnoreCase", equalsIgnoreCaseText);
    both(text, "equalsIgnoreCase", equalsIgnoreCasePointer);
    both(text, "compare", compareText);
    both(text, "compare", comparePointer);
    both(text, "compareIgnoreCase", compareIgnoreCaseText);
    both(text, "compareIgnoreCase", compareIgnoreCasePointer);
    both(text, "toUTF8", toUTF8);
    // A static function in the framework, but its first parameter is the text, so
    // text:repeatedString(3) works as well as String.repeatedString("ab", 3).
    both(text, "repeatedString", repeatedString);

    luabind::module(state)[ref, luabind::class_<CharType>("CharType"), pointer, text];
}
