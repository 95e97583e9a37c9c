#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
using juce::String;
using juce::StringRef;

LCharPointer toUTF8(const String& text)
{
    return LCharPointer(text);
}

String add(String& left, const String& right)
{
    return left + right;
}

void append(String& text, const String& more, juce::uint64 maxChars)
{
    text.append(more, static_cast<size_t>(maxChars));
}

String quoted(const String& text, unsigned quote)
{
    return text.quoted(static_cast<juce::juce_wchar>(quote));
}

String paddedLeft(const String& text, unsigned pad, int length)
{
    return text.paddedLeft(static_cast<juce::juce_wchar>(pad), length);
}

String paddedRight(const String& text, unsigned pad, int length)
{
    return text.paddedRight(static_cast<juce::juce_wchar>(pad), length);
}

bool equalsIgnoreCaseText(const String& text, const String& other)
{
    return text.equalsIgnoreCase(other);
}

bool equalsIgnoreCasePointer(const String& text, LuaText other)
{
    return text.equalsIgnoreCase(String(other.text));
}

int compareText(const String& text, const String& other)
{
    return text.compare(other);
}

int comparePointer(const String& text, LuaText other)
{
    return text.compare(String(other.text));
}

int compareIgnoreCaseText(const String& text, const String& other)
{
    return text.compareIgnoreCase(other);
}

int compareIgnoreCasePointer(const String& text, LuaText other)
{
    return text.compareIgnoreCase(String(other.text));
}

String repeatedString(StringRef text, int count)
{
    return String::repeatedString(text, count);
}

const char* address(const LCharPointer* pointer)
{
    return pointer != nullptr ? pointer->getAddress() : nullptr;
}

struct CharType
{
};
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
    text.def(constructor<StringRef>())
        .def(constructor<const LCharPointer&>())
        .def(constructor<LuaText, size_t>())
        .def(constructor<double>())
        .def(constructor<double, int>())
        .def("hashCode", bindable(&String::hashCode))
        .def("length", bindable(&String::length))
        .def("getIntValue", bindable(&String::getIntValue))
        .def("getTrailingIntValue", bindable(&String::getTrailingIntValue))
        .def("getHexValue32", bindable(&String::getHexValue32))
        .def("isEmpty", bindable(&String::isEmpty))
        .def("isNotEmpty", bindable(&String::isNotEmpty))
        .def("containsNonWhitespaceChars", bindable(&String::containsNonWhitespaceChars))
        .def("isQuotedString", bindable(&String::isQuotedString))
        .def("trim", bindable(&String::trim))
        .def("trimEnd", bindable(&String::trimEnd))
        .def("toUpperCase", bindable(&String::toUpperCase))
        .def("toLowerCase", bindable(&String::toLowerCase))
        .def("unquoted", bindable(&String::unquoted))
        .def("getFloatValue", bindable(&String::getFloatValue))
        .def("getDoubleValue", bindable(&String::getDoubleValue))
        .def("startsWith", bindable(&String::startsWith))
        .def("startsWithIgnoreCase", bindable(&String::startsWithIgnoreCase))
        .def("endsWith", bindable(&String::endsWith))
        .def("contains", bindable(&String::contains))
        .def("containsIgnoreCase", bindable(&String::containsIgnoreCase))
        .def("containsWholeWord", bindable(&String::containsWholeWord))
        .def("containsWholeWordIgnoreCase", bindable(&String::containsWholeWordIgnoreCase))
        .def("containsAnyOf", bindable(&String::containsAnyOf))
        .def("containsOnly", bindable(&String::containsOnly))
        .def("indexOfWholeWord", bindable(&String::indexOfWholeWord))
        .def("indexOfWholeWordIgnoreCase", bindable(&String::indexOfWholeWordIgnoreCase))
        .def("indexOf", bindable(static_cast<int (String::*)(StringRef) const noexcept>(&String::indexOf)))
        .def("indexOf", bindable(static_cast<int (String::*)(int, StringRef) const noexcept>(&String::indexOf)))
        .def("indexOfIgnoreCase",
             bindable(static_cast<int (String::*)(StringRef) const noexcept>(&String::indexOfIgnoreCase)))
        .def("lastIndexOf", bindable(static_cast<int (String::*)(StringRef) const noexcept>(&String::lastIndexOf)))
        .def("lastIndexOfIgnoreCase", bindable(&String::lastIndexOfIgnoreCase))
        .def("indexOfAnyOf", bindable(&String::indexOfAnyOf))
        .def("lastIndexOfAnyOf", bindable(&String::lastIndexOfAnyOf))
        .def("compareNatural", bindable(&String::compareNatural))
        .def("matchesWildcard", bindable(&String::matchesWildcard))
        .def("trimCharactersAtStart", bindable(&String::trimCharactersAtStart))
        .def("trimCharactersAtEnd", bindable(&String::trimCharactersAtEnd))
        .def("retainCharacters", bindable(&String::retainCharacters))
        .def("removeCharacters", bindable(&String::removeCharacters))
        .def("initialSectionContainingOnly", bindable(&String::initialSectionContainingOnly))
        .def("initialSectionNotContaining", bindable(&String::initialSectionNotContaining))
        .def("substring", static_cast<String (String::*)(int) const>(&String::substring))
        .def("substring", static_cast<String (String::*)(int, int) const>(&String::substring))
        .def("dropLastCharacters", bindable(&String::dropLastCharacters))
        .def("getLastCharacters", bindable(&String::getLastCharacters))
        .def("fromFirstOccurrenceOf", bindable(&String::fromFirstOccurrenceOf))
        .def("fromLastOccurrenceOf", bindable(&String::fromLastOccurrenceOf))
        .def("upToFirstOccurrenceOf", bindable(&String::upToFirstOccurrenceOf))
        .def("upToLastOccurrenceOf", bindable(&String::upToLastOccurrenceOf))
        .def("replaceSection", bindable(&String::replaceSection))
        .def("replace", bindable(&String::replace))
        .def("replaceCharacters", bindable(&String::replaceCharacters))
        .def("quoted", quoted)
        .def("paddedLeft", paddedLeft)
        .def("paddedRight", paddedRight)
        .def("equalsIgnoreCase", equalsIgnoreCaseText)
        .def("equalsIgnoreCase", equalsIgnoreCasePointer)
        .def("compare", compareText)
        .def("compare", comparePointer)
        .def("compareIgnoreCase", compareIgnoreCaseText)
        .def("compareIgnoreCase", compareIgnoreCasePointer)
        .def("append", append)
        .def("swapWith", bindable(&String::swapWith))
        .def("toUTF8", toUTF8)
        .def("repeatedString", repeatedString)
        .def("__add", add);

    luabind::module(state)[ref, luabind::class_<CharType>("CharType"), pointer, text];
}
