/*
 * Calls script methods from C++ through a method slot and checks both directions: what the script
 * sees of the arguments, and what the caller gets back. A test binds a Lua body to the slot, calls
 * it through the method manager and reads the globals the body left behind. Several tests keep an
 * argument in such a global on purpose, to show that a graphics context is refused after its call
 * and a component after its deletion. The last test walks a slot from working, through disabled,
 * to failed.
 */
#include "components/DragAndDropSourceDetails.h"
#include "components/NuvraComponent.h"
#include "lua/LuaIncludes.h"
#include "midi/NuvraModulator.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

namespace
{
// The least a concrete NuvraComponent needs. It has no Lua class of its own until a test registers
// one, so scripts first see it as its base.
struct Widget final : NuvraComponent
{
    using NuvraComponent::NuvraComponent;

    void setComponentValue(double, bool) override {}
    double getComponentValue() override { return 0.0; }
    double getComponentMaxValue() override { return 0.0; }
};

// Members are built in the order declared and destroyed in reverse, so the modulator has to stay
// above the control that is constructed from it.
struct LuaControlCallTest : PanelTest
{
    LuaControlCallTest()
    {
        // The sizes differ from each other so that a width or height read in Lua tells which
        // component arrived.
        control.setSize(30, 20);
        other->setSize(7, 8);
    }

    /** Binds the slot to a new method with this body; its arguments are comp, a, b and c. */
    void bind(const juce::String& body)
    {
        // Lua fills parameters that a call does not pass with nil, so one signature serves calls
        // with one to four arguments.
        slot.bind(&addLuaMethod(panel, "m", "function m(comp, a, b, c) " + body + " end"));
    }

    /** The values of the expressions in a call with these arguments. */
    template <typename... Arguments>
    juce::String seenIn(const juce::String& expressions, Arguments&&... arguments)
    {
        // Spaces, braces and quotes are stripped from the inspected table, so { "pad", 30, true }
        // becomes pad,30,true. gsub also returns a count, which the single assignment drops.
        bind("seen = inspect({" + expressions + "}):gsub('[%s{}\"]', '')");
        methods.call(slot, arguments...);
        // A body that fails leaves the slot uncallable. Returning the error then makes it show up
        // in the failed comparison instead of an old value of seen.
        return slot.isCallable() ? evalLua(panel, "seen") : methods.getLastError();
    }

    juce::MouseEvent doubleClickAt(float x, float y)
    {
        const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
        // The mouse-down position (1, 2) differs from the current one, so mixing them up would
        // show. The 2 near the end is the number of clicks.
        return {mouse, {x, y}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &control, &control, {}, {1.0f, 2.0f}, {}, 2, false};
    }

    NuvraLuaMethodManager& methods = panel.getMethodManager();
    NuvraModulator& modulator = addModulator("pad");
    Widget control{modulator};
    NuvraComponent* const comp = &control;
    // Held by pointer so that a test can delete it while a script still refers to it.
    std::unique_ptr<juce::Component> other = std::make_unique<juce::Component>();
    NuvraLuaMethodSlot slot;
};
} // namespace

TEST_F(LuaControlCallTest, EachCallbackPassesItsArguments)
{
    const auto event = doubleClickAt(3.0f, 4.0f);
    const DragAndDropSourceDetails drag({"patch", other.get(), {5, 6}});

    EXPECT_EQ(seenIn("comp:getOwner():getName(), comp:getWidth(), a == nil", comp), "pad,30,true");
    EXPECT_EQ(seenIn("a", comp, juce::String("text")), "text");
    EXPECT_EQ(seenIn("a, b", comp, 1.5, true), "1.5,true");
    EXPECT_EQ(seenIn("a.x, a.y, a:getMouseDownY(), a:getNumberOfClicks()", comp, event), "3,4,2,2");
    EXPECT_EQ(seenIn("a.x, b, c", comp, event, 0.5f, -0.25f), "3,0.5,-0.25");
    EXPECT_EQ(seenIn("a:getKeyCode(), b:getWidth()", comp, juce::KeyPress('a'), other.get()), "97,7");
    // A null component reaches the script as nil. The test is written as b == nil because a nil
    // inside the inspected table would simply be absent.
    EXPECT_EQ(seenIn("a, b == nil", comp, false, static_cast<juce::Component*>(nullptr)), "false,true");
    EXPECT_EQ(seenIn("a:getDescription(), a:getSourceComponent():getHeight(), a:getLocalPositionY()", comp, drag),
              "patch,8,6");
}

TEST_F(LuaControlCallTest, AControlArrivesAsItsOwnLuaClassOnceItHasOne)
{
    EXPECT_EQ(seenIn("class_info(comp).name", comp), "NuvraComponent");

    // Registered after the control has already been passed once, so the class must be looked up
    // again rather than kept from the first call. Naming the base keeps inherited methods such as
    // getPropertyInt callable.
    luabind::module(panel.getLuaManager()->getLuaState())[luabind::class_<Widget, NuvraComponent>("Widget")];
    EXPECT_EQ(seenIn("class_info(comp).name, comp:getPropertyInt('componentVisibility')", &control), "Widget,1");
}

TEST_F(LuaControlCallTest, ScriptsPaintThroughTheCallersContextOnlyDuringTheCall)
{
    const juce::Image image(juce::Image::ARGB, 2, 1, true);
    juce::Graphics g(image);

    bind("a:fillAll(Colour(0xff0000ff)); class = class_info(comp).name");
    methods.call(slot, panel.getCanvas(), g);
    EXPECT_EQ(evalLua(panel, "class"), "NuvraPanelCanvas");

    // Paints only the right pixel, so the left one must still be blue from the first call. The
    // context is kept to try it after the call, when g itself is still alive.
    bind("a:setColour(Colour(0xffff0000)); a:fillRect(1, 0, 1, 1); kept = a");
    methods.call(slot, comp, g);

    EXPECT_EQ(image.getPixelAt(0, 0).toString(), "ff0000ff");
    EXPECT_EQ(image.getPixelAt(1, 0).toString(), "ffff0000");
    EXPECT_TRUE(evalLua(panel, "kept:fillAll()").contains("No matching overload"));
}

TEST_F(LuaControlCallTest, AComponentThatAScriptKeptIsRefusedOnceDeleted)
{
    bind("origin = b; drag = DragAndDropSourceDetails('d', b, 0, 0)");
    methods.call(slot, comp, true, other.get());
    EXPECT_EQ(evalLua(panel, "origin:getWidth()"), "7");

    // After this the script's own reference is refused with an error, while the drag details
    // answer nil for their source.
    other.reset();
    EXPECT_TRUE(evalLua(panel, "origin:getWidth()").contains("No matching overload"));
    EXPECT_EQ(evalLua(panel, "drag:getSourceComponent()"), "nil");
}

TEST_F(LuaControlCallTest, PaintingAgainAllocatesNothingAndEachCallGetsAFreshControlAndContext)
{
    const juce::Image image(juce::Image::ARGB, 2, 1, true);
    juce::Graphics g(image);

    bind("a:fillRect(0, 0, 1, 1)");
    // A first call outside the count, so that only the repeat has to do without allocations.
    methods.call(slot, comp, g);
    EXPECT_EQ(countAllocations([&] { methods.call(slot, comp, g); }), 0);

    // Each call records the marks before it sets them. If a later call got an instance that still
    // carried its fields, 1 or 2 would appear instead of nil. The call without a context also
    // gives nil,nil.
    bind("seen = (seen or '') .. tostring(comp.mark) .. ',' .. tostring(a and a.mark) .. ' ' comp.mark = 1 "
         "if a then a.mark = 2 end");
    methods.call(slot, comp, g);
    methods.call(slot, comp, g);
    methods.call(slot, comp);
    methods.call(slot, comp, g);
    EXPECT_EQ(evalLua(panel, "seen"), "nil,nil nil,nil nil,nil nil,nil ");
}

TEST_F(LuaControlCallTest, AControlNeverGetsTheInstanceOfADeletedOne)
{
    bind("kept = comp; width = comp:getWidth()");

    // Each widget is deleted at the end of its round, so the next may land at the same address.
    // Its width then shows whether the script got the new control or a leftover, even though kept
    // still holds the previous one.
    for (const int width : {3, 5, 7})
    {
        auto widget = std::make_unique<Widget>(modulator);
        widget->setSize(width, 1);
        methods.call(slot, widget.get());
        EXPECT_EQ(evalLua(panel, "width"), juce::String(width));
    }

    EXPECT_TRUE(evalLua(panel, "kept:getWidth()").contains("No matching overload"));
}

TEST_F(LuaControlCallTest, ResultsAreTheMethodsOrElseTheirFallbacks)
{
    const auto event = doubleClickAt(3.0f, 4.0f);

    const auto describeDrag = [&]
    {
        const auto drag = methods.callForDrag(slot, comp, event);
        return drag.description + ": " + drag.localPosition.toString() + ": " + drag.imageOffset.toString();
    };

    const struct
    {
        std::function<juce::String()> call;
        // Expected results in the order the loop produces them, apart from luaDisabled, which is
        // checked second: the body's own result, a method that returns nil, a slot no longer
        // callable, and Lua switched off. Interest tells them apart as 0, -1 and -2.
        const char *body, *made, *failed, *notValid, *luaDisabled;
    } cases[] = {
        {[&] { return methods.callForText(slot, comp); }, "return 'text'", "text", "", "", ""},
        {[&] { return juce::String(methods.callForNumber(slot, comp)); }, "return 2.5", "2.5", "0", "0", "0"},
        {[&] { return juce::String(methods.callForInterest(slot, comp, {})); }, "return true", "1", "0", "-1", "-2"},
        {[&] { return juce::String(methods.callForInterest(slot, comp, {})); }, "return false", "0", "0", "-1", "-2"},
        {describeDrag, "return DragAndDropSourceDetails('patch', comp, a.x, a.y)", "patch: 3, 4: -1, -1",
         ": -1, -1: -1, -1", ": -1, -1: -1, -1", ": -1, -1: -1, -1"},
    };

    for (const auto& [call, body, made, failed, notValid, luaDisabled] : cases)
    {
        SCOPED_TRACE(body);

        bind(body);
        EXPECT_EQ(call(), made) << methods.getLastError();

        // Checked while the method still works, so the result comes from the switch and not from a
        // failed slot.
        manager.setProperty(Ids::nuvraLuaDisabled, true);
        EXPECT_EQ(call(), luaDisabled);
        manager.setProperty(Ids::nuvraLuaDisabled, false);

        // For these calls nil is a failure: the caller gets the fallback and the slot stops being
        // callable, so the next call gives notValid. The next round's bind puts the slot back in
        // use.
        bind("return nil");
        EXPECT_EQ(call(), failed);
        EXPECT_FALSE(slot.isCallable());
        EXPECT_EQ(call(), notValid);
    }
}
