#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

// Transforms, justification, placement, points and lines. Rectangles are in RectangleBinding.cpp.

namespace
{
using juce::AffineTransform;
using Point = juce::Point<float>;
using Line = juce::Line<float>;

/** No Lua value stands for a number that the framework changes in place. */
struct NumberReference
{
};
} // namespace

void registerAffineTransform(lua_State* state)
{
    using luabind::constructor;
    using luabind::def;
    using T = AffineTransform;

    luabind::class_<T> transform("AffineTransform");
    transform.def(constructor<>())
        .def(constructor<float, float, float, float, float, float>())
        .def(constructor<const T&>())
        .scope[def(
                   "fromTargetPoints", +[](float x00, float y00, float x10, float y10, float x01, float y01)
                                       { return T::fromTargetPoints(x00, y00, x10, y10, x01, y01); }),
               def(
                   "verticalFlip", +[](float height) { return T::verticalFlip(height); }),
               def(
                   "shear", +[](float x, float y) { return T::shear(x, y); }),
               def(
                   "scale", +[](float x, float y, float px, float py) { return T::scale(x, y, px, py); }),
               def(
                   "scale", +[](float x, float y) { return T::scale(x, y); }),
               def(
                   "scale", +[](float factor) { return T::scale(factor); }),
               def(
                   "rotation", +[](float angle, float px, float py) { return T::rotation(angle, px, py); }),
               def(
                   "rotation", +[](float angle) { return T::rotation(angle); }),
               def(
                   "translation", +[](float x, float y) { return T::translation(x, y); })]
        .def(
            "translated", +[](const T& t, float x, float y) { return t.translated(x, y); })
        .def(
            "rotated", +[](const T& t, float angle) { return t.rotated(angle); })
        .def(
            "rotated", +[](const T& t, float angle, float px, float py) { return t.rotated(angle, px, py); })
        .def(
            "scaled", +[](const T& t, float x, float y) { return t.scaled(x, y); })
        .def(
            "scaled", +[](const T& t, float x, float y, float px, float py) { return t.scaled(x, y, px, py); })
        .def(
            "sheared", +[](const T& t, float x, float y) { return t.sheared(x, y); })
        .def(
            "inverted", +[](const T& t) { return t.inverted(); })
        .def(
            "followedBy", +[](const T& t, const T& other) { return t.followedBy(other); })
        .def(
            "isIdentity", +[](const T& t) { return t.isIdentity(); })
        .def(
            "isSingularity", +[](const T& t) { return t.isSingularity(); })
        .def(
            "isOnlyTranslation", +[](const T& t) { return t.isOnlyTranslation(); })
        .def(
            "getTranslationX", +[](const T& t) { return t.getTranslationX(); })
        .def(
            "getTranslationY", +[](const T& t) { return t.getTranslationY(); })
        .def(
            "getScaleFactor", // the framework's value, whose own method is deprecated
            +[](const T& t) { return (std::abs(t.mat00) + std::abs(t.mat11)) / 2.0f; });

    luabind::module(state)[transform];
}

void registerJustification(lua_State* state)
{
    using juce::Justification;
    using luabind::value;

    luabind::class_<Justification> justification("Justification");
    justification.def(luabind::constructor<int>())
        .enum_("flags")[value("left", 1), value("right", 2), value("horizontallyCentred", 4), value("top", 8),
                        value("bottom", 16), value("verticallyCentred", 32), value("horizontallyJustified", 64),
                        value("centred", 36), value("centredLeft", 33), value("centredRight", 34),
                        value("centredTop", 12), value("centredBottom", 20), value("topLeft", 9), value("topRight", 10),
                        value("bottomLeft", 17), value("bottomRight", 18)]
        .def("getFlags", bindable(&Justification::getFlags))
        .def("testFlags", bindable(&Justification::testFlags))
        .def("getOnlyVerticalFlags", bindable(&Justification::getOnlyVerticalFlags))
        .def("getOnlyHorizontalFlags", bindable(&Justification::getOnlyHorizontalFlags));

    luabind::module(state)[justification];
}

void registerRectanglePlacement(lua_State* state)
{
    using juce::RectanglePlacement;
    using luabind::value;

    luabind::class_<RectanglePlacement> placement("RectanglePlacement");
    placement.def(luabind::constructor<int>())
        .enum_("flags")[value("xLeft", 1), value("xRight", 2), value("xMid", 4), value("yTop", 8), value("yBottom", 16),
                        value("yMid", 32), value("stretchToFit", 64), value("fillDestination", 128),
                        value("onlyReduceInSize", 256), value("onlyIncreaseInSize", 512), value("doNotResize", 768),
                        value("centred", 36)]
        .def("getFlags", bindable(&RectanglePlacement::getFlags))
        .def("testFlags", bindable(&RectanglePlacement::testFlags))
        .def(
            "applyTo", +[](const RectanglePlacement&, NumberReference&, NumberReference&, NumberReference&,
                           NumberReference&, double, double, double, double) {});

    luabind::module(state)[placement];
}

void registerLine(lua_State* state)
{
    using luabind::constructor;

    luabind::class_<Line> line("Line");
    line.def(constructor<>())
        .def(constructor<float, float, float, float>())
        .def(constructor<Point, Point>())
        .def(constructor<const Line&>())
        .def("getStartX", bindable(&Line::getStartX))
        .def("getStartY", bindable(&Line::getStartY))
        .def("getEndX", bindable(&Line::getEndX))
        .def("getEndY", bindable(&Line::getEndY))
        .def("getStart", bindable(&Line::getStart))
        .def("getEnd", bindable(&Line::getEnd))
        .def(
            "setStart", +[](Line& l, float x, float y) { l.setStart(x, y); })
        .def(
            "setStart", +[](Line& l, Point p) { l.setStart(p); })
        .def(
            "setEnd", +[](Line& l, float x, float y) { l.setEnd(x, y); })
        .def(
            "setEnd", +[](Line& l, Point p) { l.setEnd(p); })
        .def("reversed", bindable(&Line::reversed))
        .def("applyTransform", bindable(&Line::applyTransform))
        .def("getLength", bindable(&Line::getLength))
        .def("isVertical", bindable(&Line::isVertical))
        .def("isHorizontal", bindable(&Line::isHorizontal))
        .def("getAngle", bindable(&Line::getAngle))
        .def("getIntersection", bindable(&Line::getIntersection))
        .def(
            "getPointAlongLine", +[](const Line& l, float d) { return l.getPointAlongLine(d); })
        .def(
            "getPointAlongLine", +[](const Line& l, float d, float across) { return l.getPointAlongLine(d, across); })
        .def("getPointAlongLineProportionally", bindable(&Line::getPointAlongLineProportionally))
        .def("getDistanceFromPoint", bindable(&Line::getDistanceFromPoint))
        .def("findNearestProportionalPositionTo", bindable(&Line::findNearestProportionalPositionTo))
        .def("findNearestPointTo", bindable(&Line::findNearestPointTo))
        .def("isPointAbove", bindable(&Line::isPointAbove))
        .def("withShortenedStart", bindable(&Line::withShortenedStart))
        .def("withShortenedEnd", bindable(&Line::withShortenedEnd));

    luabind::module(state)[line];
}

void registerPoint(lua_State* state)
{
    using luabind::constructor;

    luabind::class_<Point> point("Point");
    point.def(constructor<>())
        .def(constructor<const Point&>())
        .def(constructor<float, float>())
        .def_readwrite("x", &Point::x)
        .def_readwrite("y", &Point::y)
        .def("isOrigin", bindable(&Point::isOrigin))
        .def("getX", bindable(&Point::getX))
        .def("getY", bindable(&Point::getY))
        .def("setX", bindable(&Point::setX))
        .def("setY", bindable(&Point::setY))
        .def("withX", bindable(&Point::withX))
        .def("withY", bindable(&Point::withY))
        .def("setXY", bindable(&Point::setXY))
        .def("addXY", bindable(&Point::addXY))
        .def(
            "translated", +[](const Point& p, float x, float y) { return p.translated(x, y); })
        .def("getDistanceFromOrigin", bindable(&Point::getDistanceFromOrigin))
        .def("getDistanceFrom", bindable(&Point::getDistanceFrom))
        .def(
            "getAngleToPoint", +[](const Point& p, Point other) { return p.getAngleToPoint(other); })
        .def(
            "getPointOnCircumference",
            +[](const Point& p, float radius, float angle) { return p.getPointOnCircumference(radius, angle); })
        .def(
            "getPointOnCircumference",
            +[](const Point& p, float rx, float ry, float angle) { return p.getPointOnCircumference(rx, ry, angle); })
        .def("applyTransform", bindable(&Point::applyTransform))
        .def("transformedBy", bindable(&Point::transformedBy))
        .def("toString", &Point::toString);

    luabind::module(state)[point];
}
