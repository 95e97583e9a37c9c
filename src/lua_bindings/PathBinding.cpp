/*
 * Registers Path and PathStrokeType for scripts, with wrappers where a plain call to the framework
 * could run without end, read a path while changing it, or grow it too far. registerPaths is the
 * entry: it registers Path first, then two classes that share the name PathStrokeType, in an order
 * that matters. Most methods go through the binding library's overload matching, while the longest
 * form of addRoundedRectangle reads its arguments from the Lua stack itself.
 */
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "lua_bindings/LuaLongOverloads.h"
#include "shared/LuaUtilities.h"
#include "shared/NuvraScriptLimits.h"

namespace
{
using juce::AffineTransform;
using juce::Path;
using juce::PathStrokeType;
using Point = juce::Point<float>;
using Line = juce::Line<float>;
using Area = juce::Rectangle<float>;

/** The companion of "PathStrokeType": dash lengths from a Lua table. */
class LPathStrokeType : public PathStrokeType
{
public:
    /** The stroker walks the path dash by dash, for ever when no dash has a length: such a table strokes nothing. */
    static void createDashedStroke(const PathStrokeType& stroke, Path& destPath, const Path& sourcePath,
                                   const luabind::object& dashLengths, const AffineTransform& transform,
                                   float extraAccuracy)
    {
        // The array owns the lengths while the framework reads them through a bare pointer and a
        // count, so it has to outlive the call below.
        const auto dashes = luaTableToFloatArray(dashLengths);
        bool anyLength = false;

        for (const auto length : dashes)
        {
            // One bad length rejects the whole table: {4, -1} leaves the destination empty, and so
            // does a NaN, which a test for negative numbers alone would let through.
            if (!std::isfinite(length) || length < 0.0f)
                return destPath.clear();
            anyLength = anyLength || length > 0.0f;
        }

        // Zero lengths may stand beside a real one: {0, 5} is stroked, while {0, 0} and an empty
        // table end here. The destination is cleared and not just left alone, so no earlier
        // outline stays in it.
        if (!anyLength)
            return destPath.clear();

        // From here the lengths are finite, none is negative and at least one is above zero, so
        // the walk along the path moves forward.
        stroke.createDashedStroke(destPath, sourcePath, dashes.begin(), dashes.size(), transform, extraAccuracy);
    }
};

/** The framework reads the other path while it appends to this one: appending a path to itself needs a copy. */
void addPath(Path& path, const Path& other)
{
    // The test compares addresses, so two separate paths with equal contents take the cheaper
    // branch. The temporary copy lives until the call has returned.
    if (&path == &other)
        path.addPath(Path(other));
    else
        path.addPath(other);
}

void addTransformedPath(Path& path, const Path& other, const AffineTransform& transform)
{
    // As in addPath: the transform changes only what is appended, and the source must still not be
    // the path that grows.
    if (&path == &other)
        path.addPath(Path(other), transform);
    else
        path.addPath(other, transform);
}

// A polygon or a star adds a line for each side or point: the count is checked before the path grows by it.
void addPolygon(Path& path, Point centre, int numberOfSides, float radius, float startAngle)
{
    // The check stands before the framework call because the path would already have grown by the
    // time its size could be looked at.
    NuvraScriptLimits::checkSize("Path:addPolygon", numberOfSides, NuvraScriptLimits::maxPathPoints, "sides");
    path.addPolygon(centre, numberOfSides, radius, startAngle);
}

void addStar(Path& path, Point centre, int numberOfPoints, float innerRadius, float outerRadius, float startAngle)
{
    NuvraScriptLimits::checkSize("Path:addStar", numberOfPoints, NuvraScriptLimits::maxPathPoints, "points");
    path.addStar(centre, numberOfPoints, innerRadius, outerRadius, startAngle);
}

// Nil with a count of zero or less is accepted and leaves the path unchanged. A positive count
// promises bytes that nil cannot hold, so it throws instead of letting the framework read from
// nowhere.
void loadPathFromData(Path&, LuaNil, double numberOfBytes)
{
    if (numberOfBytes > 0)
        throw std::invalid_argument("loadPathFromData: a script cannot give raw data here; nil holds no bytes");
}

// Slot 1 is the path, slots 2 to 5 are x, y, width and height, 6 and 7 the two corner sizes, and 8
// to 11 say which corners are rounded: top left, top right, bottom left, bottom right.
void addRoundedRectangleWithCorners(lua_State* L)
{
    // The helper reads a wider number than the framework takes, so the narrowing to float is
    // spelled out once here.
    const auto number = [L](int index) { return static_cast<float>(numberArgument(L, index)); };
    instanceArgument<Path>(L, 1).addRoundedRectangle(number(2), number(3), number(4), number(5), number(6), number(7),
                                                     booleanArgument(L, 8), booleanArgument(L, 9),
                                                     booleanArgument(L, 10), booleanArgument(L, 11));
}

/** No Lua class stands for an output stream. */
struct OutputStream
{
};

void registerPathClass(lua_State* state)
{
    using luabind::constructor;
    using P = Path;

    luabind::class_<P> path("Path");
    // Where the framework has several overloads, a lambda picks one by its parameter list. The
    // unary plus turns it into a plain function pointer, from which the binding library can read
    // the signature; a bare lambda has no such type. Overloads under one name are then told apart
    // by the number and types of the script's arguments.
    path.def(constructor<>())
        .def(constructor<const P&>())
        .def("isEmpty", bindable(&P::isEmpty))
        .def("getBounds", bindable(&P::getBounds))
        .def("getBoundsTransformed", bindable(&P::getBoundsTransformed))
        .def(
            "contains", +[](const P& p, float x, float y, float tolerance) { return p.contains(x, y, tolerance); })
        .def(
            "contains", +[](const P& p, Point point, float tolerance) { return p.contains(point, tolerance); })
        .def("intersectsLine", &P::intersectsLine)
        .def("getClippedLine", &P::getClippedLine)
        .def("getLength", &P::getLength)
        .def("getPointAlongPath", &P::getPointAlongPath)
        .def("getNearestPoint", &P::getNearestPoint)
        .def("getCurrentPosition", bindable(&P::getCurrentPosition))
        .def("isUsingNonZeroWinding", bindable(&P::isUsingNonZeroWinding))
        .def("clear", bindable(&P::clear))
        .def(
            "startNewSubPath", +[](P& p, float x, float y) { p.startNewSubPath(x, y); })
        .def(
            "startNewSubPath", +[](P& p, Point point) { p.startNewSubPath(point); })
        .def("closeSubPath", &P::closeSubPath)
        .def(
            "lineTo", +[](P& p, float x, float y) { p.lineTo(x, y); })
        .def(
            "lineTo", +[](P& p, Point point) { p.lineTo(point); })
        .def(
            "quadraticTo", +[](P& p, float cx, float cy, float x, float y) { p.quadraticTo(cx, cy, x, y); })
        .def(
            "quadraticTo", +[](P& p, Point control, Point end) { p.quadraticTo(control, end); })
        .def(
            "cubicTo", +[](P& p, float c1x, float c1y, float c2x, float c2y, float x, float y)
                       { p.cubicTo(c1x, c1y, c2x, c2y, x, y); })
        .def(
            "cubicTo", +[](P& p, Point c1, Point c2, Point end) { p.cubicTo(c1, c2, end); })
        .def(
            "addRectangle", +[](P& p, float x, float y, float w, float h) { p.addRectangle(x, y, w, h); })
        .def(
            "addRoundedRectangle",
            +[](P& p, float x, float y, float w, float h, float corner) { p.addRoundedRectangle(x, y, w, h, corner); })
        .def(
            "addRoundedRectangle", +[](P& p, float x, float y, float w, float h, float cx, float cy)
                                   { p.addRoundedRectangle(x, y, w, h, cx, cy); })
        .def(
            "addTriangle", +[](P& p, float x1, float y1, float x2, float y2, float x3, float y3)
                           { p.addTriangle(x1, y1, x2, y2, x3, y3); })
        .def("addQuadrilateral", &P::addQuadrilateral)
        .def(
            "addEllipse", +[](P& p, float x, float y, float w, float h) { p.addEllipse(x, y, w, h); })
        .def(
            "addEllipse", +[](P& p, Area area) { p.addEllipse(area); })
        .def("addArc", &P::addArc)
        .def("addCentredArc", &P::addCentredArc)
        .def(
            "addPieSegment", +[](P& p, float x, float y, float w, float h, float from, float to, float inner)
                             { p.addPieSegment(x, y, w, h, from, to, inner); })
        .def(
            "addPieSegment",
            +[](P& p, Area area, float from, float to, float inner) { p.addPieSegment(area, from, to, inner); })
        .def("addLineSegment", &P::addLineSegment)
        .def("addArrow", &P::addArrow)
        .def("addPolygon", addPolygon)
        .def("addStar", addStar)
        .def("addBubble", &P::addBubble)
        .def("addPath", addPath)
        .def("addPath", addTransformedPath)
        .def("swapWithPath", bindable(&P::swapWithPath))
        .def("applyTransform", bindable(&P::applyTransform))
        .def("scaleToFit", bindable(&P::scaleToFit))
        .def(
            "getTransformToScaleToFit",
            +[](const P& p, float x, float y, float w, float h, bool keepProportions, juce::Justification j)
            { return p.getTransformToScaleToFit(x, y, w, h, keepProportions, j); })
        .def("createPathWithRoundedCorners", &P::createPathWithRoundedCorners)
        .def("setUsingNonZeroWinding", bindable(&P::setUsingNonZeroWinding))
        .def("loadPathFromStream", &P::loadPathFromStream)
        .def("loadPathFromData", loadPathFromData)
        .def(
            "writePathToStream", +[](const P&, OutputStream&) {})
        .def("toString", &P::toString)
        .def("restoreFromString", &P::restoreFromString);

    luabind::module(state)[path];
    // This has to follow the module line, which puts Path into the state, since the class is named
    // here by text alone. The ten arguments are the six numbers and four flags that the handler
    // reads from slots 2 to 11.
    addLongOverload(state, "Path", "addRoundedRectangle", 10, addRoundedRectangleWithCorners);
}
} // namespace

void registerPaths(lua_State* state)
{
    using luabind::constructor;
    using luabind::value;
    using S = PathStrokeType;

    // The stroke methods registered below take and fill Path objects, so a script needs both
    // classes to use either one for stroking.
    registerPathClass(state);

    // The companion first, under the same name: the framework class registered after it keeps the global.
    luabind::class_<LPathStrokeType> companion("PathStrokeType");
    // It goes in with a module call of its own because the next class names it as a base, and a
    // base must be registered before the class that derives from it.
    luabind::module(state)[companion];

    // The relation is turned round for Lua: in C++ the companion derives from the framework class,
    // while here the framework class lists the companion as its base.
    luabind::class_<S, luabind::bases<LPathStrokeType>> stroke("PathStrokeType");
    // Joint styles and end caps share one table of names, so the numbers repeat: 1 is both curved
    // and square. The parameter decides the meaning: in PathStrokeType(3, curved, rounded) the 1
    // is read as a joint and the 2 as an end cap.
    stroke.def(constructor<float>())
        .def(constructor<float, S::JointStyle, S::EndCapStyle>())
        .def(constructor<const S&>())
        .enum_("styles")[value("mitered", 0), value("curved", 1), value("beveled", 2), value("butt", 0),
                         value("square", 1), value("rounded", 2)]
        .def("createStrokedPath", &S::createStrokedPath)
        .def("createDashedStroke", &LPathStrokeType::createDashedStroke)
        .def("createStrokeWithArrowheads", &S::createStrokeWithArrowheads)
        .def("getStrokeThickness", bindable(&S::getStrokeThickness))
        .def("setStrokeThickness", bindable(&S::setStrokeThickness))
        .def("getJointStyle", bindable(&S::getJointStyle))
        .def("setJointStyle", bindable(&S::setJointStyle))
        .def("getEndStyle", bindable(&S::getEndStyle))
        .def("setEndStyle", bindable(&S::setEndStyle));

    luabind::module(state)[stroke];
}
