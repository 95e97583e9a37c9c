#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "shared/NuvraScriptLimits.h"

void registerRange(lua_State* state)
{
    using Range = juce::Range<int>;
    using luabind::constructor;

    luabind::class_<Range> range("Range");
    // The casts select one overload by its exact signature. contains is registered in both forms,
    // for a number and for a range; getUnionWith only in the form that takes a range.
    range.def(constructor<>())
        .def(constructor<const Range&>())
        .def(constructor<int, int>())
        .def("getStart", bindable(&Range::getStart))
        .def("getLength", bindable(&Range::getLength))
        .def("getEnd", bindable(&Range::getEnd))
        .def("isEmpty", bindable(&Range::isEmpty))
        .def("setStart", bindable(&Range::setStart))
        .def("setEnd", bindable(&Range::setEnd))
        .def("setLength", bindable(&Range::setLength))
        .def("withStart", bindable(&Range::withStart))
        .def("movedToStartAt", bindable(&Range::movedToStartAt))
        .def("withEnd", bindable(&Range::withEnd))
        .def("movedToEndAt", bindable(&Range::movedToEndAt))
        .def("withLength", bindable(&Range::withLength))
        .def("clipValue", bindable(&Range::clipValue))
        .def("intersects", bindable(&Range::intersects))
        .def("getIntersectionWith", bindable(&Range::getIntersectionWith))
        .def("getUnionWith", bindable(static_cast<Range (Range::*)(Range) const noexcept>(&Range::getUnionWith)))
        .def("constrainRange", bindable(&Range::constrainRange))
        .def("contains", bindable(static_cast<bool (Range::*)(int) const noexcept>(&Range::contains)))
        .def("contains", bindable(static_cast<bool (Range::*)(Range) const noexcept>(&Range::contains)));

    luabind::module(state)[range];
}

void registerRandom(lua_State* state)
{
    using juce::Random;
    using luabind::constructor;

    struct Statics
    {
        // The result is a reference to the framework's shared generator and not a copy, so a
        // script that seeds it changes the sequence for others that draw from it.
        static Random& getSystemRandom() { return Random::getSystemRandom(); }

        // A script has no address to give, only nil, so nothing is filled.
        static void fillNothing(Random&, LuaNil, juce::uint64) {}

        static juce::BigInteger nextLargeNumber(Random& random, const juce::BigInteger& maximum)
        {
            return random.nextLargeNumber(maximum);
        }

        static void fillBits(Random& random, juce::BigInteger& bits, int startBit, int numBits)
        {
            // A negative start or a count below 1 leaves the bits untouched.
            if (startBit >= 0 && numBits > 0)
            {
                // The number checked is that of the highest bit to be filled: start 8 with 4 bits
                // gives 11. The sum is made in double because it can pass the int range: start
                // 2147483647 with 2 bits gives 2147483648. The check comes first because filling
                // makes the number grow to hold that bit.
                NuvraScriptLimits::checkBitNumber("Random:fillBitsRandomly", double(startBit) + numBits - 1);
                random.fillBitsRandomly(bits, startBit, numBits);
            }
        }
    };

    luabind::class_<Random> random("Random");
    // getSystemRandom stands in the class scope, so it is called on the class and needs no object.
    // The two forms of fillBitsRandomly are told apart by their first argument, nil or a big
    // integer.
    random.def(constructor<juce::int64>())
        .def(constructor<>())
        .scope[luabind::def("getSystemRandom", Statics::getSystemRandom)]
        .def("nextInt", bindable(static_cast<int (Random::*)() noexcept>(&Random::nextInt)))
        .def("nextInt", bindable(static_cast<int (Random::*)(int) noexcept>(&Random::nextInt)))
        .def("nextInt64", bindable(&Random::nextInt64))
        .def("nextFloat", bindable(&Random::nextFloat))
        .def("nextDouble", bindable(&Random::nextDouble))
        .def("nextBool", bindable(&Random::nextBool))
        .def("nextLargeNumber", Statics::nextLargeNumber)
        .def("fillBitsRandomly", Statics::fillNothing)
        .def("fillBitsRandomly", Statics::fillBits)
        .def("setSeed", bindable(&Random::setSeed))
        .def("combineSeed", bindable(&Random::combineSeed))
        .def("setSeedRandomly", bindable(&Random::setSeedRandomly));

    luabind::module(state)[random];
}
