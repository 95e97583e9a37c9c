/*
 * Renders the canvas's own painting into images and compares them pixel by pixel, or samples one
 * pixel of the whole view. The grid tests use one image without a grid as the base and change only
 * the snap size between renders, so a difference can come only from the grid. The expected grid is
 * that same base with a tiled cell laid over it. The opacity test pairs what the canvas claims
 * through isOpaque() with what shows at its centre in front of a red view.
 */
#include "editor/EditorTest.h"

#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelViewport.h"
#include "support/Pictures.h"

namespace
{
using CanvasPaint = EditorTest;

/** The grid as a tiled fill of one cell: a faint line along its top and down its left side. */
void paintGridAsTiles(juce::Graphics& g, int size, juce::Colour colour)
{
    juce::Image tile(juce::Image::ARGB, size, size, true);
    {
        juce::Graphics t(tile);
        t.setColour(colour);
        // The rectangle is one pixel larger than the tile, so its right and bottom edges fall
        // outside and are cut off. With size 8 it spans 0 to 9, and the right edge would cover
        // column 8 while the tile ends at column 7. Drawn at the tile's own size, neighbouring
        // cells would show double lines.
        t.drawRect(juce::Rectangle<float>(0.0f, 0.0f, (float) size + 1.0f, (float) size + 1.0f), 1.0f);
    }
    // The tiles start at the canvas's origin, not at the clip's corner, so a partial clip must
    // show the same lines as the whole picture does there.
    g.setTiledImageFill(tile, 0, 0, 1.0f);
    g.fillAll();
}

struct Target
{
    const char* name;
    juce::Rectangle<int> clip; // in the canvas's coordinates
    float scale;
};

/** The canvas's own paint, without the layers and the frame over it. */
juce::Image render(juce::Component& canvas, const Target& target, bool withTiles, int size, juce::Colour colour)
{
    // Rounded outwards so that a fractional edge still has a pixel: 203 by 131 at scale 0.5 is
    // 101.5 by 65.5, which gives an image of 102 by 66.
    const auto bounds = (canvas.getLocalBounds().toFloat() * target.scale).getSmallestIntegerContainer();
    juce::Image image(juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
    juce::Graphics g(image);
    // The scale must be set before the clip, because the clip is given in the canvas's coordinates
    // and is transformed along with the drawing.
    g.addTransform(juce::AffineTransform::scale(target.scale));
    g.reduceClipRegion(target.clip);
    // Calling paint() directly leaves out the child components, which a normal repaint would draw
    // as well.
    canvas.paint(g);

    // The size and colour matter only here; a render without tiles ignores both.
    if (withTiles)
        paintGridAsTiles(g, size, colour);

    return image;
}

TEST_F(CanvasPaint, TheEditGridHasTheSamePixelsAsItsTileRepeatedForEverySizeBackgroundClipAndScale)
{
    // The odd dimensions leave cut cells at the edges: with size 8, a width of 203 holds 25 cells
    // and 3 pixels of another.
    auto& panel = addPanel("Synth", {{Ids::uiPanelCanvasRectangle, "0 0 203 131"}});
    auto& editor = *panel.getEditor();
    auto& canvas = *editor.getCanvas();
    editor.setProperty(Ids::uiPanelEditMode, true);

    struct Background
    {
        const char* colour1;
        int gradient;
        juce::Colour grid; // dark over a light colour, light over a dark one
    };
    const auto faint = [](juce::Colour colour) { return colour.withAlpha(0.1f); };
    const Background backgrounds[] = {{"ffeeeeee", 0, faint(juce::Colours::black)},
                                      {"ff202030", 0, faint(juce::Colours::white)},
                                      {"ff3070c0", 1, faint(juce::Colours::white)}};
    // The one-pixel-high clip at row 24 lies on a horizontal line for sizes 3 and 8, but between
    // lines for 7, 16 and 250, where only vertical lines could cross it.
    const Target targets[] = {{"whole", canvas.getLocalBounds(), 1.0f},
                              {"a part off the lines", {13, 7, 61, 45}, 1.0f},
                              {"a part on a line", {16, 24, 40, 1}, 1.0f},
                              {"zoomed out", canvas.getLocalBounds(), 0.5f},
                              {"zoomed in", {10, 10, 50, 50}, 2.0f}};

    // These run from the smallest size expected to draw, 3, to 250, which is larger than the
    // canvas, so only the lines at its top and left edges are left.
    for (const int size : {3, 7, 8, 16, 250})
        for (const auto& background : backgrounds)
        {
            // Both the flat colour and the gradient's first colour are set, so one row serves
            // either type; the gradient runs on to black.
            editor.setProperty(Ids::uiPanelBackgroundColour, background.colour1);
            editor.setProperty(Ids::uiPanelBackgroundColour1, background.colour1);
            editor.setProperty(Ids::uiPanelBackgroundColour2, "ff000000");
            editor.setProperty(Ids::uiPanelBackgroundGradientType, background.gradient);

            for (const auto& target : targets)
            {
                SCOPED_TRACE(testing::Message()
                             << "grid " << size << ", " << background.colour1 << ", " << target.name);
                // Without a grid size, edit mode draws all but the grid.
                editor.setProperty(Ids::uiPanelSnapSize, 0);
                const auto plain = render(canvas, target, false, size, background.grid);
                const auto expected = render(canvas, target, true, size, background.grid);
                // Both reference pictures must be taken before this line, while the size is still
                // 0, or they would already hold the grid under test.
                editor.setProperty(Ids::uiPanelSnapSize, size);
                const auto painted = render(canvas, target, false, size, background.grid);

                EXPECT_EQ(Pictures::countDiffering(painted, expected), 0);
                // A partial clip may rightly hold no line at all: with size 250, the clip from
                // column 13 to 73 and row 7 to 51 misses the lines at 0. Only the whole canvas
                // must differ from the plain picture.
                if (target.clip == canvas.getLocalBounds())
                {
                    EXPECT_GT(Pictures::countDiffering(painted, plain), 0) << "a grid is drawn";
                }
            }
        }
}

TEST_F(CanvasPaint, AGridOfTwoPixelsOrLessDrawsNothing)
{
    auto& panel = addPanel("Synth", {{Ids::uiPanelCanvasRectangle, "0 0 64 48"}});
    auto& editor = *panel.getEditor();
    auto& canvas = *editor.getCanvas();
    const Target whole{"whole", canvas.getLocalBounds(), 1.0f};

    editor.setProperty(Ids::uiPanelEditMode, true);
    editor.setProperty(Ids::uiPanelSnapSize, 0);
    const auto plain = render(canvas, whole, false, 0, {});

    // The largest size that draws nothing is 2, next to the 3 used above; a negative size must be
    // harmless too.
    for (const int size : {-4, 1, 2})
    {
        editor.setProperty(Ids::uiPanelSnapSize, size);
        EXPECT_EQ(Pictures::countDiffering(render(canvas, whole, false, 0, {}), plain), 0) << size;
    }
}

TEST_F(CanvasPaint, SaysItIsOpaqueOnlyWhileItsOwnPaintCoversItWholeAndTheViewShowsThroughOtherwise)
{
    auto& panel = addPanel("Synth", {{Ids::uiPanelCanvasRectangle, "0 0 120 80"}});
    auto& editor = *panel.getEditor();
    auto& canvas = *editor.getCanvas();
    auto& view = *editor.getViewport();
    editor.setProperty(Ids::uiPanelEditMode, false);
    editor.setProperty(Ids::uiPanelViewPortBackgroundColour, "ffff0000");
    // Larger than the 120 by 80 canvas, so that the canvas's centre can be seen in the picture.
    view.setSize(300, 200);

    struct Case
    {
        const char* name;
        int gradient;
        const char *colour, *colour1, *colour2, *paintMethod;
        bool opaque;
    };
    // The gradient rows give the unused flat colour the opposite opacity, so a check of the wrong
    // property would fail. An empty method name counts as no script, just like "-- None". A script
    // makes the canvas non-opaque even over an opaque colour.
    const Case cases[] = {
        {"opaque colour", 0, "ff2040c0", "ff2040c0", "ff2040c0", "-- None", true},
        {"translucent colour", 0, "802040c0", "ff2040c0", "ff2040c0", "-- None", false},
        {"opaque gradient", 1, "00000000", "ff2040c0", "ff2040c0", "", true},
        {"gradient into translucent", 1, "ff2040c0", "ff2040c0", "402040c0", "-- None", false},
        {"painted by a script", 0, "ff2040c0", "ff2040c0", "ff2040c0", "paintBackground", false},
    };
    for (const auto& c : cases)
    {
        editor.setProperty(Ids::uiPanelBackgroundGradientType, c.gradient);
        editor.setProperty(Ids::uiPanelBackgroundColour, c.colour);
        editor.setProperty(Ids::uiPanelBackgroundColour1, c.colour1);
        editor.setProperty(Ids::uiPanelBackgroundColour2, c.colour2);
        editor.setProperty(Ids::luaPanelPaintBackground, c.paintMethod);
        EXPECT_EQ(canvas.isOpaque(), c.opaque) << c.name;

        // In the middle of the canvas: its colour, and through a translucent one the view's red.
        const auto picture = Pictures::render(view, juce::String("canvas-opacity-") + c.name);
        // The picture is of the view, so the canvas's centre has to be converted into the view's
        // coordinates.
        const auto centre = view.getLocalPoint(&canvas, canvas.getLocalBounds().getCentre());
        const auto shown = picture.getPixelAt(centre.x, centre.y);
        // The scripted case still has to show the canvas's blue although it is not opaque. For the
        // others the red must come through: blue with red 0x20 at alpha 0x80 over full red gives
        // about 0x8f, well above 0x60, while the blue alone would stay at 0x20.
        if (c.opaque || juce::String(c.paintMethod) == "paintBackground")
            EXPECT_TRUE(Pictures::isNear(shown, juce::Colour(0xff2040c0))) << c.name << " " << shown.toString();
        else
            EXPECT_GT(shown.getRed(), 0x60) << c.name << " " << shown.toString();
    }
}
} // namespace
