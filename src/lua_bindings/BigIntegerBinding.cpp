#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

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

    static void setBitOn(BigInteger& number, int bit) { number.setBit(bit); }
    static void setBitTo(BigInteger& number, int bit, bool value) { number.setBit(bit, value); }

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
        .def("setRange", bindable(&BigInteger::setRange))
        .def("insertBit", bindable(&BigInteger::insertBit))
        .def("getBitRange", LBigInteger::getBitRange)
        .def("getBitRangeAsInt", LBigInteger::getBitRangeAsInt)
        .def("setBitRangeAsInt", bindable(&BigInteger::setBitRangeAsInt))
        .def("shiftBits", bindable(&BigInteger::shiftBits))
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
        .def("toString", bindable(&BigInteger::toString))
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
