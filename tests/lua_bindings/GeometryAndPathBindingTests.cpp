#include "lua_bindings/ScriptTable.h"

namespace
{
struct Geometry : ScriptTest
{
};

juce::Path dashedByTheFramework(std::initializer_list<float> dashes)
{
    juce::Path source, dashed;
    source.startNewSubPath(0, 0);
    source.lineTo(30, 0);
    juce::PathStrokeType(2.0f).createDashedStroke(dashed, source, dashes.begin(), (int) dashes.size(), {}, 1.0f);
    return dashed;
}
} // namespace

TEST_F(Geometry, ConstantsAreTheFrameworksFlagValues)
{
    expectValues({{"Justification.centred", "36"},
                  {"Justification.bottomRight", "18"},
                  {"Justification.centredLeft", "33"},
                  {"RectanglePlacement.doNotResize", "768"},
                  {"RectanglePlacement.centred", "36"},
                  {"PathStrokeType.mitered + PathStrokeType.butt + Graphics.lowResamplingQuality", "0"},
                  {"PathStrokeType.rounded .. PathStrokeType.beveled", "22"},
                  {"Graphics.highResamplingQuality", "2"},
                  {"Justification(Justification.centred):getOnlyHorizontalFlags()", "4"},
                  {"Justification(36):testFlags(Justification.verticallyCentred)", "true"}});
}

TEST_F(Geometry, RectanglesPointsLinesAndTransformsComputeAsTheFrameworkDoes)
{
    run(R"(function rect(r) return r:getX() .. ',' .. r:getY() .. ',' .. r:getWidth() .. ',' .. r:getHeight() end
           function pt(p) return p:getX() .. ',' .. p:getY() end)");

    expectValues({{"rect(RectangleFloat(0.5, 0.5, 1, 1):toInt())", "0,0,2,2"},
                  {"rect(RectangleFloat(1, 2, 3, 4):toInt())", "1,2,3,4"},
                  {"rect(RectangleFloat(-3e9, 0, 1, 1):toInt())", "-2147483648,0,0,1"},
                  {"rect(Rectangle(1, 2, 3, 4):toFloat():toInt())", "1,2,3,4"},
                  {"class_info(Rectangle(1, 2, 3, 4):toFloat()).name", "RectangleFloat"},
                  {"rect(Rectangle(0, 0, 10, 10):reduced(2))", "2,2,6,6"},
                  {"(function() local r = Rectangle(0, 0, 10, 20) local top = r:removeFromTop(5) "
                   "return rect(top) .. ' ' .. rect(r) end)()",
                   "0,0,10,5 0,5,10,15"},
                  {"Rectangle(0, 0, 10, 5):getAspectRatio(true)", "2"},
                  {"Rectangle(0, 0, 10, 0):getAspectRatio(true)", "0"},
                  {"Rectangle(0, 0, 0, 10):getAspectRatio(false)", "0"},
                  {"RectangleFloat(0, 0, 10, 4):getAspectRatio(true)", "2.5"},
                  {"rect(RectangleFloat.fromString('1 2 3 4'))", "1,2,3,4"},
                  {"RectangleFloat(0, 0, 4, 4):contains(Point(1, 1))", "true"},
                  {"rect(RectangleFloat.findAreaContainingPoints(Point(3, 4), 1))", "3,4,0,0"},
                  {"rect(Rectangle.findAreaContainingPoints(nil, 0))", "0,0,0,0"},
                  {"(function() local p = Point(1, 2) p.x = 3 return p:getX() end)()", "3"},
                  {"pt(Point(1, 1):transformedBy(AffineTransform.translation(2, 3)))", "3,4"},
                  {"pt(Point(2, 0):transformedBy(AffineTransform.scale(2)))", "4,0"},
                  {"AffineTransform.rotation(1):followedBy(AffineTransform.rotation(-1)):isIdentity()", "false"},
                  {"AffineTransform.translation(5, 0):isOnlyTranslation()", "true"},
                  {"AffineTransform.translation(5, 7):inverted():getTranslationY()", "-7"},
                  {"Line(0, 0, 3, 4):getLength()", "5"},
                  {"pt(Line(0, 0, 10, 0):getIntersection(Line(5, -5, 5, 5)))", "5,0"},
                  {"(function() local on = Point() local d = Line(0, 0, 10, 0):getDistanceFromPoint(Point(4, 3), on) "
                   "return d .. ' ' .. pt(on) end)()",
                   "3 4,0"}});

    expectErrors({{"RectangleFloat(Rectangle(1, 2, 3, 4))", noMatch},
                  {"Rectangle(RectangleFloat(1, 2, 3, 4))", noMatch},
                  {"Rectangle(1, 2, 3, 4):getCentre()", "unregistered class"},
                  {"Rectangle(1, 2, 3, 4):contains(Point(1, 1))", noMatch},
                  {"RectangleFloat.intersectRectangles(0, 0, 1, 1, 0, 0, 1, 1)", noMatch},
                  {"RectanglePlacement(36):applyTo(0, 0, 1, 1, 0, 0, 2, 2)", noMatch},
                  // The framework would read three points where a script gives one.
                  {"RectangleFloat.findAreaContainingPoints(Point(3, 4), 3)", "gives one point"},
                  {"Rectangle.findAreaContainingPoints(nil, 2)", "nil holds no points"}});
}

TEST_F(Geometry, ColoursAndGradients)
{
    expectValues({{"Colour(0, 255, 0, 255):getGreen() .. Colour(0, 255, 0, 255):getRed()", "2550"},
                  {"Colour(255, 0, 0, 128):getAlpha()", "128"},
                  {"Colour(0xff102030):toString()", "ff102030"},
                  {"Colour.fromRGB(1, 2, 3):getARGB() == 0xff010203", "true"},
                  {"Colour.fromString('80ff0000'):getFloatAlpha() > 0.5", "true"},
                  {"Colour.greyLevel(1):toString()", "ffffffff"},
                  {"Colour(0xff000000):interpolatedWith(Colour(0xffffffff), 0.5):getRed()", "127"},
                  {"Colour(0x00ffffff):isTransparent()", "true"},
                  {"ColourGradient(Colour(0xff000000), 0, 0, Colour(0xffffffff), 10, 0, false):getNumColours()", "2"},
                  {"ColourGradient():getColourAtPosition(0.5):getARGB()", "0"},
                  {"FillType(ColourGradient()):isGradient()", "true"},
                  {"FillType(Colour(0xff00ff00)):isColour()", "true"}});
}

TEST_F(Geometry, PathsBuildStrokeAndDash)
{
    run(R"(function bounds(p) local r = p:getBounds()
               return r:getX() .. ',' .. r:getY() .. ',' .. r:getWidth() .. ',' .. r:getHeight() end
           function line() local p = Path() p:startNewSubPath(0, 0) p:lineTo(30, 0) return p end
           function dashed(dashes) local d = Path() d:addRectangle(1, 1, 1, 1)
               PathStrokeType(2):createDashedStroke(d, line(), dashes, AffineTransform(), 1) return d end)");

    juce::Path twice;
    twice.addRectangle(0, 0, 2, 2);
    twice.addRectangle(0, 0, 2, 2);
    const auto twiceText = twice.toString().toStdString();
    const auto dashedText = dashedByTheFramework({4, 2}).toString().toStdString();

    expectValues(
        {{"Path():isEmpty()", "true"},
         {"(function() local p = Path() p:addRectangle(0, 0, 10, 10) return bounds(p) end)()", "0,0,10,10"},
         {"(function() local p = Path() p:addQuadrilateral(0, 0, 4, 0, 4, 4, 0, 4) return bounds(p) end)()", "0,0,4,4"},
         {"(function() local p, q = Path(), Path() p:addRectangle(0, 0, 1, 1) q:addRectangle(5, 5, 1, 1) "
          "p:addPath(q) return bounds(p) end)()",
          "0,0,6,6"},
         {"(function() local p, q = Path(), Path() q:addRectangle(0, 0, 1, 1) "
          "p:addPath(q, AffineTransform.translation(3, 0)) return bounds(p) end)()",
          "3,0,1,1"},
         // The framework would read the path it appends to.
         {"(function() local p = Path() p:addRectangle(0, 0, 2, 2) p:addPath(p) return p:toString() end)()",
          twiceText.c_str()},
         {"(function() local p = Path() p:addRoundedRectangle(0, 0, 8, 8, 2, 2, true, false, false, true) "
          "return bounds(p) end)()",
          "0,0,8,8"},
         {"(function() local p = Path() p:addStar(Point(5, 5), 5, 2, 4, 0) return p:contains(5, 5, 1) end)()", "true"},
         {"(function() local p = Path() p:restoreFromString('m 0 0 l 4 0 l 4 3 z') return bounds(p) end)()", "0,0,4,3"},
         {"PathStrokeType(3, PathStrokeType.curved, PathStrokeType.rounded):getEndStyle()", "2"},
         {"PathStrokeType(PathStrokeType(3)):getStrokeThickness()", "3"},
         {"dashed({4, 2}):toString()", dashedText.c_str()},
         {"dashed({5}):isEmpty()", "false"},
         // The stroker would loop for ever: nothing is stroked.
         {"dashed({}):isEmpty()", "true"},
         {"dashed({0, 0}):isEmpty()", "true"},
         {"dashed({2, -2}):isEmpty()", "true"},
         {"dashed(7):isEmpty()", "true"},
         {"(function() local p = Path() p:loadPathFromData(nil, 0) return p:isEmpty() end)()", "true"}});

    expectErrors({{"dashed({4, 'x'})", "unable to make cast"},
                  {"Path():loadPathFromData(nil, 16)", "nil holds no bytes"},
                  {"Path():addQuadrilateral(0, 0, 4, 0, 4, 4, 0)", noMatch},
                  {"Path():addRoundedRectangle(0, 0, 8, 8, 2, 2, true, false, false, 1)", noMatch},
                  {"Path():writePathToStream(nil)", noMatch}});

    // A table element that is no number leaves the destination as it was.
    run("d = Path() d:addRectangle(0, 0, 1, 1) pcall(function() PathStrokeType(2):createDashedStroke(d, line(), "
        "{1, {}}, AffineTransform(), 1) end)");
    expectValues({{"bounds(d)", "0,0,1,1"}});
}

TEST_F(Geometry, RelativeCoordinatesResolveWithoutAScope)
{
    run(R"(function pt(p) return p:getX() .. ',' .. p:getY() end)");

    expectValues(
        {{"RelativeCoordinate(10):resolve(nil)", "10"},
         {"RelativeCoordinate('3 + 4'):resolve(nil)", "7"},
         {"RelativeCoordinate(RelativeCoordinate(2)):toString()", "2"},
         {"RelativeCoordinate(10):isDynamic()", "false"},
         {"(function() local c = RelativeCoordinate(1) c:moveToAbsolute(5, nil) return c:resolve(nil) end)()", "5"},
         {"pt(RelativePoint(RelativeCoordinate(10), RelativeCoordinate(4)):resolve(nil))", "10,4"},
         {"pt(RelativePoint('1, 2'):resolve(nil))", "1,2"},
         {"RelativeParallelogram(RectangleFloat(0, 0, 4, 2)):getBounds(nil):getWidth()", "4"},
         {"(function() local p = Path() RelativeParallelogram(RectangleFloat(0, 0, 4, 2)):getPath(p, nil) "
          "return p:getBounds():toInt():getHeight() end)()",
          "2"},
         {"class_info(RelativeCoordinate(1)).name", "RelativeCoordinate"}});

    // The framework would read or write three or four points where a script gives one.
    expectErrors({{"RelativeParallelogram.getBoundingBox(Point(1, 1))", "a script can give one point"},
                  {"RelativeParallelogram.getPointForInternalCoord(Point(), Point(1, 1))", "a script can give one"},
                  {"RelativeParallelogram():resolveFourCorners(Point(), nil)", "a script can give one point"},
                  {"RelativeParallelogram():resolveThreePoints(Point(), nil)", "a script can give one point"},
                  {"RelativeCoordinate(1):getExpression()", "unregistered class"},
                  {"JRelativeCoordinate(1)", "attempt to call"}});
}
