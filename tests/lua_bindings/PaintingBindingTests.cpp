/*
 * Checks that Lua scripts can draw, both when a panel canvas calls them to paint and on images
 * that they make themselves. For the canvas, a script method is added to the panel, named in a
 * canvas property and run by rendering the canvas; single pixels are then compared with the
 * colours the script used. For the images, the script reads its own pixels back. Both tests also
 * make calls that must end in a Lua error.
 */
#include "ids/NuvraIdentifiers.h"
#include "lua_bindings/ScriptTable.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/Pictures.h"

namespace
{
struct Painting : ScriptTest
{
};

// Drawn into a 200 by 100 canvas: a gradient band, a filled triangle, a stroked line, text and an image.
constexpr const char* painter = R"(
function painter(canvas, g)
    g:fillAll(Colour(0xffffffff))

    g:setGradientFill(ColourGradient(Colour(0xffff0000), 0, 0, Colour(0xff0000ff), 100, 0, false))
    g:fillRect(0, 0, 100, 20)

    local triangle = Path()
    triangle:addTriangle(110, 0, 190, 0, 150, 40)
    g:setColour(Colour(0xff00a000))
    g:fillPath(triangle)

    local line = Path()
    line:startNewSubPath(10, 50)
    line:lineTo(90, 50)
    g:setColour(Colour(0xffffc000))
    g:strokePath(line, PathStrokeType(6, PathStrokeType.mitered, PathStrokeType.butt), AffineTransform())

    g:setColour(Colour(0xff000000))
    g:setFont(Font(24, Font.bold))
    g:drawText('Nuvra', Rectangle(110, 50, 90, 40), Justification(Justification.centred), false)

    local swatch = Image(Image.ARGB, 10, 10, true)
    Graphics(swatch):fillAll(Colour(0xffff00ff))
    g:drawImageAt(swatch, 10, 70, false)

    kept = g
end)";
} // namespace

TEST_F(Painting, APaintCallbackDrawsPathsGradientsTextAndImages)
{
    addLuaMethod(panel, "painter", painter);
    auto& editor = *panel.getEditor();
    auto& canvas = *editor.getCanvas();
    // The property holds the name of the method added above, and the canvas size matches the
    // coordinates that the painter draws with.
    editor.setProperty(Ids::luaPanelPaintBackground, "painter");
    canvas.setSize(200, 100);

    for (const auto& [scheme, picture] : Pictures::renderInSchemes(canvas, "lua-painted-canvas"))
    {
        SCOPED_TRACE(scheme.toStdString());
        EXPECT_THAT(picture.getPixelAt(0, 10), IsNearColour(juce::Colour(0xffff0000)));
        // The gradient runs from x = 0 to x = 100, so x = 99 is almost pure blue, and the middle
        // must have left the red.
        EXPECT_THAT(picture.getPixelAt(99, 10), IsNearColour(juce::Colour(0xff0000ff)));
        EXPECT_THAT(picture.getPixelAt(50, 10), testing::Not(IsNearColour(juce::Colour(0xffff0000))));
        EXPECT_THAT(picture.getPixelAt(150, 5), IsNearColour(juce::Colour(0xff00a000)));
        // At y = 38 the triangle has narrowed to about x = 148 to 152, so x = 112 is outside it
        // but inside its bounding box: a filled box would fail here.
        EXPECT_THAT(picture.getPixelAt(112, 38), IsNearColour(juce::Colours::white));
        EXPECT_THAT(picture.getPixelAt(50, 50), IsNearColour(juce::Colour(0xffffc000)));
        // A stroke 6 wide around y = 50 covers 47 to 53, so y = 55 shows the white ground again.
        EXPECT_THAT(picture.getPixelAt(50, 55), IsNearColour(juce::Colours::white));
        EXPECT_THAT(picture.getPixelAt(15, 75), IsNearColour(juce::Colour(0xffff00ff)));
        EXPECT_THAT(picture.getPixelAt(25, 75), IsNearColour(juce::Colours::white));

        const int inked = Pictures::countNear(picture, {110, 50, 90, 40}, juce::Colours::black, 60);
        EXPECT_GT(inked, 60) << "the text is drawn";
        EXPECT_EQ(Pictures::countNear(picture, {0, 60, 9, 40}, juce::Colours::black, 60), 0);
    }

    // The context was the caller's, for the length of the call only.
    expectErrors({{"kept:fillAll()", noMatch}, {"kept:drawImage(Image(), 0, 0, 1, 1, 0, 0, 1, 1, false)", noMatch}});
}

TEST_F(Painting, ScriptsDrawIntoImagesOfTheirOwn)
{
    // allPixels gives 'all' or the position of the first pixel that differs, so a failed
    // expectation names the place.
    run(R"(function allPixels(image, argb)
               for y = 0, image:getHeight() - 1 do for x = 0, image:getWidth() - 1 do
                   if image:getPixelAt(x, y):getARGB() ~= argb then return x .. ',' .. y end
               end end
               return 'all'
           end
           image = Image(Image.RGB, 8, 6, true)
           Graphics(image):fillAll(Colour(0xffff0000)))");
    // An empty gradient must leave the red image as it was. The rows share that image, so one that
    // painted over it would also upset later rows that count on red.
    expectValues({{"allPixels(image, 0xffff0000)", "all"},
                  {"(function() local g = Graphics(image) g:setFillType(FillType(ColourGradient())) g:fillAll() "
                   "return allPixels(image, 0xffff0000) end)()",
                   "all"},
                  {"(function() local g = Graphics(image) g:setGradientFill(ColourGradient()) "
                   "g:fillRect(Rectangle(0, 0, 8, 6)) return allPixels(image, 0xffff0000) end)()",
                   "all"},
                  {"(function() local g = Graphics(image) g:reduceClipRegion(0, 0, 2, 2) "
                   "return g:getClipBounds():getWidth() end)()",
                   "2"},
                  {"Graphics(image):isVectorDevice()", "false"}});

    // The framework would draw through a null renderer, or read dash lengths from nowhere.
    expectErrors({{"Graphics(Image())", "the image is null"},
                  {"Graphics(image):drawDashedLine(Line(0, 0, 5, 0), nil, 2, 1, 0)", "nil holds none"},
                  {"Graphics(image):setOrigin(Point(1, 1))", noMatch},
                  {"Graphics(image):reduceClipRegion(Point(1, 1))", noMatch}});
    // With a count of 0 no dash length is needed, so nil is accepted here, while the count of 2
    // above is refused.
    expectValues({{"Graphics(image):drawDashedLine(Line(0, 0, 5, 0), nil, 0, 1, 0)", "nil"}});
}
