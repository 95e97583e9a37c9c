/*
 * Tests looks that are written in Lua. Scripts store functions in a LookAndFeel object by method
 * name; the framework, or the test itself, then calls the C++ side of that object, and the outcome
 * is read from pixels, return values, Lua globals or warnings in the log. The fixture makes a
 * knob, a button and the global "look", and its look() helper puts that look on the knob. Globals
 * live on from one run() to the next within a test, and many tests use them to see what was
 * called.
 */
#include "components/NuvraComponent.h"
#include "lookandfeel/NuvraLuaLookAndFeel.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"

namespace
{
// The same values as the colours that the scripts paint with.
const juce::Colour red(0xffff0000), blue(0xff0000ff);

// The log member is constructed before the constructor's body runs, so it is already there when
// the controls are made.
struct LuaLooks : testing::Test, ModulatorRig
{
    LuaLooks()
    {
        add("knob", "uiSlider");
        add("press", "uiButton");
        run("look = LookAndFeel()");
    }

    // Makes a modulator with a component of the given uiType. The size is fixed at 80 by 60
    // because the pixel counts in the tests depend on it.
    NuvraComponent& add(const juce::String& name, const juce::String& type)
    {
        auto& modulator = addModulator(name, CC, 7);
        modulator.createComponent(juce::ValueTree::fromXml("<component uiType='" + type + "'/>"));
        auto& component = *modulator.getComponent();
        component.setSize(80, 60);
        return component;
    }

    // Only for names that were added before: nothing here checks for null.
    NuvraComponent& control(const juce::String& name) { return *panel.getModulatorByName(name)->getComponent(); }

    // Wraps the statements in a function that is called at once, so that several of them count as
    // one expression. Without a return the result is "nil", which also tells that no error was
    // raised, since an error comes back as text. Locals end with the call; globals stay.
    juce::String run(const juce::String& statements) { return evalLua(panel, "(function() " + statements + " end)()"); }

    /** The script's look, as the framework sees it. */
    LookAndFeelBase& look()
    {
        run("panel:getModulatorByName('knob'):getComponent():setCustomLookAndFeel(look)");
        // Casting to a reference throws if the script's look did not reach the knob, so a test
        // cannot go on with some other look.
        return dynamic_cast<LookAndFeelBase&>(control("knob").getLookAndFeel());
    }

    // Counts from the start of the test; an empty part matches every warning.
    int countWarnings(const juce::String& part)
    {
        int count = 0;
        for (const auto& text : log.texts(NuvraLog::Warning))
            count += text.contains(part) ? 1 : 0;
        return count;
    }

    LogCapture log;
};
} // namespace

TEST_F(LuaLooks, ScriptDrawnKnobAndButtonChangeTheirPixelsAndComeBackWithoutTheFunctions)
{
    // Taken before the script's look is set, to compare with the pictures at the end.
    const auto knobBefore = Pictures::render(control("knob"), "lua-look-knob-default", juce::Colours::white);
    const auto buttonBefore = Pictures::render(control("press"), "lua-look-button-default", juce::Colours::white);

    EXPECT_EQ(run("look:setMethod('drawRotarySlider', function(g, x, y, w, h, pos, a0, a1, slider)"
                  "  g:setColour(Colour(0xffff0000)) g:fillRect(x, y, w, h) end)"
                  " look:setMethod('drawButtonBackground', function(g, button, colour, over, down)"
                  "  g:fillAll(Colour(0xff0000ff)) end)"
                  " panel:getModulatorByName('knob'):getComponent():setCustomLookAndFeel(look)"
                  " panel:getModulatorByName('press'):getComponent():setCustomLookAndFeel(look)"),
              "nil");

    // The script's look stays on the controls; only the background follows the scheme.
    const auto keepLook = [](const juce::String&) {};
    // A full fill covers up to 80 x 60 = 4800 pixels; asking for 1000 leaves room for parts of the
    // control that the function does not paint.
    for (const auto& picture : Pictures::renderInSchemes(control("knob"), "lua-look-knob", keepLook))
        EXPECT_GT(Pictures::countNear(picture.image, picture.image.getBounds(), red), 1000) << picture.scheme;
    for (const auto& picture : Pictures::renderInSchemes(control("press"), "lua-look-button", keepLook))
        EXPECT_GT(Pictures::countNear(picture.image, picture.image.getBounds(), blue), 1000) << picture.scheme;

    // Storing nil takes a function out again. Doing so for a name that was never stored must be
    // silent, which the warning count at the end confirms.
    run("look:setMethod('drawRotarySlider', nil) look:setMethod('drawButtonBackground', nil)"
        " look:setMethod('neverStored', nil) panel:getModulatorByName('press'):getComponent():repaint()");
    const auto knobAfter = Pictures::render(control("knob"), "lua-look-knob-removed", juce::Colours::white);
    const auto buttonAfter = Pictures::render(control("press"), "lua-look-button-removed", juce::Colours::white);

    EXPECT_EQ(Pictures::countNear(knobAfter, knobAfter.getBounds(), red), 0);
    EXPECT_EQ(Pictures::countNear(buttonAfter, buttonAfter.getBounds(), blue), 0);
    // The script's look is still on the knob, only without its function, so its base draws now.
    EXPECT_GT(Pictures::countChanged(knobBefore, knobAfter, knobAfter.getBounds()), 0)
        << "the V2 knob is drawn, not the panel's own look";
    EXPECT_EQ(countWarnings(""), 0);
}

TEST_F(LuaLooks, NumbersAndFailuresOfTheStoredFunctions)
{
    auto& lookAndFeel = look();

    // Without a function: the V2 measures.
    EXPECT_EQ(lookAndFeel.getDefaultScrollbarWidth(), 18);
    EXPECT_TRUE(lookAndFeel.areScrollbarButtonsVisible());
    EXPECT_EQ(lookAndFeel.getTabButtonOverlap(30), 11);

    // Numbers are cut towards zero, so -3.9 gives -3 and not -4, and one too big for an int stops
    // at the largest int. No result, a wrong type or an error gives 0 and one warning.
    const std::tuple<const char*, int, int> cases[] = {
        // body of the function, result, WARN lines
        {"return 12.7", 12, 0}, {"return -3.9", -3, 0},  {"return 1e300", std::numeric_limits<int>::max(), 0},
        {"return", 0, 1},       {"return 'wide'", 0, 1}, {"error('no width here')", 0, 1},
    };

    for (const auto& [body, expected, warnings] : cases)
    {
        // Warnings pile up over the cases, so each case is judged by what it adds.
        const int before = countWarnings("");
        run(juce::String("look:setMethod('getDefaultScrollbarWidth', function() ") + body + " end)");
        EXPECT_EQ(lookAndFeel.getDefaultScrollbarWidth(), expected) << body;
        EXPECT_EQ(countWarnings("") - before, warnings) << body;
    }

    // One call, one line: the error text reaches the log a single time.
    EXPECT_EQ(countWarnings("no width here"), 1) << log.texts().joinIntoString("\n");

    // A stored value that is no function fails at every call, with a line each time.
    run("look:setMethod('getDefaultScrollbarWidth', 5)");
    // Storing the 5 is accepted; it is the call that fails.
    EXPECT_EQ(lookAndFeel.getDefaultScrollbarWidth(), 0);
    EXPECT_EQ(lookAndFeel.getDefaultScrollbarWidth(), 0);
    EXPECT_EQ(countWarnings("attempt to call"), 2);
    for (const auto& text : log.texts(NuvraLog::Warning))
    {
        if (text.contains("attempt to call"))
        {
            EXPECT_EQ(text, "attempt to call a number value") << "Lua's words alone, naming no method";
        }
    }

    // Booleans must be booleans; a failure gives true.
    run("look:setMethod('areScrollbarButtonsVisible', function() return false end)");
    // The false shows that a real result gets through, since true is also what a failure gives.
    EXPECT_FALSE(lookAndFeel.areScrollbarButtonsVisible());
    run("look:setMethod('areScrollbarButtonsVisible', function() return 0 end)");
    EXPECT_TRUE(lookAndFeel.areScrollbarButtonsVisible());

    // The two sizes come back as two results; none leaves them.
    run("look:setMethod('getIdealPopupMenuItemSize', function(text, sep, h, w, ih) return #text * 10, h + 1 end)");
    // Start values that neither the function nor a zero result would produce, so it is clear who
    // wrote the sizes.
    int width = 3, height = 4;
    lookAndFeel.getIdealPopupMenuItemSize("abc", false, 20, width, height);
    // "abc" has three letters, so the width is 3 * 10 = 30, and the height is 20 + 1 = 21.
    EXPECT_EQ(juce::Point<int>(width, height), juce::Point<int>(30, 21));
    run("look:setMethod('getIdealPopupMenuItemSize', function() end)");
    lookAndFeel.getIdealPopupMenuItemSize("abc", false, 20, width, height);
    // The function without results leaves both variables as they were, still 30 and 21 from the
    // call before.
    EXPECT_EQ(juce::Point<int>(width, height), juce::Point<int>(30, 21));
}

TEST_F(LuaLooks, NamesAreExactAndOnlyTheOverridesCallTheirFunctions)
{
    auto& lookAndFeel = look();
    // "drawlabel" differs from the real method in case, and findColour is not virtual in the
    // framework, so C++ calls never arrive at a stored function. Storing such names raises no
    // error; they are just not called. The counter is a global so that later scripts can read it.
    run("called = 0 local f = function() called = called + 1 end"
        " look:setMethod('drawlabel', f) look:setMethod('findColour', f) look:setMethod('drawPopupMenuItem', f)"
        " look:setMethod('getSliderEffect', function() called = called + 1 return nil end)");

    juce::Label label("l", "text");
    label.setLookAndFeel(&lookAndFeel);
    label.setSize(60, 20);
    // Painting a label uses both drawLabel and findColour, which gives each of the two stored
    // names its chance to be called wrongly.
    Pictures::render(label, "lua-look-label-untouched");
    juce::ScrollBar bar(true);
    bar.setLookAndFeel(&lookAndFeel);
    EXPECT_EQ(lookAndFeel.getScrollbarEffect(), nullptr);
    label.setLookAndFeel(nullptr);
    bar.setLookAndFeel(nullptr);

    EXPECT_EQ(run("return called"), "0");
    // The knob component's first child is the framework's slider. The function runs, as the count
    // of 1 shows, and its nil leaves the base's effect, which is null.
    EXPECT_EQ(lookAndFeel.getSliderEffect(dynamic_cast<juce::Slider&>(*control("knob").getChildComponent(0))), nullptr);
    EXPECT_EQ(run("return called"), "1");
    // Changes whenever an overridable method is added or taken away.
    EXPECT_EQ(LookAndFeelBase::getOverridableMethodNames().size(), 94);
}

TEST_F(LuaLooks, ObjectResultsNilMeansTheBaseObjectAndAnUnknownClassFails)
{
    auto& lookAndFeel = look();
    auto& slider = dynamic_cast<juce::Slider&>(*control("knob").getChildComponent(0));

    run("look:setMethod('createSliderButton', function(slider, inc) return nil end)");
    // The caller owns the button that a look creates, so the test has to delete it.
    std::unique_ptr<juce::Button> button(lookAndFeel.createSliderButton(slider, true));
    ASSERT_NE(button, nullptr);
    // The base labels the increasing button "+", so the nil brought the base's button and not a
    // null pointer.
    EXPECT_EQ(button->getButtonText(), "+");

    // Lua knows no class for scroll bars: the bar comes as a Component.
    run("look:setMethod('getMinimumScrollbarThumbSize', function(bar) return bar:getWidth() + 40 end)");
    juce::ScrollBar bar(true);
    bar.setSize(7, 100);
    // The bar is 7 wide: 7 + 40 = 47, which shows that the function got this very bar.
    EXPECT_EQ(lookAndFeel.getMinimumScrollbarThumbSize(bar), 47);

    // An argument that Lua cannot take at all: the function is not called and the default stands.
    if (run("return type(rawget(_G, 'TextLayout'))") == "nil")
    {
        run("look:setMethod('drawAlertBox', function() drawn = true end)");
        juce::AlertWindow window("t", "m", juce::MessageBoxIconType::NoIcon);
        juce::TextLayout layout;
        auto image = juce::Image(juce::Image::ARGB, 10, 10, true);
        juce::Graphics g(image);
        lookAndFeel.drawAlertBox(g, window, {0, 0, 10, 10}, layout);
        // The global is still unset, so the function's body did not run.
        EXPECT_EQ(run("return drawn"), "nil");
        EXPECT_EQ(countWarnings("drawAlertBox: Trying to use unregistered class"), 1)
            << log.texts().joinIntoString("\n");
    }

    // A string is not a path: the caller gets an empty path and the log names the method.
    run("look:setMethod('getTickShape', function(h) return 'tick' end)");
    EXPECT_TRUE(lookAndFeel.getTickShape(10.0f).isEmpty());
    EXPECT_EQ(countWarnings("getTickShape returned a result that does not convert"), 1);
}

TEST_F(LuaLooks, TheBaseTabButtonGoesThroughTheEntriesOfItsSteps)
{
    juce::TabbedButtonBar tabs(juce::TabbedButtonBar::TabsAtTop);
    tabs.addTab("one", juce::Colours::grey, -1);
    tabs.setBounds(0, 0, 200, 30);
    tabs.setLookAndFeel(&look());

    // Only the text step is replaced. The base's drawTabButton still runs and calls that step
    // through the look, which leads back into the script.
    run("calls = '' look:setMethod('drawTabButtonText', function(button, g) calls = calls .. 'text ' end)");
    Pictures::render(tabs, "lua-look-tabs");
    // Compares just the beginning, so it does not matter how often the tab is painted.
    EXPECT_THAT(run("return calls").toStdString(), testing::StartsWith("text "));

    // The text function is still stored, but the base's drawTabButton that would have called it no
    // longer runs.
    run("calls = '' look:setMethod('drawTabButton', function(button, g) calls = calls .. 'own ' end)");
    Pictures::render(tabs, "lua-look-tabs-own");
    EXPECT_THAT(run("return calls").toStdString(), testing::StartsWith("own ")) << "the own drawTabButton draws it all";
    EXPECT_THAT(run("return calls").toStdString(), testing::Not(testing::HasSubstr("text")));
    EXPECT_EQ(countWarnings(""), 0) << log.texts().joinIntoString("\n");
    tabs.setLookAndFeel(nullptr);
}

TEST_F(LuaLooks, AFunctionMayReplaceItselfAndAHalfDoneDrawingStays)
{
    auto& lookAndFeel = look();
    // The function stores its successor while it is running itself. It must still finish and give
    // its own 1; the new one answers from the next call on.
    run("look:setMethod('getDefaultMenuBarHeight', function()"
        "  look:setMethod('getDefaultMenuBarHeight', function() return 2 end) return 1 end)");
    EXPECT_EQ(lookAndFeel.getDefaultMenuBarHeight(), 1);
    EXPECT_EQ(lookAndFeel.getDefaultMenuBarHeight(), 2);

    // The name may come as a String object too.
    run("look:setMethod(String('getDefaultMenuBarHeight'), function() return 3 end)");
    EXPECT_EQ(lookAndFeel.getDefaultMenuBarHeight(), 3);

    // Paints the left half and then fails. What was painted before the error has to stay in the
    // picture.
    run("look:setMethod('drawRotarySlider', function(g, x, y, w, h)"
        "  g:setColour(Colour(0xffff0000)) g:fillRect(x, y, w / 2, h) error('half way') end)");

    // The warning count equals the round: a function that failed is not dropped but called again
    // at the next paint, and it reports each time.
    for (int round = 1; round <= 2; ++round)
    {
        const auto image = Pictures::render(control("knob"), "lua-look-half-drawn", juce::Colours::white);
        EXPECT_GT(Pictures::countNear(image, image.getBounds(), red), 300);
        EXPECT_EQ(countWarnings("half way"), round);
    }
}

TEST_F(LuaLooks, SetImplementationTakesTheFunctionsOfATable)
{
    auto& lookAndFeel = look();
    // Neither a number nor a string holds functions, and both are passed over without stopping the
    // script. Of the table's entries only the function is taken; the number under "version" is
    // not.
    run("look:setImplementation(42) look:setImplementation('drawLabel')"
        " look:setImplementation({ drawLabel = function() end, version = 2 })");
    EXPECT_TRUE(lookAndFeel.hasMethod("drawLabel"));
    EXPECT_FALSE(lookAndFeel.hasMethod("version"));

    // A key that is not a string is an error, unlike a value that is no function, and the message
    // names the key's type.
    EXPECT_THAT(
        run("look:setImplementation({ drawLinearSlider = function() end, [1] = function() end })").toStdString(),
        testing::HasSubstr("the table's keys must be method names, not number"));

    // A class derived from the look stores nothing by defining methods.
    EXPECT_EQ(run("class 'MyLook' (LookAndFeel)"
                  " function MyLook:__init() LookAndFeel.__init(self) end"
                  " function MyLook:drawButtonBackground() error('never') end"
                  " mine = MyLook() panel:getModulatorByName('press'):getComponent():setCustomLookAndFeel(mine)"),
              "nil");
    Pictures::render(control("press"), "lua-look-derived");
    EXPECT_EQ(countWarnings("never"), 0);
}

TEST_F(LuaLooks, SetOnLayersAndTheCanvasAndRefusedWhenNoLook)
{
    auto& canvas = *panel.getCanvas();
    // Both controls have to sit on the canvas to inherit its look; neither has a look of its own
    // here.
    canvas.attachComponent(&control("knob"), nullptr, true);
    canvas.attachComponent(&control("press"), nullptr, true);
    EXPECT_EQ(run("panel:getCanvas():setCustomLookAndFeel(look)"), "nil");
    EXPECT_NE(dynamic_cast<LookAndFeelBase*>(&control("press").getLookAndFeel()), nullptr);

    // nil takes the canvas's look away, and the controls go back to what they had inherited
    // before.
    EXPECT_EQ(run("panel:getCanvas():setCustomLookAndFeel(nil)"), "nil");
    EXPECT_EQ(dynamic_cast<LookAndFeelBase*>(&control("press").getLookAndFeel()), nullptr);

    // The next script asks for layer 0, so the test stops here if there is none.
    ASSERT_GT(canvas.getNumLayers(), 0);
    EXPECT_EQ(run("panel:getCanvas():getLayerFromArray(0):setCustomLookAndFeel(look)"), "nil");
    EXPECT_NE(dynamic_cast<LookAndFeelBase*>(&control("knob").getLookAndFeel()), nullptr);

    // The knob has its look from the layer by now. A refused value must leave that as it is,
    // return normally and write one warning, three in all.
    for (const auto* wrong : {"42", "'look'", "panel"})
    {
        EXPECT_EQ(
            run(juce::String("panel:getModulatorByName('knob'):getComponent():setCustomLookAndFeel(") + wrong + ")"),
            "nil");
        EXPECT_NE(dynamic_cast<LookAndFeelBase*>(&control("knob").getLookAndFeel()), nullptr) << wrong;
    }

    EXPECT_EQ(countWarnings("Unable to cast passed LookAndFeel object to anything usable: "), 3);
}

TEST_F(LuaLooks, ACollectedLookReturnsItsControlsToTheInheritedLook)
{
    run("panel:getModulatorByName('knob'):getComponent():setCustomLookAndFeel(look)");
    ASSERT_NE(dynamic_cast<LookAndFeelBase*>(&control("knob").getLookAndFeel()), nullptr);

    // The script's variable held the look; the control does not keep it alive. An object with a
    // finalizer may need a second collection before it is gone completely, hence two.
    run("look = nil collectgarbage() collectgarbage()");
    EXPECT_EQ(dynamic_cast<LookAndFeelBase*>(&control("knob").getLookAndFeel()), nullptr);
    // The control must still be able to paint with the look it inherits.
    Pictures::render(control("knob"), "lua-look-collected");
}

TEST_F(LuaLooks, FactoryFunctionsGiveObjectsThatLuaDoesNotOwn)
{
    // Lua knows no class for these effects, so the call ends in an error text and not in an
    // object.
    for (const auto* effect : {"createDropShadowEffect", "createGlowEffect"})
        EXPECT_THAT(run(juce::String("return LookAndFeel.") + effect + "()").toStdString(),
                    testing::HasSubstr("Trying to use unregistered class"));

    // Each comes as the most specific class that Lua knows, once that class is registered.
    const std::pair<const char*, const char*> made[] = {
        {"createLabel", "Label"},
        {"createTextButton", "TextButton"},
        {"createImageButton", "Button"},
        {"createToggleButton", "ToggleButton"},
        {"createDrawableComposite", "DrawableComposite"},
        {"createDrawablePath", "Drawable"},
        {"createDrawableImage", "Drawable"},
        {"createDrawableRectangle", "Drawable"},
        {"createDrawableText", "Drawable"},
    };

    // The expected class is the closest one that Lua knows: an image button comes as a plain
    // Button, and a path as a Drawable.
    for (const auto& [function, luaClass] : made)
    {
        const auto result =
            run(juce::String("local made = LookAndFeel.") + function + "()" + " return class_info(made).name");
        // Asks whether the class is registered and expects the matching outcome, so the test holds
        // either way.
        if (run(juce::String("return type(rawget(_G, '") + luaClass + "'))") == "nil")
            EXPECT_THAT(result.toStdString(), testing::HasSubstr("unregistered class")) << function;
        else
            EXPECT_EQ(result, luaClass) << function;
    }
}

TEST_F(LuaLooks, WhatAFunctionWasLentIsGoneAfterTheCall)
{
    // The function keeps its graphics context and slider in globals, beyond the call they were
    // lent for.
    run("look:setMethod('drawRotarySlider', function(g, x, y, w, h, pos, a0, a1, slider) keptG = g keptKnob = slider"
        " g:fillAll(Colour(0xffff0000)) end)");
    look();
    const auto image = Pictures::render(control("knob"), "lua-look-lent", juce::Colours::white);
    EXPECT_GT(Pictures::countNear(image, image.getBounds(), red), 1000);

    // The context ended with the paint, so using the kept objects must give a Lua error and not
    // reach the C++ objects. The knob itself still exists, yet its lent handle has ended as well.
    for (const auto* use : {"keptG:fillAll(Colour(0xff00ff00))", "keptKnob:getWidth()"})
        EXPECT_TRUE(run(use).startsWith("ERROR")) << use << " gave " << run(use);
}
