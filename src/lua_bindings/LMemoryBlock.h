#pragma once

#include "shared/Juce.h"
#include "shared/LuaFwd.h"

/** The Lua class "MemoryBlock": a byte block with bounds-checked access and table conversions.
    Counts and positions from scripts are clamped to both blocks, so nothing reads or writes outside either. */
class LMemoryBlock : public juce::MemoryBlock
{
public:
    LMemoryBlock() = default;
    LMemoryBlock(size_t size, bool initialiseToZero) : MemoryBlock(size, initialiseToZero) {}
    explicit LMemoryBlock(MemoryBlock bytes) : MemoryBlock(std::move(bytes)) {}
    explicit LMemoryBlock(const juce::String& hexText);
    explicit LMemoryBlock(const luabind::object& table);

    static LMemoryBlock fromLuaTable(const luabind::object& table) { return LMemoryBlock(table); }

    /** 0 outside the block. */
    int getByte(int index) const;
    /** Does nothing outside the block. */
    void setByte(int index, int value);
    /** Empty unless the whole range lies inside the block. */
    LMemoryBlock getRange(int start, int count) const;

    juce::String toHexString(int groupSize) const;
    /** Stores byte i under the key i + 1 and leaves the other keys alone. */
    void toLuaTable(const luabind::object& table) const;
    /** The same, for a table only. */
    void insertIntoTable(const luabind::object& table) const;
    /** Appends the low byte of each value; does nothing for anything but a table. */
    void createFromTable(const luabind::object& table);

    double getSizeAsNumber() const { return static_cast<double>(getSize()); }

    /** The other block may be this one. */
    void appendBlock(const MemoryBlock& other);
    /** An empty block leaves this one as it is. */
    void replaceWithBlock(const MemoryBlock& other);
    void insertBlock(const MemoryBlock& other, int position);
    /** At most the other block's size. */
    void insertPart(const MemoryBlock& other, int count, int position);
    void removeBytes(int start, int count);
    /** Reads at most the other block's size. */
    void copyFromBlock(const MemoryBlock& source, int destinationOffset, int count);
    /** Writes at most the other block's size. */
    void copyToBlock(MemoryBlock& destination, int sourceOffset, int count) const;
    void setBits(int bitStart, int numBits, int value);
    int getBits(int bitStart, int numBits) const;

private:
    bool contains(int index) const { return index >= 0 && static_cast<size_t>(index) < getSize(); }
};
