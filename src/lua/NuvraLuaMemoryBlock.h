#pragma once

#include "shared/Juce.h"
#include "shared/LuaFwd.h"

class NuvraLuaObjectWrapper;

/** A byte block that scripts make and own. Every position and count is checked against both blocks involved, so no
    argument reads or writes outside them.
*/
class NuvraLuaMemoryBlock final
{
public:
    NuvraLuaMemoryBlock() = default;
    /** A negative size gives an empty block; one above the bound of byte blocks is refused. */
    NuvraLuaMemoryBlock(double initialSize, bool initialiseToZero);
    /** One byte per value of a table; throws when a value is no number. */
    explicit NuvraLuaMemoryBlock(const luabind::object& table);
    explicit NuvraLuaMemoryBlock(juce::MemoryBlock bytes) : block(std::move(bytes)) {}

    /** 0, and a logged error, outside the block. */
    int getByte(int position) const;
    /** Logs and changes nothing outside the block. */
    void setByte(int position, int value);

    void append(int byte);
    void appendTable(const NuvraLuaObjectWrapper& table);

    /** numBytes bytes: those of the block from startByte on, then zeros. Refused above the bound of byte blocks. */
    NuvraLuaMemoryBlock getRange(int startByte, int numBytes) const;

    juce::String toHexString(int groupSize) const;
    /** One character a byte, up to the first zero byte. */
    juce::String toString() const;
    juce::String toSafeString() const;
    int getSize() const { return static_cast<int>(block.getSize()); }
    void loadFromHexString(const juce::String& hexText);

    /** Copies at most the source's size into this block from destOffset on, never past this block's end. */
    void copyFrom(const NuvraLuaMemoryBlock& source, int destOffset, int numBytes);
    /** Writes at most the destination's size; positions outside this block give 0. */
    void copyTo(NuvraLuaMemoryBlock& destination, int sourceOffset, int numBytes) const;
    /** Inserts at most the source's size; a position past the end appends, a negative one inserts at the start.
        Refused when the block would grow beyond the bound of byte blocks. */
    void insert(const NuvraLuaMemoryBlock& source, int numBytes, int insertPosition);
    /** Removes what of the range lies inside the block; nothing for a negative start or count. */
    void removeSection(int startByte, int numBytes);

    const juce::MemoryBlock& getBlock() const noexcept { return block; }

private:
    void logOutOfBounds(int position) const;

    juce::MemoryBlock block;
};

/** The Lua class NuvraLuaMemoryBlock. */
void registerLuaMemoryBlock(lua_State* state);
