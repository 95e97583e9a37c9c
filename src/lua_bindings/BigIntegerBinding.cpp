#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "shared/NuvraScriptLimits.h"

namespace
{
using juce::BigInteger;

/** The Lua class "BigInteger". Its operators give plain framework big integers. */
class LBigInteger : public BigInteger
{
public:
    LBigInteger() = default;
    explicit LBigInteger(juce::int32 value) : BigInteger(value) {}

    static BigInteger add(const BigInteger& left, const BigInteger& right) { return left + right; }
    static BigInteger subtract(const BigInteger& left, const BigInteger& right) { return left - right; }
    static BigInteger multiply(const BigInteger& left, const BigInteger& right) { return left * right; }

    static BigInteger divide(const BigInteger& left, const BigInteger& right)
    {
        return right.isZero() ? BigInteger() : left / right;
    }

    static bool less(const BigInteger& left, const BigInteger& right) { return left.compare(right) < 0; }
    static bool lessOrEqual(const BigInteger& left, const BigInteger& right) { return left.compare(right) <= 0; }
    static bool equal(const BigInteger& left, const BigInteger& right) { return left.compare(right) == 0; }

    // Each call that sets a bit grows the number to hold it: a bit beyond the bound is refused first. Clearing
    // bits beyond the highest set one changes nothing and allocates nothing.
    static void setBitOn(BigInteger& number, int bit) { setBitTo(number, bit, true); }

    static void setBitTo(BigInteger& number, int bit, bool value)
    {
        if (value)
            NuvraScriptLimits::checkBitNumber("BigInteger:setBit", bit);
        number.setBit(bit, value);
    }

    static void setRange(BigInteger& number, int startBit, int numBits, bool value)
    {
        if (numBits <= 0)
            return;
        if (value)
        {
            NuvraScriptLimits::checkBitNumber("BigInteger:setRange", double(startBit) + numBits - 1);
            number.setRange(startBit, numBits, true);
        }
        else if (startBit <= number.getHighestBit())
            number.setRange(startBit,
                            static_cast<int>(juce::jmin<juce::int64>(numBits, number.getHighestBit() + 1LL - startBit)),
                            false);
    }

    static void insertBit(BigInteger& number, int bit, bool value)
    {
        if (bit >= 0)
            NuvraScriptLimits::checkBitNumber("BigInteger:insertBit", juce::jmax(bit, number.getHighestBit() + 1));
        number.insertBit(bit, value);
    }

    static void setBitRangeAsInt(BigInteger& number, int startBit, int numBits, juce::uint32 value)
    {
        if (numBits > 0)
            NuvraScriptLimits::checkBitNumber("BigInteger:setBitRangeAsInt",
                                              double(startBit) + juce::jmin(numBits, 32) - 1);
        number.setBitRangeAsInt(startBit, juce::jmin(numBits, 32), value);
    }

    static void shiftBits(BigInteger& number, int howManyBitsLeft, int startBit)
    {
        if (howManyBitsLeft > 0 && number.getHighestBit() >= juce::jmax(0, startBit))
            NuvraScriptLimits::checkBitNumber("BigInteger:shiftBits", double(number.getHighestBit()) + howManyBitsLeft);
        number.shiftBits(howManyBitsLeft, startBit);
    }

    static juce::String toString(const BigInteger& number, int base, int minimumNumCharacters)
    {
        NuvraScriptLimits::checkSize("BigInteger:toString", minimumNumCharacters, NuvraScriptLimits::maxTextLength,
                                     "characters");
        return number.toString(base, minimumNumCharacters);
    }

    static void divideBy(BigInteger& number, const BigInteger& divisor, BigInteger& remainder)
    {
        if (divisor.isZero())
        {
            remainder.clear();
            number.clear();
        }
        else
            number.divideBy(divisor, remainder);
    }

    static juce::MemoryBlock toMemoryBlock(const BigInteger& number) { return number.toMemoryBlock(); }

    // The framework reads before its bits for a negative bit number.
    static int findNextSetBit(const BigInteger& number, int bit) { return number.findNextSetBit(firstBit(bit)); }
    static int findNextClearBit(const BigInteger& number, int bit) { return number.findNextClearBit(firstBit(bit)); }
    static BigInteger getBitRange(const BigInteger& number, int start, int count)
    {
        return number.getBitRange(firstBit(start), count);
    }
    static juce::uint32 getBitRangeAsInt(const BigInteger& number, int start, int count)
    {
        return number.getBitRangeAsInt(firstBit(start), count);
    }

private:
    static int firstBit(int bit)
    {
        if (bit < 0)
            throw std::invalid_argument("BigInteger: bit numbers start at 0, not " + std::to_string(bit));
        return bit;
    }
};
} // namespace

void registerBigInteger(lua_State* state)
{
    using luabind::constructor;

    luabind::class_<LBigInteger, BigInteger> number("BigInteger");
    number.def(constructor<>())
        .def(constructor<juce::int32>())
        .def("__add", bindable(&LBigInteger::add))
        .def("__sub", bindable(&LBigInteger::subtract))
        .def("__mul", bindable(&LBigInteger::multiply))
        .def("__div", bindable(&LBigInteger::divide))
        .def("__lt", bindable(&LBigInteger::less))
        .def("__le", bindable(&LBigInteger::lessOrEqual))
        .def("__eq", bindable(&LBigInteger::equal))
        .def("swapWith", bindable(&BigInteger::swapWith))
        .def("isZero", bindable(&BigInteger::isZero))
        .def("isOne", bindable(&BigInteger::isOne))
        .def("toInteger", bindable(&BigInteger::toInteger))
        .def("clear", bindable(&BigInteger::clear))
        .def("clearBit", bindable(&BigInteger::clearBit))
        .def("setBit", bindable(&LBigInteger::setBitOn))
        .def("setBit", bindable(&LBigInteger::setBitTo))
        .def("setRange", &LBigInteger::setRange)
        .def("insertBit", &LBigInteger::insertBit)
        .def("getBitRange", LBigInteger::getBitRange)
        .def("getBitRangeAsInt", LBigInteger::getBitRangeAsInt)
        .def("setBitRangeAsInt", &LBigInteger::setBitRangeAsInt)
        .def("shiftBits", &LBigInteger::shiftBits)
        .def("countNumberOfSetBits", bindable(&BigInteger::countNumberOfSetBits))
        .def("findNextSetBit", LBigInteger::findNextSetBit)
        .def("findNextClearBit", LBigInteger::findNextClearBit)
        .def("getHighestBit", bindable(&BigInteger::getHighestBit))
        .def("compare", bindable(&BigInteger::compare))
        .def("compareAbsolute", bindable(&BigInteger::compareAbsolute))
        .def("divideBy", bindable(&LBigInteger::divideBy))
        .def("findGreatestCommonDivisor", bindable(&BigInteger::findGreatestCommonDivisor))
        .def("exponentModulo", bindable(&BigInteger::exponentModulo))
        .def("inverseModulo", bindable(&BigInteger::inverseModulo))
        .def("isNegative", bindable(&BigInteger::isNegative))
        .def("setNegative", bindable(&BigInteger::setNegative))
        .def("negate", bindable(&BigInteger::negate))
        .def("toString", &LBigInteger::toString)
        .def("parseString", bindable(&BigInteger::parseString))
        .def("toMemoryBlock", bindable(&LBigInteger::toMemoryBlock))
        .def("loadFromMemoryBlock", bindable(&BigInteger::loadFromMemoryBlock));

    luabind::module(state)[luabind::class_<BigInteger>("JUCEBigInteger"), number];
}

namespace
{
using IntSet = juce::SparseSet<int>;

/** The Lua class "SparseSet". */
class LSparseSet : public IntSet
{
public:
    LSparseSet() = default;
    LSparseSet(const IntSet& other) : IntSet(other) {}
};

/** The index-th number counted through the ranges; 0 beyond them. */
int getAt(const IntSet& set, int index)
{
    if (index < 0)
        return 0;

    for (const auto& range : set.getRanges())
    {
        if (index < range.getLength())
            return range.getStart() + index;

        index -= range.getLength();
    }

    return 0;
}
} // namespace

void registerSparseSet(lua_State* state)
{
    using luabind::constructor;

    // A set that the program hands out (a list's selected rows) answers as one that a script made.
    luabind::class_<IntSet> base("JSparseSet");
    base.def("clear", bindable(&IntSet::clear))
        .def("isEmpty", bindable(&IntSet::isEmpty))
        .def("size", bindable(&IntSet::size))
        .def("contains", bindable(&IntSet::contains))
        .def("getNumRanges", bindable(&IntSet::getNumRanges))
        .def("getRange", bindable(&IntSet::getRange))
        .def("getTotalRange", bindable(&IntSet::getTotalRange))
        .def("addRange", bindable(&IntSet::addRange))
        .def("removeRange", bindable(&IntSet::removeRange))
        .def("invertRange", bindable(&IntSet::invertRange))
        .def("overlapsRange", bindable(&IntSet::overlapsRange))
        .def("containsRange", bindable(&IntSet::containsRange))
        .def("get", getAt);

    luabind::class_<LSparseSet, IntSet> set("SparseSet");
    set.def(constructor<>()).def(constructor<const IntSet&>());

    luabind::module(state)[base, set];
}
