#include "lua/NuvraLuaRectangle.h"

#include "lua/LuaIncludes.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
using Rect = NuvraLuaRectangle;
using Bounds = juce::Rectangle<int>;

template <auto with>
Rect withOne(const Rect& rectangle, int value)
{
    return (rectangle.*with)(value);
}

template <auto change>
bool changeWith(Rect& rectangle, const Rect& other)
{
    return (rectangle.*change)(other);
}

bool containsPoint(const Rect& rectangle, int x, int y)
{
    return rectangle.contains(x, y);
}

bool containsRectangle(const Rect& rectangle, const Rect& other)
{
    return rectangle.contains(other);
}

bool intersects(const Rect& rectangle, const Rect& other)
{
    return rectangle.intersects(other);
}

Rect getIntersection(const Rect& rectangle, const Rect& other)
{
    return rectangle.getIntersection(other);
}

Rect getUnion(const Rect& rectangle, const Rect& other)
{
    return rectangle.getUnion(other);
}

Rect withPosition(const Rect& rectangle, int x, int y)
{
    return rectangle.withPosition(x, y);
}

Rect translated(const Rect& rectangle, int deltaX, int deltaY)
{
    return rectangle.translated(deltaX, deltaY);
}

void setPosition(Rect& rectangle, int x, int y)
{
    rectangle.setPosition(x, y);
}

void expand(Rect& rectangle, int deltaX, int deltaY)
{
    rectangle.expand(deltaX, deltaY);
}

void reduce(Rect& rectangle, int deltaX, int deltaY)
{
    rectangle.reduce(deltaX, deltaY);
}

template <auto getter>
int get(const Rect& rectangle)
{
    return (rectangle.*getter)();
}

template <auto setter>
void set(Rect& rectangle, int value)
{
    (rectangle.*setter)(value);
}
} // namespace

int NuvraLuaRectangle::getAspectRatio() const
{
    return getHeight() != 0 ? getWidth() / getHeight() : 0;
}

void registerLuaRectangle(lua_State* state)
{
    luabind::class_<Rect> rectangle("NuvraLuaRectangle");
    rectangle.def("getX", get<&Bounds::getX>)
        .def("getY", get<&Bounds::getY>)
        .def("getWidth", get<&Bounds::getWidth>)
        .def("getHeight", get<&Bounds::getHeight>)
        .def("getRight", get<&Bounds::getRight>)
        .def("getBottom", get<&Bounds::getBottom>)
        .def("getCentreX", get<&Bounds::getCentreX>)
        .def("getCentreY", get<&Bounds::getCentreY>)
        .def("getAspectRatio", &Rect::getAspectRatio)
        .def("setPosition", setPosition)
        .def("withPosition", withPosition)
        .def("setSize", bindable(static_cast<void (Bounds::*)(int, int) noexcept>(&Bounds::setSize)))
        .def("setBounds", bindable(&Bounds::setBounds))
        .def("setX", set<&Bounds::setX>)
        .def("setY", set<&Bounds::setY>)
        .def("setWidth", set<&Bounds::setWidth>)
        .def("setHeight", set<&Bounds::setHeight>)
        .def("withX", withOne<&Bounds::withX>)
        .def("withY", withOne<&Bounds::withY>)
        .def("withWidth", withOne<&Bounds::withWidth>)
        .def("withHeight", withOne<&Bounds::withHeight>)
        .def("withTop", withOne<&Bounds::withTop>)
        .def("withBottom", withOne<&Bounds::withBottom>)
        .def("withLeft", withOne<&Bounds::withLeft>)
        .def("withRight", withOne<&Bounds::withRight>)
        .def("setLeft", set<&Bounds::setLeft>)
        .def("setTop", set<&Bounds::setTop>)
        .def("setRight", set<&Bounds::setRight>)
        .def("setBottom", set<&Bounds::setBottom>)
        .def("translate", bindable(static_cast<void (Bounds::*)(int, int) noexcept>(&Bounds::translate)))
        .def("translated", translated)
        .def("expand", expand)
        .def("reduce", reduce)
        .def("contains", containsPoint)
        .def("contains", containsRectangle)
        .def("intersects", intersects)
        .def("getIntersection", getIntersection)
        .def("getUnion", getUnion)
        .def("enlargeIfAdjacent", changeWith<&Bounds::enlargeIfAdjacent>)
        .def("reduceIfPartlyContainedIn", changeWith<&Bounds::reduceIfPartlyContainedIn>)
        .def("toString", bindable(&Bounds::toString));

    luabind::module(state)[rectangle];
}
