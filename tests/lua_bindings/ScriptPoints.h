#pragma once

#include "lua/LuaIncludes.h"
#include "shared/Juce.h"

/** Scripts' "Point" where the geometry classes have not given it yet: just enough to make and read one. */
inline void ensurePointClass(lua_State* state)
{
    if (luabind::type(luabind::globals(state)["Point"]) != LUA_TNIL)
        return;

    using Point = juce::Point<float>;
    luabind::module(state)[luabind::class_<Point>("Point")
                               .def(luabind::constructor<float, float>())
                               .def("getX", +[](const Point& point) { return point.getX(); })
                               .def("getY", +[](const Point& point) { return point.getY(); })];
}
