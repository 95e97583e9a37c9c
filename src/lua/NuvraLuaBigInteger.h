#pragma once

#include "shared/Juce.h"
#include "shared/LuaFwd.h"

/** A bit field for scripts that assemble packed parameter data. Bit 0 is the least significant. Bits below 0 read as
    0 and are never written; setting a bit at or above NuvraScriptLimits::maxBigIntegerBits throws, and a shift that
    would move one there does nothing.
*/
class NuvraLuaBigInteger final
{
public:
    explicit NuvraLuaBigInteger(int value) : bits(value) {}

    void clear() { bits.clear(); }
    void clearBit(int bit) { bits.clearBit(bit); }
    void clearRange(int startBit, int numBits);
    void setBit(int bit, bool value);
    bool getBit(int bit) const { return bits[bit]; }
    /** Sets the bits to 1. */
    void setRange(int startBit, int numBits);
    /** At most 32 bits. */
    juce::uint32 getBitRangeAsInt(int startBit, int numBits) const;
    void setBitRangeAsInt(int startBit, int numBits, juce::uint32 value);
    /** To the left for a positive count, to the right for a negative one. */
    void shiftBits(int howManyBitsLeft, int startBit);
    /** Throws for a minimum length above the bound of a script's texts. */
    juce::String toString(int base, int minimumNumCharacters) const;

    const juce::BigInteger& getBits() const noexcept { return bits; }

private:
    /** The part of the range that can hold bits: from 0 to the largest bit number. */
    static std::pair<int, int> clampRange(int startBit, int numBits);

    juce::BigInteger bits;
};

/** The Lua class NuvraLuaBigInteger. */
void registerLuaBigInteger(lua_State* state);
