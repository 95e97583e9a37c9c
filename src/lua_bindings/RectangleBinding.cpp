/*
 * Registers the float and integer rectangles for scripts. One template, addCommonMembers, adds the
 * shared methods to both classes, so a change there reaches RectangleFloat and Rectangle alike;
 * registerRectangle then adds what only one of them has. The functions for finding the area around
 * points check the count against what a script can really hand over, and LRectangle::toInt does
 * the rounding from float to integer bounds.
 */
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LRectangle.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
/** No Lua value stands for a number that the framework changes in place. */
struct NumberReference
{
};

/** The methods that both rectangle classes carry. */
template <typename Value, typename Class>
void addCommonMembers(Class& rectangle)
{
    using R = juce::Rectangle<Value>;
    using P = juce::Point<Value>;
    using luabind::constructor;
    using luabind::def;

    // Value is the coordinate type and sets the parameter types of each method, so scripts'
    // numbers are converted to int or float to match. Lambdas stand where the framework has
    // overloads or default arguments; the unary plus makes them function pointers, whose signature
    // the binding library can read. The functions in the scope part belong to the class itself and
    // are called without a rectangle.
    rectangle.def(constructor<>())
        .def(constructor<const R&>())
        .def(constructor<Value, Value, Value, Value>())
        .def(constructor<Value, Value>())
        .def(constructor<P, P>())
        .def("isEmpty", bindable(&R::isEmpty))
        .def("getX", bindable(&R::getX))
        .def("getY", bindable(&R::getY))
        .def("getWidth", bindable(&R::getWidth))
        .def("getHeight", bindable(&R::getHeight))
        .def("getRight", bindable(&R::getRight))
        .def("getBottom", bindable(&R::getBottom))
        .def("getCentreX", bindable(&R::getCentreX))
        .def("getCentreY", bindable(&R::getCentreY))
        .def("getCentre", bindable(&R::getCentre))
        .def(
            "getAspectRatio",
            +[](const R& r, bool widthOverHeight) -> Value
            {
                // An integer division by a zero side would end the host.
                const auto divisor = widthOverHeight ? r.getHeight() : r.getWidth();
                // The test is compiled only for integers; a float division by zero does not trap.
                // For integers, 10 by 0 with widthOverHeight gives 0 here, while 10 by 4 goes on
                // to the framework and gives 2, since the result is an integer too.
                if constexpr (std::is_integral_v<Value>)
                    if (divisor == 0)
                        return 0;
                return r.getAspectRatio(widthOverHeight);
            })
        .def("getPosition", bindable(&R::getPosition))
        .def("getTopLeft", bindable(&R::getTopLeft))
        .def("getTopRight", bindable(&R::getTopRight))
        .def("getBottomLeft", bindable(&R::getBottomLeft))
        .def("getBottomRight", bindable(&R::getBottomRight))
        .def(
            "setPosition", +[](R& r, P p) { r.setPosition(p); })
        .def(
            "setPosition", +[](R& r, Value x, Value y) { r.setPosition(x, y); })
        .def("setSize", bindable(&R::setSize))
        .def("setBounds", bindable(&R::setBounds))
        .def("setX", bindable(&R::setX))
        .def("setY", bindable(&R::setY))
        .def("setWidth", bindable(&R::setWidth))
        .def("setHeight", bindable(&R::setHeight))
        .def("setLeft", bindable(&R::setLeft))
        .def("setTop", bindable(&R::setTop))
        .def("setRight", bindable(&R::setRight))
        .def("setBottom", bindable(&R::setBottom))
        .def("translate", bindable(&R::translate))
        .def("expand", bindable(&R::expand))
        .def("reduce", bindable(&R::reduce))
        .def("enlargeIfAdjacent", bindable(&R::enlargeIfAdjacent))
        .def(
            "reduceIfPartlyContainedIn", +[](R& r, R other) { return r.reduceIfPartlyContainedIn(other); })
        .def("removeFromTop", bindable(&R::removeFromTop))
        .def("removeFromLeft", bindable(&R::removeFromLeft))
        .def("removeFromRight", bindable(&R::removeFromRight))
        .def("removeFromBottom", bindable(&R::removeFromBottom))
        .def("withX", bindable(&R::withX))
        .def("withY", bindable(&R::withY))
        .def(
            "withPosition", +[](const R& r, P p) { return r.withPosition(p); })
        .def(
            "withPosition", +[](const R& r, Value x, Value y) { return r.withPosition(x, y); })
        .def("withZeroOrigin", bindable(&R::withZeroOrigin))
        .def("withWidth", bindable(&R::withWidth))
        .def("withHeight", bindable(&R::withHeight))
        .def("withSize", bindable(&R::withSize))
        .def("withLeft", bindable(&R::withLeft))
        .def("withTop", bindable(&R::withTop))
        .def("withRight", bindable(&R::withRight))
        .def("withBottom", bindable(&R::withBottom))
        .def(
            "translated", +[](const R& r, Value x, Value y) { return r.translated(x, y); })
        .def(
            "expanded", +[](const R& r, Value x, Value y) { return r.expanded(x, y); })
        .def(
            "expanded", +[](const R& r, Value amount) { return r.expanded(amount); })
        .def(
            "reduced", +[](const R& r, Value x, Value y) { return r.reduced(x, y); })
        .def(
            "reduced", +[](const R& r, Value amount) { return r.reduced(amount); })
        .def("getIntersection", bindable(&R::getIntersection))
        .def("getUnion", bindable(&R::getUnion))
        .def("transformedBy", bindable(&R::transformedBy))
        .def("getConstrainedPoint", bindable(&R::getConstrainedPoint))
        .def(
            "contains", +[](const R& r, Value x, Value y) { return r.contains(x, y); })
        .def(
            "contains", +[](const R& r, P p) { return r.contains(p); })
        .def("toString", &R::toString)
        .scope[def(
                   "leftTopRightBottom",
                   +[](Value l, Value t, Value r, Value b) { return R::leftTopRightBottom(l, t, r, b); }),
               def(
                   "intersectRectangles", +[](NumberReference&, NumberReference&, NumberReference&, NumberReference&,
                                              Value, Value, Value, Value) { return false; }),
               def(
                   "fromString", +[](const juce::String& text) { return R::fromString(text); })];
}

/** The framework reads numPoints points from where a script can give one, or none. */
juce::Rectangle<float> findAreaContainingPoints(const juce::Point<float>& point, int numPoints)
{
    // The address of a single point is passed on as if it were an array, so a count of 2 would
    // read past it. A count of 1 or less goes through.
    if (numPoints > 1)
        throw std::out_of_range("findAreaContainingPoints: a script gives one point, not " + std::to_string(numPoints));

    return juce::Rectangle<float>::findAreaContainingPoints(&point, numPoints);
}

// The nil form of the same call, a template because both rectangle classes register it. Its result
// has the class's own coordinate type.
template <typename Value>
juce::Rectangle<Value> noPoints(LuaNil, int numPoints)
{
    // Only a count of zero or less agrees with nil, and the answer is then an empty rectangle.
    if (numPoints > 0)
        throw std::invalid_argument("findAreaContainingPoints: nil holds no points");

    return {};
}
} // namespace

// Gives the smallest integer rectangle that holds the float one: left and top are rounded down,
// right and bottom up. With x 1.5 and width 2.25 the edges are 1 and 4, so the width becomes 3,
// where rounding the width alone could cut off part of the area.
juce::Rectangle<int> LRectangle::toInt(const juce::Rectangle<float>& bounds)
{
    // Converting a double outside the int range is undefined in C++, so each edge is limited
    // first. Both limits are exact as doubles.
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    const auto edge = [](double value) { return static_cast<int>(juce::jlimit(lowest, highest, value)); };

    // Held as doubles so that the sums below are made in double as well. In float, 16777216 + 1
    // rounds back to 16777216, and the right edge would come out one short.
    const double x = bounds.getX(), y = bounds.getY();
    return juce::Rectangle<int>::leftTopRightBottom(edge(std::floor(x)), edge(std::floor(y)),
                                                    edge(std::ceil(x + bounds.getWidth())),
                                                    edge(std::ceil(y + bounds.getHeight())));
}

void registerRectangle(lua_State* state)
{
    using Floats = juce::Rectangle<float>;
    using Ints = juce::Rectangle<int>;

    // For Lua, LRectangle is the base of RectangleFloat, so what is registered on LRectangle is
    // also found on float rectangles.
    luabind::class_<Floats, luabind::bases<LRectangle>> floats("RectangleFloat");
    addCommonMembers<float>(floats);
    // toInt takes the rectangle as its first parameter, which lets a script call it as a method.
    // The float class has both forms of findAreaContainingPoints, for one point and for nil.
    floats.def("toInt", &LRectangle::toInt)
        .scope[luabind::def("findAreaContainingPoints", findAreaContainingPoints),
               luabind::def("findAreaContainingPoints", noPoints<float>)];

    // The base stands before the class that derives from it, as the binding library needs.
    luabind::module(state)[luabind::class_<LRectangle>("LRectangle"), floats];
    registerRectanglePlacement(state);

    luabind::class_<Ints> ints("Rectangle");
    addCommonMembers<int>(ints);
    // An integer rectangle is already its own smallest integer container, so a copy of it is the
    // answer. Only the nil form of findAreaContainingPoints is added to this class.
    ints.def(
            "getSmallestIntegerContainer", +[](const Ints& r) { return r; })
        .def("toFloat", bindable(&Ints::toFloat))
        .scope[luabind::def("findAreaContainingPoints", noPoints<int>)];

    luabind::module(state)[ints];
}
