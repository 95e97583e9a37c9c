#pragma once

#include "lua/LuaIncludes.h"
#include "shared/Juce.h"

/** Scripts' "Point" and "Image" where the geometry and image classes have not given them yet: just enough to make
    a point and read it, and to make an empty image. */
inline void ensurePointClass(lua_State* state)
{
    using Point = juce::Point<float>;

    if (luabind::type(luabind::globals(state)["Point"]) == LUA_TNIL)
        luabind::module(state)[luabind::class_<Point>("Point")
                                   .def(luabind::constructor<float, float>())
                                   .def(
                                       "getX", +[](const Point& point) { return point.getX(); })
                                   .def(
                                       "getY", +[](const Point& point) { return point.getY(); })];

    if (luabind::type(luabind::globals(state)["Image"]) == LUA_TNIL)
        luabind::module(state)[luabind::class_<juce::Image>("Image").def(luabind::constructor<>())];
}
