#include "lua_bindings/LMemoryBlock.h"

#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "shared/LuaUtilities.h"
#include "shared/Utilities.h"

LMemoryBlock::LMemoryBlock(const juce::String& hexText) : MemoryBlock(memoryBlockFromHexString(hexText)) {}

LMemoryBlock::LMemoryBlock(const luabind::object& table) : MemoryBlock(luaTableToMemoryBlock(table)) {}

int LMemoryBlock::getByte(int index) const
{
    return contains(index) ? static_cast<juce::uint8>((*this)[index]) : 0;
}

void LMemoryBlock::setByte(int index, int value)
{
    if (contains(index))
        (*this)[index] = static_cast<char>(value);
}

LMemoryBlock LMemoryBlock::getRange(int start, int count) const
{
    if (start < 0 || count < 0 || static_cast<size_t>(start) + static_cast<size_t>(count) > getSize())
        return {};

    return LMemoryBlock(MemoryBlock(begin() + start, static_cast<size_t>(count)));
}

juce::String LMemoryBlock::toHexString(int groupSize) const
{
    return juce::String::toHexString(getData(), static_cast<int>(getSize()), groupSize);
}

void LMemoryBlock::toLuaTable(const luabind::object& table) const
{
    if (luabind::type(table) != LUA_TTABLE)
        throw std::invalid_argument("toLuaTable needs a table");

    for (int i = 0; contains(i); ++i)
        table[i + 1] = getByte(i);
}

void registerMemoryBlock(lua_State* state)
{
    using luabind::constructor;

    luabind::class_<LMemoryBlock, juce::MemoryBlock> block("MemoryBlock");
    block.def(constructor<>())
        .def(constructor<size_t, bool>())
        .def(constructor<const juce::MemoryBlock&>())
        .def(constructor<const luabind::object&>())
        .def(constructor<const juce::String&>())
        .def("toLuaTable", &LMemoryBlock::toLuaTable)
        .def("getByte", &LMemoryBlock::getByte)
        .def("setByte", &LMemoryBlock::setByte)
        .def("getRange", &LMemoryBlock::getRange)
        .def("toHexString", &LMemoryBlock::toHexString)
        .def("getSize", bindable(&LMemoryBlock::getSize));

    luabind::module(state)[luabind::class_<juce::MemoryBlock>("JMemoryBlock"), block];
}
