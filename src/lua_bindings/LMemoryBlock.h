#pragma once

#include "shared/Juce.h"
#include "shared/LuaFwd.h"

/** The Lua class "MemoryBlock": a byte block with bounds-checked access and table conversions. */
class LMemoryBlock : public juce::MemoryBlock
{
public:
    LMemoryBlock() = default;
    LMemoryBlock(size_t size, bool initialiseToZero) : MemoryBlock(size, initialiseToZero) {}
    explicit LMemoryBlock(MemoryBlock bytes) : MemoryBlock(std::move(bytes)) {}
    explicit LMemoryBlock(const juce::String& hexText);
    explicit LMemoryBlock(const luabind::object& table);

    /** 0 outside the block. */
    int getByte(int index) const;
    /** Does nothing outside the block. */
    void setByte(int index, int value);
    /** Empty unless the whole range lies inside the block. */
    LMemoryBlock getRange(int start, int count) const;

    juce::String toHexString(int groupSize) const;
    /** Stores byte i under the key i + 1 and leaves the other keys alone. */
    void toLuaTable(const luabind::object& table) const;

private:
    bool contains(int index) const { return index >= 0 && static_cast<size_t>(index) < getSize(); }
};
