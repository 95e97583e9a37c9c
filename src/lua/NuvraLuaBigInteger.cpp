/*
 * Gives scripts a big integer whose size is bounded, so that a wrong bit number cannot make it
 * grow without limit. Methods that set bits check the last bit number before they change anything,
 * then skip positions below 0. Reading and clearing do not throw for a range that is out of
 * bounds, but are cut down to what can exist.
 */
#include "lua/NuvraLuaBigInteger.h"

#include "lua/LuaIncludes.h"
#include "lua_bindings/LuaBinding.h"
#include "shared/NuvraScriptLimits.h"

namespace
{
// Beyond the bound of a script's big integers no bit is ever set; shifts past it do nothing.
constexpr juce::int64 highestBitNumber = NuvraScriptLimits::maxBigIntegerBits - 1;
} // namespace

// Adds in 64 bits, since start plus count can overflow an int. A start of -4 with 10 bits covers
// -4 to 5 and gives {0, 6}. A negative count is taken as 0, and the start is held at or below the
// end, so the returned count is never negative.
std::pair<int, int> NuvraLuaBigInteger::clampRange(int startBit, int numBits)
{
    const auto end = juce::jlimit<juce::int64>(0, highestBitNumber, juce::int64(startBit) + std::max(0, numBits));
    const auto start = juce::jlimit<juce::int64>(0, end, startBit);
    return {static_cast<int>(start), static_cast<int>(end - start)};
}

void NuvraLuaBigInteger::clearRange(int startBit, int numBits)
{
    const auto [start, count] = clampRange(startBit, numBits);
    // Stops at the highest set bit, as there is nothing to clear above it: with bit 9 the highest,
    // clearing 1000 bits from 2 handles 8. If the start lies beyond that bit the count is zero or
    // negative, and nothing happens.
    bits.setRange(start, juce::jmin(count, bits.getHighestBit() + 1 - start), false);
}

void NuvraLuaBigInteger::setBit(int bit, bool value)
{
    // Clearing needs no check, because it does not make the number larger.
    if (value)
        NuvraScriptLimits::checkBitNumber("NuvraLuaBigInteger:setBit", bit);
    bits.setBit(bit, value);
}

void NuvraLuaBigInteger::setRange(int startBit, int numBits)
{
    // The sum is made in double, where it cannot overflow as it could in int.
    if (numBits > 0)
        NuvraScriptLimits::checkBitNumber("NuvraLuaBigInteger:setRange", double(startBit) + numBits - 1);
    const auto [start, count] = clampRange(startBit, numBits);
    bits.setRange(start, count, true);
}

juce::uint32 NuvraLuaBigInteger::getBitRangeAsInt(int startBit, int numBits) const
{
    // Bit by bit: the framework's form reads before its data for a negative start.
    juce::uint32 value = 0;
    // Goes from the top bit down, pushing each into the low end: from bit 4, 3 bits with 4 and 6
    // set give 1, 0, 1, so 5. The bound is tested in 64 bits before the int index is formed.
    for (int i = juce::jlimit(0, 32, numBits) - 1; i >= 0; --i)
        value = value << 1 | (juce::int64(startBit) + i <= highestBitNumber && bits[startBit + i] ? 1u : 0u);

    return value;
}

void NuvraLuaBigInteger::setBitRangeAsInt(int startBit, int numBits, juce::uint32 value)
{
    if (numBits > 0)
        NuvraScriptLimits::checkBitNumber("NuvraLuaBigInteger:setBitRangeAsInt",
                                          double(startBit) + juce::jmin(numBits, 32) - 1);
    // Bit i of the value goes to startBit + i, and a 0 there clears the target. From -2, the 4-bit
    // value 1100 sets bits 0 and 1; its two low bits fall below 0 and are dropped.
    for (int i = 0; i < juce::jmin(numBits, 32); ++i)
        if (const auto bit = juce::int64(startBit) + i; bit >= 0 && bit <= highestBitNumber)
            bits.setBit(static_cast<int>(bit), ((value >> i) & 1) != 0);
}

void NuvraLuaBigInteger::shiftBits(int howManyBitsLeft, int startBit)
{
    if (howManyBitsLeft > 0 && juce::int64(bits.getHighestBit()) + howManyBitsLeft > highestBitNumber)
        return;

    // Shifting right by more than the whole width clears as much as it can, and keeps the sums in range.
    const int count = juce::jmax(howManyBitsLeft, -(bits.getHighestBit() + 1));
    bits.shiftBits(count, juce::jmax(0, startBit));
}

juce::String NuvraLuaBigInteger::toString(int base, int minimumNumCharacters) const
{
    NuvraScriptLimits::checkSize("NuvraLuaBigInteger:toString", minimumNumCharacters, NuvraScriptLimits::maxTextLength,
                                 "characters");
    return bits.toString(base, minimumNumCharacters);
}

void registerLuaBigInteger(lua_State* state)
{
    using Bits = NuvraLuaBigInteger;

    luabind::class_<Bits> bits("NuvraLuaBigInteger");
    bits.def(luabind::constructor<int>())
        .def("clear", &Bits::clear)
        .def("clearBit", &Bits::clearBit)
        .def("clearRange", &Bits::clearRange)
        .def("setBit", &Bits::setBit)
        .def("getBit", &Bits::getBit)
        .def("setRange", &Bits::setRange)
        .def("getBitRangeAsInt", &Bits::getBitRangeAsInt)
        .def("setBitRangeAsInt", &Bits::setBitRangeAsInt)
        .def("shiftBits", &Bits::shiftBits)
        .def("toString", &Bits::toString);

    luabind::module(state)[bits];
}
