#include "components/NuvraCustomComponent.h"
#include "ids/NuvraIdentifiers.h"
#include "lua/NuvraLuaMethodManager.h"
#include "lua_bindings/ScriptTable.h"
#include "midi/NuvraModulator.h"
#include "support/Pictures.h"

#include <functional>

namespace
{
const juce::Colour ink(0xff3070c0);

constexpr const char* props = R"(
ink = Colour(0xff3070c0)
centred = Justification(Justification.centred)
left = Justification(Justification.left)
triangle = Path()
triangle:addTriangle(2, 2, 40, 6, 12, 50)
swatch = Image(Image.ARGB, 10, 10, true)
Graphics(swatch):fillAll(Colour(0xffff00ff))
glyphs = GlyphArrangement()
glyphs:addLineOfText(Font(14, 0), 'Hi', 30, 60)
)";

/** A custom control painted by a script, beside the same drawing made from C++. */
struct GraphicsCalls : ScriptTest
{
    GraphicsCalls() { run(props); }

    NuvraCustomComponent& makePad(const juce::String& name = "pad")
    {
        auto& modulator = addModulator(name);
        modulator.createComponent(juce::ValueTree::fromXml("<component uiType='uiCustomComponent'/>"));
        return dynamic_cast<NuvraCustomComponent&>(*modulator.getComponent());
    }

    /** What the control paints on white when its paint method runs the body with `g`. */
    juce::Image paintedByScript(const juce::String& body)
    {
        const auto name = "paint" + juce::String(++numMethods);
        addLuaMethod(panel, name, "function " + name + "(pad, g)\n" + body + "\nend");
        pad.setProperty(Ids::uiCustomPaintCallback, name);
        return paintedByCode([this](juce::Graphics& g) { pad.paint(g); });
    }

    static juce::Image paintedByCode(const std::function<void(juce::Graphics&)>& draw)
    {
        juce::Image image(juce::Image::ARGB, 64, 64, true);
        juce::Graphics g(image);
        g.fillAll(juce::Colours::white);
        draw(g);
        return image;
    }

    NuvraCustomComponent& pad = makePad();
    int numMethods = 0;
};

using Draw = std::function<void(juce::Graphics&)>;
} // namespace

TEST_F(GraphicsCalls, ScriptsDrawWhatTheSameCallsFromCodeDraw)
{
    using juce::Graphics;
    const juce::Justification centred(juce::Justification::centred), left(juce::Justification::left);

    // Each call in the form that goes straight to the context, and in the forms that only the overloads take.
    const std::vector<std::pair<const char*, Draw>> cases = {
        {"g:setColour(ink) g:fillRect(2.7, 3.2, 30.9, 5.5) g:fillRect(Rectangle(4, 20, 9, 9))",
         [&](Graphics& g)
         {
             g.setColour(ink);
             g.fillRect(2, 3, 30, 5);
             g.fillRect(4, 20, 9, 9);
         }},
        {"g:setColour(ink) g:drawRect(1, 2, 40, 30, 3) g:drawRect(Rectangle(20, 40, 20, 20), 2)",
         [&](Graphics& g)
         {
             g.setColour(ink);
             g.drawRect(1, 2, 40, 30, 3);
             g.drawRect(20, 40, 20, 20, 2);
         }},
        {"g:setColour(ink) g:fillRoundedRectangle(2.5, 3, 40, 20, 6) g:drawRoundedRectangle(10.5, 30, 40, 20, 5, 2) "
         "g:fillRoundedRectangle(RectangleFloat(40, 2, 20, 20), 4)",
         [&](Graphics& g)
         {
             g.setColour(ink);
             g.fillRoundedRectangle(2.5f, 3, 40, 20, 6);
             g.drawRoundedRectangle(10.5f, 30, 40, 20, 5, 2);
             g.fillRoundedRectangle({40, 2, 20, 20}, 4);
         }},
        {"g:setColour(ink) g:fillEllipse(5.5, 5, 30, 20) g:drawEllipse(20, 30, 30, 20, 3) "
         "g:fillEllipse(RectangleFloat(40, 40, 20, 20))",
         [&](Graphics& g)
         {
             g.setColour(ink);
             g.fillEllipse(5.5f, 5, 30, 20);
             g.drawEllipse(20, 30, 30, 20, 3);
             g.fillEllipse({40, 40, 20, 20});
         }},
        {"g:setColour(ink) g:drawLine(0, 0, 60, 40) g:drawLine(0, 60, 60, 10, 4) g:drawHorizontalLine(50, 5.5, 50.5) "
         "g:drawVerticalLine(55, 2.25, 40.75)",
         [&](Graphics& g)
         {
             g.setColour(ink);
             g.drawLine(0, 0, 60, 40);
             g.drawLine(0, 60, 60, 10, 4);
             g.drawHorizontalLine(50, 5.5f, 50.5f);
             g.drawVerticalLine(55, 2.25f, 40.75f);
         }},
        {"g:setColour(ink) g:setOpacity(0.5) g:fillAll() g:fillAll(Colour(0x80ff0000))",
         [&](Graphics& g)
         {
             g.setColour(ink);
             g.setOpacity(0.5f);
             g.fillAll();
             g.fillAll(juce::Colour(0x80ff0000));
         }},
        {"g:setColour(ink) g:setFont(20) g:drawText('Nuvra', 0, 0, 64, 32, centred, false) "
         "g:setFont(Font(12, Font.bold)) g:drawFittedText('Cutoff frequency', 0, 32, 64, 32, left, 2, 0.7) "
         "g:drawText('x', Rectangle(0, 40, 10, 10), left, true)",
         [&](Graphics& g)
         {
             g.setColour(ink);
             g.setFont(20.0f);
             g.drawText("Nuvra", 0, 0, 64, 32, centred, false);
             g.setFont(juce::Font(12.0f, juce::Font::bold));
             g.drawFittedText("Cutoff frequency", 0, 32, 64, 32, left, 2, 0.7f);
             g.drawText("x", juce::Rectangle<int>(0, 40, 10, 10), left, true);
         }},
        {"g:setColour(ink) g:fillPath(triangle) g:fillPath(triangle, AffineTransform.translation(20, 10)) "
         "g:drawImageAt(swatch, 40, 40, false)",
         [&](Graphics& g)
         {
             juce::Path triangle;
             triangle.addTriangle(2, 2, 40, 6, 12, 50);
             juce::Image swatch(juce::Image::ARGB, 10, 10, true);
             Graphics(swatch).fillAll(juce::Colour(0xffff00ff));
             g.setColour(ink);
             g.fillPath(triangle);
             g.fillPath(triangle, juce::AffineTransform::translation(20, 10));
             g.drawImageAt(swatch, 40, 40, false);
         }},
        {"g:drawImage(swatch, 0, 0, 20, 20, 0, 0, 10, 10, false) "
         "g:drawImage(swatch, RectangleFloat(30, 30, 30, 10), RectanglePlacement(RectanglePlacement.centred), false)",
         [&](Graphics& g)
         {
             juce::Image swatch(juce::Image::ARGB, 10, 10, true);
             Graphics(swatch).fillAll(juce::Colour(0xffff00ff));
             g.drawImage(swatch, 0, 0, 20, 20, 0, 0, 10, 10, false);
             g.drawImage(swatch, {30, 30, 30, 10}, juce::RectanglePlacement::centred, false);
         }},
        // The context goes on to other classes' methods, and keeps the fields that a script stores in it.
        {"g:setColour(ink) g:fillRect(0, 0, 8, 8) glyphs:draw(g) g.note = 'kept' g:fillRect(50, 0, 8, 8) "
         "if g.note == 'kept' then g:fillRect(50, 50, 8, 8) end",
         [&](Graphics& g)
         {
             g.setColour(ink);
             g.fillRect(0, 0, 8, 8);
             juce::GlyphArrangement glyphs;
             glyphs.addLineOfText(juce::Font(14.0f, 0), "Hi", 30, 60);
             glyphs.draw(g);
             g.fillRect(50, 0, 8, 8);
             g.fillRect(50, 50, 8, 8);
         }},
    };

    for (const auto& [body, draw] : cases)
    {
        SCOPED_TRACE(body);
        const auto expected = paintedByCode(draw);
        const auto painted = Pictures::save(paintedByScript(body), "script-paint-" + juce::String(numMethods));

        EXPECT_EQ(Pictures::countChanged(expected, painted, expected.getBounds(), 0), 0);
        EXPECT_GT(Pictures::shareDiffering(expected, expected.getBounds(), juce::Colours::white), 0.0f);
    }

    EXPECT_EQ(panel.getMethodManager().getLastError().toStdString(), "") << "no paint method failed";
}

TEST_F(GraphicsCalls, ArgumentsOfNoFormAndAContextKeptAfterPaintGiveTheOverloadsErrors)
{
    paintedByScript("kept = g g:setColour(ink) g:fillRect(0, 0, 4, 4)");
    run("own = Graphics(Image(Image.ARGB, 8, 8, true))");

    // The library's own texts, whole.
    const auto fillRects = "No matching overload found, candidates:\nvoid fillRect(Graphics const&,Rectangle)\n"
                           "void fillRect(Graphics const&,int,int,int,int)";
    const auto setFonts = "No matching overload found, candidates:\nvoid setFont(Graphics&,custom [float])\n"
                          "void setFont(Graphics&,Font const&)";
    expectErrors({{"own:fillRect(1, 2, 3)", fillRects},
                  {"kept:fillRect(0, 0, 1, 1)", fillRects},
                  {"own:setFont('big')", setFonts},
                  {"kept:setFont(12)", setFonts}});

    expectErrors({
        {"own:fillRect('1', 2, 3, 4)", noMatch},
        {"own:fillRect(1, 2, 3, 4, 5)", noMatch},
        {"own:drawRect(1, 2, 3, 4)", noMatch},
        {"own:setColour(0xff000000)", noMatch},
        {"own:setColour(Font(12, 0))", noMatch},
        {"own:fillAll(1)", noMatch},
        {"own:drawLine(1, 2, 3)", noMatch},
        {"own:drawText(5, 0, 0, 10, 10, centred, false)", noMatch},
        {"own:drawText('a', 0, 0, 10, 10, centred, nil)", noMatch},
        {"own:drawText('a', 0, 0, 10, 10, 36, false)", noMatch},
        {"own:drawFittedText('a', 0, 0, 10, 10, centred, 1)", noMatch},
        {"own:drawImageAt(swatch, 1, 2)", noMatch},
        {"own:fillPath(ink)", noMatch},
        {"own:drawImage(swatch, 0, 0, 20, 20, 0, 0, 10, 10)", noMatch},
        {"own:drawImage(swatch, 0, 0, 20, 20, 0, 0, 10, '10', false)", "argument 10 is string, not a number"},
        {"own:drawImage(swatch, Rectangle(0, 0, 4, 4), RectanglePlacement(RectanglePlacement.centred), false)",
         noMatch},
        {"own.fillRect(1, 2, 3, 4, 5)", noMatch},
        {"own.fillRect(nil, 1, 2, 3, 4)", noMatch},
        {"own.fillRect(ink, 1, 2, 3, 4)", noMatch},
        {"own.setColour(swatch, ink)", noMatch},
        {"kept:setColour(ink)", noMatch},
        {"kept:drawText('a', 0, 0, 10, 10, centred, false)", noMatch},
        {"kept:fillPath(triangle)", noMatch},
    });
}

TEST_F(GraphicsCalls, EachPaintHasAContextOfItsOwnThroughNestedPaintsErrorsAndStoredFields)
{
    auto& inner = makePad("inner");
    addLuaMethod(panel, "paintInner", "function paintInner(pad, g) innerG = g g:fillAll(ink) end");
    inner.setProperty(Ids::uiCustomPaintCallback, "paintInner");

    // The inner control paints while the outer one's context is lent; the outer goes on with its own.
    const auto nested = paintedByScript(R"(outerG = g
        g:setColour(ink) g:fillRect(0, 0, 8, 8)
        snapshot = panel:getModulatorByName('inner'):getComponent():createComponentSnapshot(Rectangle(0, 0, 4, 4),
                                                                                            false, 1)
        g:fillRect(50, 50, 8, 8))");
    EXPECT_EQ(nested.getPixelAt(1, 1), ink);
    EXPECT_EQ(nested.getPixelAt(51, 51), ink);
    expectValues(
        {{"snapshot:getPixelAt(1, 1):getARGB() == ink:getARGB()", "true"}, {"rawequal(outerG, innerG)", "false"}});

    // A failed paint takes its context back too; the next one paints.
    paintedByScript("failedG = g error('stop')");
    EXPECT_EQ(paintedByScript("g:fillAll(ink)").getPixelAt(1, 1), ink);

    // A field stored in one paint's context is not in the next one's.
    paintedByScript("g.note = 'kept' notedG = g");
    EXPECT_EQ(paintedByScript("noteSeen = tostring(g.note) laterG = g g:fillAll(ink)").getPixelAt(1, 1), ink);
    expectValues({{"noteSeen", "nil"}, {"rawequal(notedG, laterG)", "false"}, {"notedG.note", "kept"}});

    expectErrors({{"outerG:fillRect(0, 0, 1, 1)", noMatch},
                  {"innerG:fillAll()", noMatch},
                  {"failedG:setColour(ink)", noMatch},
                  {"notedG:fillRect(0, 0, 1, 1)", noMatch}});
}
