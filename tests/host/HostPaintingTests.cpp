/*
 * Runs the built plugin in a test host on a real display and judges a script's painting by pixels
 * grabbed from the screen. The test assembles a saved panel from Lua methods and one toggle
 * button, loads it as host state and opens its window. It finds the canvas by its fill colour and
 * samples points relative to that origin. A click then changes a Lua global that the painter
 * reads, so the second grab shows whether the paint method ran again.
 */
#include "host/HostedPlugin.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

// The built module as a host loads it: a panel whose canvas a script paints, repainted when the user clicks a control.

namespace
{
// The same colour as the painter's first fill: findCanvas looks for it in the grab, so the two
// have to change together.
const juce::Colour paper(0xffe8e4d8);
const juce::Rectangle<int> toggleArea(24, 140, 96, 48);

// swatchColour is a Lua global that is nil until the button's method sets it, so the first
// painting falls back to magenta.
constexpr const char* painter = R"(
    g:fillAll(Colour(0xffe8e4d8))
    g:setGradientFill(ColourGradient(Colour(0xffff0000), 200, 0, Colour(0xff0000ff), 300, 0, false))
    g:fillRect(200, 10, 100, 20)
    local triangle = Path()
    triangle:addTriangle(320, 10, 400, 10, 360, 50)
    g:setColour(Colour(0xff00a000))
    g:fillPath(triangle)
    g:setColour(Colour(0xff000000))
    g:setFont(Font(22, Font.bold))
    g:drawText('Nuvra', Rectangle(200, 60, 120, 40), Justification(Justification.centred), false)
    local swatch = Image(Image.RGB, 20, 20, true)
    Graphics(swatch):fillAll(swatchColour or Colour(0xffff00ff))
    g:drawImageAt(swatch, 200, 120, false))";
} // namespace

TEST(HostPainting, AScriptPaintsTheCanvasAndPaintsItAgainWhenTheUserClicksAControl)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    auto saved = makeSavedPanel("painted");
    auto editor = saved.getChildWithName(Ids::uiPanelEditor);
    editor.setProperty(Ids::uiPanelLookAndFeel, "V4 Light", nullptr);
    addSavedMethod(saved, Ids::luaPanelPaintBackground, "canvas, g", painter);
    editor.setProperty(Ids::luaPanelPaintBackground, Ids::luaPanelPaintBackground.toString(), nullptr);
    // The value becomes the last digit of the background colour, so 1 gives ff102031. Setting
    // swatchColour alone touches no panel property; the test counts on this one to have the canvas
    // painted again.
    addSavedMethod(saved, Ids::luaModulatorValueChange, "mod, value", R"(
        swatchColour = Colour(0xff00c0c0)
        panel:getPanelEditor():setPropertyString('uiPanelBackgroundColour', 'ff10203' .. value))");
    saved.appendChild(
        {Ids::modulator,
         {{Ids::name, "swap"}, {Ids::modulatorValue, 0}, {Ids::luaModulatorValueChange, "luaModulatorValueChange"}},
         {{Ids::component,
           {{Ids::uiType, "uiToggleButton"},
            {Ids::componentRectangle, toggleArea.toString()},
            {Ids::uiToggleButtonText, "Swap"}}}}},
        nullptr);

    HostedPlugin plugin;
    plugin.setState(
        {Ids::manager, {{Ids::nuvraEditorBounds, "0 0 520 400"}, {Ids::nuvraColourScheme, "Light"}}, {saved}});

    OpenWindow opened(plugin);
    XInput input;
    const auto before = waitAndGrab(*opened.window, input, {520, 400}, "host-lua-painted");
    ASSERT_TRUE(before.isValid());
    const auto screenArea = opened.window->getScreenBounds();
    const auto canvas = findCanvas(before, paper);
    ASSERT_TRUE(canvas.has_value());
    const auto at = [&](const juce::Image& picture, int x, int y)
    { return picture.getPixelAt(canvas->x + x, canvas->y + y); };

    // The gradient runs from x 200 to 300, so 201 and 299 lie one pixel inside its ends, where the
    // colour is still almost pure.
    EXPECT_THAT(at(before, 201, 20), IsNearColour(juce::Colour(0xffff0000)));
    EXPECT_THAT(at(before, 299, 20), IsNearColour(juce::Colour(0xff0000ff)));
    EXPECT_THAT(at(before, 360, 15), IsNearColour(juce::Colour(0xff00a000)));
    EXPECT_THAT(at(before, 210, 130), IsNearColour(juce::Colour(0xffff00ff)));
    // Dark pixels are counted instead of compared, since the exact shape of the letters depends on
    // the font.
    EXPECT_GT(Pictures::countNear(before, juce::Rectangle<int>(200, 60, 120, 40) + *canvas, juce::Colours::black, 60),
              60);

    input.click(screenArea.getPosition() + *canvas + toggleArea.getCentre());
    EXPECT_TRUE(waitUntil([&] { return at(input.grabScreen(screenArea), 210, 130) != at(before, 210, 130); }));
    const auto after = Pictures::save(input.grabScreen(screenArea), "host-lua-painted-clicked");
    EXPECT_THAT(at(after, 210, 130), IsNearColour(juce::Colour(0xff00c0c0)));
    EXPECT_THAT(at(after, 360, 15), IsNearColour(juce::Colour(0xff00a000)));
}
