/*
 * Moves numbers from Lua tables into JUCE types and makes errors and text readable. Both table
 * readers go through convertNumbers, which rejects anything but a table and leaves the conversion
 * of an element to its caller's function. add_file_and_line works purely on the Lua stack, as the
 * handler that Lua runs before it unwinds a failed call. The functions keep no state between
 * calls.
 */
#include "shared/LuaUtilities.h"

#include "ids/NuvraIdentifiers.h"
#include "lua/LuaIncludes.h"
#include "plugin/NuvraLog.h"

namespace
{
// Indexed by character code. The entries for tab, line feed, vertical tab and carriage return are
// never read, as needsEscaping lets those four through, but they keep the others in place.
constexpr const char* controlCharacterNames[32] = {
    "[NUL]", "[SOH]", "[STX]", "[ETX]", "[EOT]", "[ENQ]", "[ACK]", "[BEL]", "[BS]",  "[HT]",  "[LF]",
    "[VT]",  "[FF]",  "[CR]",  "[SO]",  "[SI]",  "[DLE]", "[DC1]", "[DC2]", "[DC3]", "[DC4]", "[NAK]",
    "[SYN]", "[ETB]", "[CAN]", "[EM]",  "[SUB]", "[ESC]", "[FS]",  "[GS]",  "[RS]",  "[US]"};

bool needsEscaping(juce::juce_wchar character)
{
    return character < 32 && character != '\t' && character != '\n' && character != '\v' && character != '\r';
}

template <typename Element, typename Convert>
juce::Array<Element> convertNumbers(const luabind::object& table, Convert convert)
{
    juce::Array<Element> elements;

    if (!table.is_valid() || luabind::type(table) != LUA_TTABLE)
        return elements;

    for (luabind::iterator item(table), end; item != end; ++item)
        elements.add(convert(luabind::object_cast<double>(*item)));

    return elements;
}
} // namespace

int add_file_and_line(lua_State* state)
{
    lua_Debug frame{};

    // Level 0 is this handler, level 1 the function that was running when the error was raised.
    if (lua_getstack(state, 1, &frame) == 0)
    {
        logAt(NuvraLog::LuaError, "add_file_and_line() failed at lua_getstack, unknown error occured");
        return 0;
    }

    lua_getinfo(state, "Sln", &frame);

    // Built on Lua's stack: Lua leaves by longjmp when it runs out of memory, past any destructor.
    const char* error = lua_tostring(state, -1);
    lua_pushfstring(state, "\nAt line [%d]: %s\n", frame.currentline, frame.short_src);

    // Both branches push exactly one string, because lua_concat below joins three.
    if (frame.name != nullptr)
        lua_pushfstring(state, "What: %s\nNamewhat: %s\nName: %s", frame.what, frame.namewhat, frame.name);
    else
        lua_pushliteral(state, "");

    lua_pushfstring(state, "\nError message: %s", error != nullptr ? error : "");
    lua_concat(state, 3);
    lua_replace(state, -2);
    return 1;
}

// 300.7 gives 44 and -1 gives 255: the remainder keeps the number's sign, and the cast to a byte
// wraps a negative one. NaN and infinities give 0.
juce::uint8 luaNumberToByte(double number)
{
    // Reduced first, because converting a number beyond the integer range is undefined.
    return std::isfinite(number) ? static_cast<juce::uint8>(static_cast<int>(std::fmod(number, 256.0))) : 0;
}

juce::MemoryBlock luaTableToMemoryBlock(const luabind::object& table)
{
    const auto bytes = convertNumbers<juce::uint8>(table, luaNumberToByte);
    return {bytes.data(), static_cast<size_t>(bytes.size())};
}

juce::Array<float> luaTableToFloatArray(const luabind::object& table)
{
    return convertNumbers<float>(table, [](double number) { return static_cast<float>(number); });
}

juce::String escapeControlCharacters(const juce::String& text, bool useNames)
{
    juce::MemoryOutputStream escaped;

    for (const auto character : text)
    {
        if (needsEscaping(character))
            escaped << (useNames ? controlCharacterNames[character] : " ");
        else
            escaped.appendUTF8Char(character);
    }

    return escaped.toUTF8();
}

bool isMethodNameEmpty(const juce::String& methodName)
{
    return methodName.isEmpty() || methodName == noneChoice;
}
