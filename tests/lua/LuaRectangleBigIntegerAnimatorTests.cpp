/*
 * Checks the value types that scripts work with, rectangles and big integers, and the animator
 * that moves and fades controls. The rectangle and animator tests share one control with known
 * bounds, which scripts reach through a global. Small Lua helper functions build a fresh value,
 * apply a change and return it as text, so the cases in a table do not affect each other. The
 * animator test is one long sequence in which each step starts from the bounds and visibility left
 * by the one before.
 */
#include "components/NuvraComponent.h"
#include "midi/NuvraModulator.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

namespace
{
constexpr const char* refused = "No matching overload found";

struct LuaValueTypes : PanelTest
{
    void run(const juce::String& code) { scripts.run(code); }

    /** A control at (10, 20), 30 by 40, that scripts know as `control`. */
    NuvraComponent& addControl()
    {
        auto& knob = addModulator("knob");
        knob.setComponentType(Ids::uiSlider);
        auto& component = *knob.getComponent();
        component.setBounds(10, 20, 30, 40);
        // The global refers to the component itself, so changes made in C++ and in Lua show on
        // both sides until the modulator is removed.
        run("control = panel:getModulatorByName('knob'):getComponent()");
        return component;
    }

    NuvraLuaManager& lua = *panel.getLuaManager();
    LuaScripts scripts{panel};
};
} // namespace

TEST_F(LuaValueTypes, RectanglesFollowTheFrameworksRules)
{
    addControl();
    // Each call asks the control again and returns a copy, so changing one result leaves the
    // control and later results alone.
    run("function r() return control:getLuaBounds() end");

    // Changing one edge keeps the opposite one: with the right edge at 40, withLeft(20) leaves a
    // width of 20. Right and bottom lie outside the rectangle, so it contains (39, 59) but neither
    // x 40 nor y 60. The aspect ratio is a whole-number division, 30 / 40 = 0 and 30 / 7 = 4, and
    // a height of zero gives 0 instead of dividing.
    scripts.expectValues(
        {{"r():toString()", "10 20 30 40"},
         {"r():getRight() .. ' ' .. r():getBottom() .. ' ' .. r():getCentreX() .. ' ' .. r():getCentreY()",
          "40 60 25 40"},
         {"r():withPosition(1, 2):toString()", "1 2 30 40"},
         {"r():withLeft(20):toString() .. ', ' .. r():withTop(0):toString()", "20 20 20 40, 10 0 30 60"},
         {"r():withRight(20):toString() .. ', ' .. r():withBottom(30):toString()", "10 20 10 40, 10 20 30 10"},
         {"r():withX(0):withY(1):withWidth(2):withHeight(3):toString()", "0 1 2 3"},
         {"r():translated(-10, 5):toString()", "0 25 30 40"},
         {"r():contains(39, 59) and not r():contains(40, 20) and not r():contains(10, 60)", "true"},
         {"r():contains(r():withWidth(5)) and not r():contains(r():translated(1, 0))", "true"},
         {"r():intersects(r():translated(29, 0)) and not r():intersects(r():translated(30, 0))", "true"},
         {"r():getIntersection(r():translated(20, 30)):toString()", "30 50 10 10"},
         {"r():getUnion(r():translated(20, 30)):toString()", "10 20 50 70"},
         {"r():getAspectRatio() .. ' ' .. r():withHeight(7):getAspectRatio()", "0 4"},
         {"r():withHeight(0):getAspectRatio() .. ' ' .. r():withWidth(0):getAspectRatio()", "0 0"}});

    // The rectangle is changed in place and then printed, followed by what the function returned,
    // if anything.
    run(R"(function changed(code)
               local rectangle = r()
               local result = code(rectangle)
               return rectangle:toString() .. (result ~= nil and (' ' .. tostring(result)) or '')
           end)");

    // Expanding by -20 would make the width 30 - 40 = -10, so it stops at 0 while x still moves to
    // 30. Two rectangles join only if their edges touch: an offset of 30 gives a width of 60, and
    // 31 leaves a gap and returns false. The last case cuts off the part from y 40 down, leaving a
    // height of 20.
    scripts.expectValues(
        {{"changed(function(x) x:expand(-20, 0) end)", "30 20 0 40"},
         {"changed(function(x) x:expand(5, 1) end)", "5 19 40 42"},
         {"changed(function(x) x:reduce(5, 1) end)", "15 21 20 38"},
         {"changed(function(x) x:setPosition(0, 0) x:setSize(1, 2) end)", "0 0 1 2"},
         {"changed(function(x) x:setBounds(1, 2, 3, 4) x:translate(1, 1) end)", "2 3 3 4"},
         {"changed(function(x) x:setX(1) x:setY(2) x:setWidth(3) x:setHeight(4) end)", "1 2 3 4"},
         {"changed(function(x) x:setLeft(20) x:setTop(30) end)", "20 30 20 30"},
         {"changed(function(x) x:setRight(20) x:setBottom(30) end)", "10 20 10 10"},
         {"changed(function(x) return x:enlargeIfAdjacent(r():translated(30, 0)) end)", "10 20 60 40 true"},
         {"changed(function(x) return x:enlargeIfAdjacent(r():translated(31, 0)) end)", "10 20 30 40 false"},
         {"changed(function(x) return x:reduceIfPartlyContainedIn(r():withPosition(0, 40):withWidth(100)) "
          "end)",
          "10 20 30 20 true"}});
}

TEST_F(LuaValueTypes, BigIntegersSetReadAndShiftBits)
{
    // Results are printed in base 2 with at least one digit, so zero reads "0".
    run("function b(value, code) local bits = NuvraLuaBigInteger(value) code(bits) return bits:toString(2, 1) end");

    // A range that starts below zero is clipped: setRange(-2, 4) covers bits -2 to 1 and sets only
    // 0 and 1. Single bits and integer writes at -1 are ignored. A shift moves only the bits from
    // its start upwards, so 1111 shifted by 2 from bit 2 becomes 110011. A huge left shift leaves
    // the value as it was, and a huge right shift drops all bits from the start on.
    scripts.expectValues(
        {{"NuvraLuaBigInteger(5):getBit(0) and NuvraLuaBigInteger(5):getBit(2)", "true"},
         {"NuvraLuaBigInteger(5):getBit(1) or NuvraLuaBigInteger(5):getBit(-1) or NuvraLuaBigInteger(5):getBit(99)",
          "false"},
         {"b(5, function(x) x:shiftBits(1, 0) end)", "1010"},
         {"b(0xff, function(x) x:shiftBits(-4, 0) end)", "1111"},
         {"b(0xf, function(x) x:shiftBits(2, 2) end)", "110011"},
         {"b(0, function(x) x:setRange(4, 4) end)", "11110000"},
         {"b(0xff, function(x) x:clearRange(2, 3) end)", "11100011"},
         {"b(0xff, function(x) x:clearRange(-2, 4) x:clearRange(6, 2147483647) end)", "111100"},
         {"b(0, function(x) x:setRange(-2, 4) end)", "11"},
         {"b(0, function(x) x:setBitRangeAsInt(3, 4, 0xfa) end)", "1010000"},
         {"b(6, function(x) x:clearBit(1) x:setBit(3, true) x:setBit(2, false) end)", "1000"},
         {"b(6, function(x) x:clear() end)", "0"},
         {"b(1, function(x) x:setBit(-1, true) x:clearBit(-1) x:setBitRangeAsInt(-1, 2, 3) end)", "1"},
         {"b(1, function(x) x:shiftBits(2147483647, 0) end)", "1"},
         {"b(3, function(x) x:shiftBits(-2147483647, 1) end)", "1"},
         {"b(3, function(x) x:shiftBits(-2147483647, 0) end)", "0"}});

    // Bits 4 to 7 are set, which is 240. Reading 12 bits from -4 puts four zero bits below them,
    // so the result is 240 * 16 = 3840. The second argument of toString is the least number of
    // digits, hence "00f0".
    run("big = NuvraLuaBigInteger(0) big:setRange(4, 4)");
    scripts.expectValues({{"big:toString(10, 1)", "240"},
                          {"big:getBitRangeAsInt(4, 4)", "15"},
                          {"big:getBitRangeAsInt(-4, 12)", "3840"},
                          {"big:getBitRangeAsInt(4, 40)", "15"},
                          {"big:getBitRangeAsInt(2147483647, 32)", "0"},
                          {"big:toString(16, 4)", "00f0"},
                          {"big:toString(8, 1)", "360"},
                          {"NuvraLuaBigInteger(-3):toString(10, 1)", "-3"}});

    // All 32 bits must come back as a positive number, not as -1.
    run("big:setBitRangeAsInt(0, 32, 0xffffffff)");
    scripts.expectValues({{"big:getBitRangeAsInt(0, 32)", "4294967295"}});
}

TEST_F(LuaValueTypes, TheAnimatorMovesFadesAndLetsGoOfDeletedControls)
{
    auto& control = addControl();
    // A nil control is accepted by both fades and must not raise an error.
    run(R"(animator = NuvraLuaComponentAnimator()
           animator:fadeIn(control, 100)
           animator:fadeIn(nil, 100)
           animator:fadeOut(nil, 100))");

    // Visible at full alpha already: nothing to do.
    scripts.expectValues({{"animator:isAnimating(control)", "false"}, {"animator:isAnimating(nil)", "false"}});

    run("animator:animateComponent(control, control:getLuaBounds():withPosition(50, 60), 0.5, 200, false, 1, 1)");
    scripts.expectValues({{"animator:isAnimating(control)", "true"},
                          {"animator:getComponentDestination(control):toString()", "50 60 30 40"}});
    ASSERT_TRUE(waitUntil([&] { return evalLua(panel, "animator:isAnimating(control)") == "false"; }));
    EXPECT_EQ(control.getBounds(), juce::Rectangle<int>(50, 60, 30, 40));
    EXPECT_NEAR(control.getAlpha(), 0.5f, 0.01f);
    // Once the animation has finished, the destination is simply where the control is now.
    scripts.expectValues({{"animator:getComponentDestination(control):toString()", "50 60 30 40"}});

    // The long duration makes sure the animation is still under way when it is cancelled. Passing
    // true moves the control to its final bounds, here 5 by 5 at the same position.
    run(R"(animator:animateComponent(control, control:getLuaBounds():withWidth(5):withHeight(5), 1, 10000, false, 1, 1)
           animator:cancelAnimation(control, true))");
    EXPECT_EQ(control.getBounds(), juce::Rectangle<int>(50, 60, 5, 5));

    // Passing false leaves the control where it is, so x stays 50 and does not become 0.
    run(R"(animator:animateComponent(control, control:getLuaBounds():withX(0), 1, 10000, false, 1, 1)
           animator:cancelAllAnimations(false))");
    EXPECT_EQ(control.getX(), 50);

    // Not on the screen, so it is hidden at once.
    run("animator:fadeOut(control, 100)");
    EXPECT_FALSE(control.isVisible());
    scripts.expectValues({{"animator:isAnimating(control)", "false"}});

    // Ten seconds keep this fade running while its control is deleted below.
    run("animator:fadeIn(control, 10000)");
    EXPECT_TRUE(control.isVisible());
    scripts.expectValues({{"animator:isAnimating(control)", "true"}});

    panel.removeModulator(&control.getOwner());
    deliverMessages();
    scripts.expectError("animator:isAnimating(control)", refused);
    // The animator may no longer touch the deleted control, neither when told to finish all
    // animations nor when it is collected.
    run("animator:cancelAllAnimations(true) animator = nil collectgarbage()");
}
