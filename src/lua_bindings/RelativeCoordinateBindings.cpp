/*
 * Registers the framework's relative coordinates, points and parallelograms with Lua through
 * luabind. Their methods that take an expression scope are bound as lambdas with a nil parameter
 * in its place, and these pass noScope on to the framework. Calls that would need an array of
 * corners are bound as well, to functions that throw through refuseCorners, so that the script
 * gets an error naming the call. The class_ objects only gather the bindings: nothing reaches Lua
 * until the module call at the end.
 */
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
using juce::RelativeCoordinate;
using juce::RelativeParallelogram;
using juce::RelativePoint;
using Point = juce::Point<float>;

/** The class that scripts construct as "RelativeCoordinate". It adds nothing. */
class LRelativeCoordinate : public RelativeCoordinate
{
public:
    using RelativeCoordinate::RelativeCoordinate;
    // Inheriting the constructors leaves out those that copy the base, so constructor<const
    // RelativeCoordinate&> below needs this one to make the derived object from a plain
    // coordinate.
    LRelativeCoordinate(const RelativeCoordinate& other) : RelativeCoordinate(other) {} // NOLINT: as the framework's
};

// A script's scope is nil: there is no Lua class of the framework's expression scopes.
constexpr juce::Expression::Scope* noScope = nullptr;

/** The framework reads or writes three or four points where a script can give at most one. */
[[noreturn]] void refuseCorners(const char* call)
{
    throw std::invalid_argument(std::string(call) +
                                ": this needs an array of corners, and a script can give one point");
}

// Needs no return statement, since refuseCorners is marked noreturn. The first parameter stands
// where the framework expects the corner array.
Point internalCoordForPoint(const Point&, Point)
{
    refuseCorners("getInternalCoordForPoint");
}

Point pointForInternalCoord(const Point&, Point)
{
    refuseCorners("getPointForInternalCoord");
}

juce::Rectangle<float> boundingBox(const Point&)
{
    refuseCorners("getBoundingBox");
}

// The Point& takes the place of the framework's output array of three: one point object has no
// room for the other two.
void resolveThreePoints(const RelativeParallelogram&, Point&, LuaNil)
{
    refuseCorners("resolveThreePoints");
}

void resolveFourCorners(const RelativeParallelogram&, Point&, LuaNil)
{
    refuseCorners("resolveFourCorners");
}

/** No Lua class stands for the framework's expressions: the call matches nothing. */
struct Expression
{
};
} // namespace

void registerRelativeCoordinates(lua_State* state)
{
    using juce::String;
    using luabind::constructor;
    using luabind::def;

    luabind::class_<RelativeCoordinate> bare("JRelativeCoordinate");

    // With the framework's class as its base, an object of this class also fits functions that
    // take a RelativeCoordinate, such as the lambdas here and the two-coordinate constructor of
    // RelativePoint.
    luabind::class_<LRelativeCoordinate, RelativeCoordinate> coordinate("RelativeCoordinate");
    coordinate.def(constructor<const RelativeCoordinate&>())
        .def(constructor<double>())
        .def(constructor<const String&>())
        .def(
            "__init", +[](const luabind::argument&, const Expression&) {})
        .def(
            "resolve", +[](const RelativeCoordinate& c, LuaNil) { return c.resolve(noScope); })
        .def(
            "isRecursive", +[](const RelativeCoordinate& c, LuaNil) { return c.isRecursive(noScope); })
        .def("isDynamic", &RelativeCoordinate::isDynamic)
        .def(
            "moveToAbsolute",
            +[](RelativeCoordinate& c, double position, LuaNil) { c.moveToAbsolute(position, noScope); })
        .def("getExpression", &RelativeCoordinate::getExpression)
        .def("toString", &RelativeCoordinate::toString);

    luabind::class_<RelativePoint> point("RelativePoint");
    point.def(constructor<>())
        .def(constructor<Point>())
        .def(constructor<float, float>())
        .def(constructor<const RelativeCoordinate&, const RelativeCoordinate&>())
        .def(constructor<const String&>())
        .def(
            "resolve", +[](const RelativePoint& p, LuaNil) { return p.resolve(noScope); })
        .def(
            "moveToAbsolute", +[](RelativePoint& p, Point position, LuaNil) { p.moveToAbsolute(position, noScope); })
        .def("toString", &RelativePoint::toString)
        .def("isDynamic", &RelativePoint::isDynamic);

    luabind::class_<RelativeParallelogram> parallelogram("RelativeParallelogram");
    // The three functions under scope are called on the class, as in
    // RelativeParallelogram.getBoundingBox(p); those added with def need an object. getPath writes
    // into the path that the script passes.
    parallelogram.def(constructor<>())
        .def(constructor<const juce::Rectangle<float>&>())
        .def(constructor<const RelativePoint&, const RelativePoint&, const RelativePoint&>())
        .def(constructor<const String&, const String&, const String&>())
        .scope[def("getBoundingBox", boundingBox), def("getPointForInternalCoord", pointForInternalCoord),
               def("getInternalCoordForPoint", internalCoordForPoint)]
        .def("resolveThreePoints", resolveThreePoints)
        .def("resolveFourCorners", resolveFourCorners)
        .def(
            "getBounds", +[](const RelativeParallelogram& p, LuaNil) { return p.getBounds(noScope); })
        .def(
            "getPath", +[](const RelativeParallelogram& p, juce::Path& path, LuaNil) { p.getPath(path, noScope); })
        .def(
            "resetToPerpendicular", +[](RelativeParallelogram& p, LuaNil) { return p.resetToPerpendicular(noScope); });

    // bare has to come before coordinate: luabind looks up the base class while it registers the
    // derived one.
    luabind::module(state)[bare, coordinate, point, parallelogram];
}
