#pragma once

#include "shared/Juce.h"
#include "shared/LuaFwd.h"

/** The message handler of protected calls: replaces the error value by a report that also says
    where the error was raised.
*/
int add_file_and_line(lua_State* state);

/** The low eight bits of a number's integer part. */
juce::uint8 luaNumberToByte(double number);

/** The low byte of each number in a table; empty for anything but a table.
    Throws luabind::cast_failed when a value is not a number.
*/
juce::MemoryBlock luaTableToMemoryBlock(const luabind::object& table);

/** The numbers in a table; empty for anything but a table.
    Throws luabind::cast_failed when a value is not a number.
*/
juce::Array<float> luaTableToFloatArray(const luabind::object& table);

/** Replaces control characters other than tabs and line breaks by names ("[BEL]") or by blanks. */
juce::String escapeControlCharacters(const juce::String& text, bool useNames);

/** True when a method property names no method. */
bool isMethodNameEmpty(const juce::String& methodName);
