/*
 * Gives scripts an integer rectangle whose numbers stay within a fixed limit. Most changes follow
 * one path: clamp the arguments, widen the rectangle to 64 bits, run the framework's method and
 * narrow the result. The function templates take that method as a template argument, so one
 * adapter serves many Lua names.
 */
#include "lua/NuvraLuaRectangle.h"

#include "lua/LuaIncludes.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
using Rect = NuvraLuaRectangle;
using Bounds = juce::Rectangle<int>;
using Wide = juce::Rectangle<juce::int64>;
using Number = juce::int64;

// A script may give any number. A rectangle keeps its coordinates and sizes within this of 0, so that nothing the
// framework works out from them (a right edge, a union's width) leaves an int; changes are made in 64 bits and then
// held to it.
constexpr Number limit = 1 << 28;

// For example, 300000000 becomes 268435456, which is 2^28.
int bounded(Number value)
{
    return static_cast<int>(juce::jlimit(-limit, limit, value));
}

Wide widened(const Bounds& rectangle)
{
    return {rectangle.getX(), rectangle.getY(), rectangle.getWidth(), rectangle.getHeight()};
}

// Position and size are clamped separately, so a right edge can reach 2^28 + 2^28 = 2^29, which
// still fits an int.
Bounds narrowed(const Wide& rectangle)
{
    return {bounded(rectangle.getX()), bounded(rectangle.getY()), bounded(rectangle.getWidth()),
            bounded(rectangle.getHeight())};
}

// Works on a widened temporary, so the script's rectangle stays as it was and the result is a new
// one.
template <auto with>
Rect withOne(const Rect& rectangle, Number value)
{
    return narrowed((widened(rectangle).*with)(bounded(value)));
}

// The returned flag is the framework's own answer, taken before the result is narrowed.
template <auto change>
bool changeWith(Rect& rectangle, const Rect& other)
{
    auto wide = widened(rectangle);
    const bool changed = (wide.*change)(widened(other));
    rectangle = narrowed(wide);
    return changed;
}

// The chosen setter decides what else moves. With x 10 and width 20, setX(15) keeps the width,
// while setLeft(15) keeps the right edge at 30 and leaves a width of 15.
template <auto setter>
void set(Rect& rectangle, Number value)
{
    auto wide = widened(rectangle);
    (wide.*setter)(bounded(value));
    rectangle = narrowed(wide);
}

template <auto setter>
void setTwo(Rect& rectangle, Number first, Number second)
{
    auto wide = widened(rectangle);
    (wide.*setter)(bounded(first), bounded(second));
    rectangle = narrowed(wide);
}

void setBounds(Rect& rectangle, Number x, Number y, Number width, Number height)
{
    rectangle = narrowed({bounded(x), bounded(y), bounded(width), bounded(height)});
}

// The point is deliberately not clamped: an x of 2^40 held to 2^28 could land inside a rectangle
// it is far away from. Right and bottom edges are outside, so x 0 with width 10 contains 9 but not
// 10.
bool containsPoint(const Rect& rectangle, Number x, Number y)
{
    return widened(rectangle).contains(x, y);
}

bool containsRectangle(const Rect& rectangle, const Rect& other)
{
    return rectangle.contains(other);
}

bool intersects(const Rect& rectangle, const Rect& other)
{
    return rectangle.intersects(other);
}

// Rectangles that do not overlap give an empty one.
Rect getIntersection(const Rect& rectangle, const Rect& other)
{
    return rectangle.getIntersection(other);
}

// The framework can work in ints here: from -2^28 to a right edge of 2^29 the width is 805306368.
// Converting the result to Rect then cuts that width to 2^28.
Rect getUnion(const Rect& rectangle, const Rect& other)
{
    return rectangle.getUnion(other);
}

// Needs no narrowing, as the new position is clamped and the size was within the limit already.
Rect withPosition(const Rect& rectangle, Number x, Number y)
{
    return rectangle.withPosition(bounded(x), bounded(y));
}

// The sum is clamped too: x 200000000 moved by 100000000 ends at 268435456, not 300000000.
Rect translated(const Rect& rectangle, Number deltaX, Number deltaY)
{
    return narrowed(widened(rectangle).translated(bounded(deltaX), bounded(deltaY)));
}

template <auto getter>
int get(const Rect& rectangle)
{
    return (rectangle.*getter)();
}
} // namespace

// Plain framework rectangles become script rectangles through this conversion, so results such as
// a union are clamped without further code.
NuvraLuaRectangle::NuvraLuaRectangle(const juce::Rectangle<int>& bounds) : Rectangle(narrowed(widened(bounds))) {}

int NuvraLuaRectangle::getAspectRatio() const
{
    // Whole-number division drops the fraction: 40 by 30 gives 1, and 30 by 40 gives 0.
    return getHeight() != 0 ? getWidth() / getHeight() : 0;
}

void registerLuaRectangle(lua_State* state)
{
    luabind::class_<Rect> rectangle("NuvraLuaRectangle");
    // The set names change the rectangle in place, while the with names return a changed copy.
    // setPosition needs its cast because the framework also has an overload that takes a point.
    // The two "contains" entries are told apart by their arguments.
    rectangle.def("getX", get<&Bounds::getX>)
        .def("getY", get<&Bounds::getY>)
        .def("getWidth", get<&Bounds::getWidth>)
        .def("getHeight", get<&Bounds::getHeight>)
        .def("getRight", get<&Bounds::getRight>)
        .def("getBottom", get<&Bounds::getBottom>)
        .def("getCentreX", get<&Bounds::getCentreX>)
        .def("getCentreY", get<&Bounds::getCentreY>)
        .def("getAspectRatio", &Rect::getAspectRatio)
        .def("setPosition", setTwo<static_cast<void (Wide::*)(Number, Number) noexcept>(&Wide::setPosition)>)
        .def("withPosition", withPosition)
        .def("setSize", setTwo<static_cast<void (Wide::*)(Number, Number) noexcept>(&Wide::setSize)>)
        .def("setBounds", setBounds)
        .def("setX", set<&Wide::setX>)
        .def("setY", set<&Wide::setY>)
        .def("setWidth", set<&Wide::setWidth>)
        .def("setHeight", set<&Wide::setHeight>)
        .def("withX", withOne<&Wide::withX>)
        .def("withY", withOne<&Wide::withY>)
        .def("withWidth", withOne<&Wide::withWidth>)
        .def("withHeight", withOne<&Wide::withHeight>)
        .def("withTop", withOne<&Wide::withTop>)
        .def("withBottom", withOne<&Wide::withBottom>)
        .def("withLeft", withOne<&Wide::withLeft>)
        .def("withRight", withOne<&Wide::withRight>)
        .def("setLeft", set<&Wide::setLeft>)
        .def("setTop", set<&Wide::setTop>)
        .def("setRight", set<&Wide::setRight>)
        .def("setBottom", set<&Wide::setBottom>)
        .def("translate", setTwo<static_cast<void (Wide::*)(Number, Number) noexcept>(&Wide::translate)>)
        .def("translated", translated)
        .def("expand", setTwo<&Wide::expand>)
        .def("reduce", setTwo<&Wide::reduce>)
        .def("contains", containsPoint)
        .def("contains", containsRectangle)
        .def("intersects", intersects)
        .def("getIntersection", getIntersection)
        .def("getUnion", getUnion)
        .def("enlargeIfAdjacent", changeWith<&Wide::enlargeIfAdjacent>)
        .def("reduceIfPartlyContainedIn", changeWith<&Wide::reduceIfPartlyContainedIn>)
        .def("toString", bindable(&Bounds::toString));

    // Only here does the class enter the state, as a global; the calls above just collect its
    // definition.
    luabind::module(state)[rectangle];
}
