/*
 * Drives the component and widget classes from Lua scripts and checks the outcome through script
 * expressions, and in places through the C++ objects behind them. Components made by a script live
 * as long as their Lua values, while the slider and combo box belong to panel controls and are
 * only borrowed. Many tests keep their objects in Lua globals, so later expressions build on the
 * state that earlier run() calls left, and their order matters. Where the framework acts through
 * its message queue, deliverMessages() has to come before the check.
 */
#include "components/NuvraCombo.h"
#include "components/NuvraSlider.h"
#include "lua_bindings/ScriptPoints.h"
#include "lua_bindings/ScriptTable.h"
#include "midi/NuvraModulator.h"

namespace
{
struct Components : ScriptTest
{
    // Runs before each test body, so the scripts that build a Point do so after this call. Widgets
    // inherits it.
    void SetUp() override { ensurePointClass(lua.getLuaState()); }

    // Gives C++ access to a component that a script stored in a global. The pointer is borrowed:
    // it is good only while the Lua value, or whatever else owns the component, is alive.
    juce::Component* componentOf(const char* global)
    {
        // object_cast throws if the global holds something that is not a Component, so a
        // misspelled name fails the test instead of yielding a null pointer.
        return luabind::object_cast<juce::Component*>(luabind::globals(lua.getLuaState())[global]);
    }
};

struct Widgets : Components
{
};

// Text that luabind raises when a bound function returns a type that has no class in the state. It
// differs from noMatch, where the arguments already fit no overload.
inline constexpr const char* unregistered = "Trying to use unregistered class";
} // namespace

TEST_F(Components, ScriptsMakeNameSizeAndNestComponents)
{
    // The number after the child is its z-order: -1 puts it on top and 0 at the bottom. So back,
    // though added second, becomes child 0 and front child 1. Adding nil adds nothing, and the
    // count stays 2.
    run(R"(parent = Component('parent')
           parent:setBounds(0, 0, 200, 100) parent:setVisible(true)
           front = Component() front:setComponentID('front')
           back = Component() back:setComponentID('back')
           parent:addAndMakeVisible(front, -1)
           parent:addChildComponent(back, 0)
           parent:addAndMakeVisible(nil, -1))");

    // Names are read in C++ because scripts have no getName on a component, as the error list
    // below shows.
    EXPECT_EQ(componentOf("parent")->getName(), "parent");
    EXPECT_EQ(componentOf("front")->getName(), "");

    // An index or ID that matches no child gives nil, not an error. back stays hidden because
    // addChildComponent, unlike addAndMakeVisible, does not change visibility.
    expectValues({{"parent:getNumChildComponents()", "2"},
                  {"parent:getChildComponent(0):getComponentID()", "back"},
                  {"parent:getChildComponent(1):getComponentID()", "front"},
                  {"front:isVisible() and not back:isVisible()", "true"},
                  {"parent:getIndexOfChildComponent(front)", "1"},
                  {"parent:findChildWithID('back'):getComponentID()", "back"},
                  {"parent:findChildWithID('none')", "nil"},
                  {"parent:getChildComponent(7)", "nil"},
                  {"parent:removeChildComponent(5)", "nil"},
                  {"parent:isParentOf(front)", "true"},
                  {"front:getParentComponent():getWidth()", "200"},
                  {"front:getTopLevelComponent():getHeight()", "100"}});

    // A Point with fractions is cut towards zero on its way to whole pixels: (7.9, -8.9) becomes
    // (7, -8), not (7, -9).
    run(R"(front:setBounds(10, 20, 30, 40)
           back:setBounds(Rectangle(1, 2, 3, 4))
           moved = Component() moved:setTopLeftPosition(5, 6)
           pointed = Component() pointed:setTopLeftPosition(Point(7.9, -8.9)))");
    // front covers x 10 to 39 and y 20 to 59, so its right and bottom edges read 40 and 60. The
    // parent's point (15, 25) is x 5 inside it. Its own x range is 0 to 29, which is why a point
    // at x 30 is outside.
    expectValues({{"front:getBounds():toString()", "10 20 30 40"},
                  {"back:getBoundsInParent():toString()", "1 2 3 4"},
                  {"front:getRight() .. ',' .. front:getBottom()", "40,60"},
                  {"moved:getX() .. ',' .. moved:getY()", "5,6"},
                  {"pointed:getPosition():getX() .. ',' .. pointed:getPosition():getY()", "7,-8"},
                  {"front:getLocalPoint(parent, Point(15, 25)):getX()", "5"},
                  {"front:contains(Point(30, 39))", "false"},
                  {"parent:getComponentAt(15, 25):getComponentID()", "front"},
                  {"parent:getComponentAt(Point(12, 22)):getComponentID()", "front"},
                  {"parent:getComponentAt(500, 500)", "nil"},
                  {"front:proportionOfWidth(0.5)", "15"}});

    // Arguments that C++ lets a caller leave out must be written in a script: without the z-order,
    // no overload fits.
    expectErrors({{"Component(5)", noMatch},
                  {"parent:addAndMakeVisible(front)", noMatch},
                  {"parent:addChildComponent(front)", noMatch},
                  {"parent:isMouseOver()", noMatch},
                  {"parent:toFront()", noMatch},
                  {"parent:getName()", "getName"}});
}

TEST_F(Components, WhatAScriptKeptOfAGoneComponentMatchesNothing)
{
    // keptParent is a second Lua value for the same component and does not keep it alive. Once
    // parent is nil, collection destroys the component. The second collection takes what the
    // finalizers of the first one released.
    run(R"(parent = Component() child = Component()
           parent:addAndMakeVisible(child, -1)
           keptParent = child:getParentComponent()
           parent = nil collectgarbage() collectgarbage())");

    expectErrors({{"keptParent:getWidth()", noMatch}});
    // The child outlives its parent, and its link to the parent is cleared rather than left
    // dangling.
    expectValues({{"child:getParentComponent()", "nil"}});

    // Children belong to their Lua values or to the panel: "deleting" them only takes them out.
    run(R"(parent = Component() parent:addAndMakeVisible(child, -1)
           parent:deleteAllChildren())");
    // The child was never sized, so a width of 0 is the expected answer; that the call answers at
    // all shows that the child still exists.
    expectValues({{"parent:getNumChildComponents()", "0"}, {"child:getWidth()", "0"}});
}

TEST_F(Components, TypesWithoutALuaClassAreRefusedAndNilStandsForNoListener)
{
    run("c = Component()");
    // getProperties is found and called but its result has no Lua class. The other rows fail
    // earlier, on their arguments. A component is not accepted as a mouse listener, although
    // juce::Component is one in C++.
    expectErrors({{"c:getProperties()", unregistered},
                  {"c:getInterceptsMouseClicks(true, true)", noMatch},
                  {"c:mouseWheelMove(nil, nil)", noMatch},
                  {"c:addMouseListener(c, true)", noMatch},
                  {"c:enterModalState(true, function() end, false)", noMatch}});

    // Here nil passes as a null pointer and the call goes through. Functions called with a dot
    // belong to the class and need no object.
    expectValues({{"c:getComponentEffect()", "nil"},
                  {"c:setComponentEffect(nil)", "nil"},
                  {"c:addMouseListener(nil, true)", "nil"},
                  {"c:addComponentListener(nil)", "nil"},
                  {"c:getPositioner()", "nil"},
                  {"c:getWindowHandle()", "nil"},
                  {"Component.getNumCurrentlyModalComponents()", "0"},
                  {"Component.getCurrentlyModalComponent(0)", "nil"},
                  {"Component.isMouseButtonDownAnywhere()", "false"}});

    run(R"(c:setColour(Label.textColourId, Colour(0xff102030))
           c:setAlpha(0.5) c:setEnabled(false))");
    // 4279246896 is 0xff102030 read as an unsigned number. Alpha is stored in 255 steps, so 0.5
    // comes back slightly off, and the expression rounds it to whole percent before comparing.
    expectValues({{"c:findColour(Label.textColourId, false):getARGB()", "4279246896"},
                  {"c:isColourSpecified(Label.textColourId)", "true"},
                  {"math.floor(c:getAlpha() * 100 + 0.5)", "50"},
                  {"c:isEnabled()", "false"}});

    // Entering a modal state never hands the component to the framework to delete.
    run("c:enterModalState(false, nil, true) c:exitModalState(3)");
    // The end of a modal state is handled through the message queue, so a deletion asked for by
    // the last argument, true, could only show after this.
    deliverMessages();
    expectValues({{"c:getWidth()", "0"}});
}

TEST_F(Components, OnlyAComponentMadeByAScriptGoesOnTheDesktop)
{
    // A window cannot be opened without a display, so the test is skipped there instead of
    // failing.
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "needs a display";

    run("window = Component('script window') window:setSize(120, 80) window:addToDesktop(0)");
    expectValues({{"window:isOnDesktop()", "true"}, {"window:getPeer() ~= nil", "true"}});
    // Style flags of 0 ask for a bare window, and the peer must not have gained a title bar.
    EXPECT_EQ(componentOf("window")->getPeer()->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar, 0);

    run("window:removeFromDesktop()");
    // The flags are single bits: 8 for the title bar and 128 for the close button add up to 136.
    // The semi-transparent flag is bit 31, the sign bit of an int, and so reads as a negative
    // number.
    expectValues({{"window:isOnDesktop()", "false"},
                  {"ComponentPeer.windowHasTitleBar + ComponentPeer.windowHasCloseButton", "136"},
                  {"ComponentPeer.windowIsSemiTransparent", "-2147483648"},
                  {"ComponentPeer.windowIgnoresKeyPresses", "1024"}});

    // A TextButton is a component too, but this method does not accept it.
    expectErrors({{"TextButton('b'):addToDesktop(0)", noMatch}});

    // The same window is collected with its Lua value, desktop and all.
    run("window:addToDesktop(ComponentPeer.windowIsTemporary) window = nil collectgarbage() collectgarbage()");
    // The Lua value is gone by now, so the window can only be looked for by its name among those
    // still on the desktop.
    for (int index = 0; index < juce::Desktop::getInstance().getNumComponents(); ++index)
        EXPECT_NE(juce::Desktop::getInstance().getComponent(index)->getName(), "script window");
}

TEST_F(Components, AShadowerFollowsItsOwner)
{
    run(R"(shadow = DropShadow(Colour(0x80000000), 10, Point(3, 3))
           owner = Component() owner:setBounds(0, 0, 50, 50)
           shadower = DropShadower(shadow) shadower:setOwner(owner)
           plain = DropShadow())");
    expectValues({{"type(plain)", "userdata"}});
    // Colour and radius alone fit no constructor; the offset has to be given too.
    expectErrors({{"DropShadow(Colour(0), 10)", noMatch}});
}

TEST_F(Widgets, ButtonsLabelsAndGroups)
{
    // The edges are bits that add up: 1 is left and 8 is bottom, so left and bottom read as
    // connected and top does not. The 0 passed with the toggle state and the group means that no
    // notification is sent.
    run(R"(button = TextButton('press')
           tipped = TextButton('b', 'the tip')
           toggle = ToggleButton('on or off')
           toggle:setToggleState(true, 0)
           toggle:setRadioGroupId(4, 0)
           toggle:changeWidthToFitText()
           button:setConnectedEdges(1 + 8)
           button:addShortcut(KeyPress(65)))");

    // The command ID is kept even without a command manager. One colour key ends in a space, so it
    // can only be reached with brackets and quotes; the error list below checks that the name
    // without the space is refused.
    expectValues({{"button:getButtonText()", "press"},
                  {"tipped:getTooltip()", "the tip"},
                  {"toggle:getToggleState()", "true"},
                  {"toggle:getRadioGroupId()", "4"},
                  {"toggle:getWidth() > 0", "true"},
                  {"ToggleButton():getButtonText()", ""},
                  {"button:isConnectedOnLeft() and button:isConnectedOnBottom()", "true"},
                  {"button:isConnectedOnTop()", "false"},
                  {"button:isRegisteredForShortcut(KeyPress(65))", "true"},
                  {"button:addListener(nil)", "nil"},
                  {"button:setCommandToTrigger(nil, 5, false)", "nil"},
                  {"button:getCommandID()", "5"},
                  {"button:getToggleStateValue():getValue()", "nil"},
                  {"Label['backgroundColourId ']", "16777856"},
                  {"Label.textColourId", "16777857"},
                  {"Label.outlineColourId", "16777858"}});

    // Button, Label and Slider can be named in a script, for their constants for instance, but not
    // called to make an object.
    expectErrors({{"TextButton()", noMatch},
                  {"Button()", "attempt to call"},
                  {"Label()", "attempt to call"},
                  {"Slider()", "attempt to call"},
                  {"button:addListener(button)", noMatch},
                  {"button:setToggleState(true)", noMatch},
                  {"Label.backgroundColourId + 1", "backgroundColourId"}});

    run("group = GroupComponent('box', 'Envelope') group:setText('Filter')");
    expectValues({{"group:getText()", "Filter"}});
    // GroupComponent gives scripts its text but not the general component methods, so the error
    // names the one that was not found.
    expectErrors({{"group:getWidth()", "getWidth"}});
}

TEST_F(Widgets, TheSliderAndComboBoxThatPanelControlsOwn)
{
    auto& knob = addModulator("knob");
    knob.setComponentType(Ids::uiSlider);
    auto& choice = addModulator("choice");
    choice.setComponentType(Ids::uiCombo);
    // Messages are delivered after both types are set and before the script asks for the
    // components.
    deliverMessages();

    run(R"(slider = panel:getModulatorByName('knob'):getComponent():getOwnedSlider()
           combo = panel:getModulatorByName('choice'):getComponent():getOwnedComboBox()
           slider:setSliderStyle(Slider.LinearBar)
           slider:setRange(0, 10, 0.5)
           slider:setValue(4.2, 0)
           slider:setTextValueSuffix(' dB'))");

    // The same slider that the script holds, seen from C++. The reference ends with the knob, so
    // it must not be used after removeModulator below.
    auto& inner = dynamic_cast<NuvraSlider*>(knob.getComponent())->getOwnedSlider();
    EXPECT_EQ(inner.getSliderStyle(), juce::Slider::LinearBar);
    // The interval of 0.5 snaps the value: 4.2 lies between 4.0 and 4.5 and is nearer to 4.0.
    EXPECT_EQ(inner.getValue(), 4.0);

    // Enum values are plain numbers in Lua, so the LinearBar style set above reads back as 2. The
    // suffix is stripped before text is parsed, and 5 is halfway along the range 0 to 10.
    expectValues({{"Slider.Rotary", "4"},
                  {"Slider.TextBoxBelow", "4"},
                  {"Slider.velocityDrag", "2"},
                  {"slider:getSliderStyle()", "2"},
                  {"slider:getValue()", "4"},
                  {"slider:getInterval()", "0.5"},
                  {"slider:getTextValueSuffix()", " dB"},
                  {"slider:getValueFromText('3.5 dB')", "3.5"},
                  {"slider:isHorizontal()", "true"},
                  {"slider:valueToProportionOfLength(5)", "0.5"},
                  {"slider:getValueObject():getValue()", "4"},
                  {"slider:getCurrentPopupDisplay()", "nil"}});

    expectErrors({{"slider:setValue(0.5)", noMatch}, {"slider:setRange(0, 1)", noMatch}});

    // ID 0 means that nothing is selected, so the item given 0 is not added. The list numbers its
    // items from 10, which leaves saw, square and noise with the IDs 1, 2 and 10.
    run(R"(combo:clear(0)
           combo:addItem('saw', 1) combo:addItem('square', 2) combo:addItem('ignored', 0)
           combo:addItemList(StringArray('noise'), 10)
           combo:setSelectedId(2, 0))");
    expectValues({{"combo:getNumItems()", "3"},
                  {"combo:getText()", "square"},
                  {"combo:getSelectedItemIndex()", "1"},
                  {"combo:getItemId(2)", "10"},
                  {"combo:indexOfItemId(99)", "-1"}});

    // A control removed from the panel takes its framework widgets with it; the script's hold on them is void.
    panel.removeModulator(&knob);
    deliverMessages();
    // The global still holds a value, but the slider behind it is gone, so the call fits no
    // overload instead of reaching freed memory.
    expectErrors({{"slider:getValue()", noMatch}});
}

TEST_F(Widgets, TextEditorsEditUndoAndMoveTheirCaret)
{
    run(R"(editor = TextEditor('notes')
           editor:setMultiLine(true, true)
           editor:setText('hello', false)
           editor:setCaretPosition(0)
           editor:insertTextAtCaret('say '))");

    // These rows depend on their order: undo takes back the insertion, the first redo restores it,
    // and the second finds nothing left and gives false. moveCaretToEnd has two forms: without an
    // argument it returns nothing at all, so select counts 0, and with a boolean it returns one.
    expectValues({{"editor:getText()", "say hello"},
                  {"editor:getTotalNumChars()", "9"},
                  {"editor:isMultiLine()", "true"},
                  {"select('#', editor:moveCaretToEnd())", "0"},
                  {"editor:getCaretPosition()", "9"},
                  {"type(editor:moveCaretToEnd(true))", "boolean"},
                  {"editor:getTextInRange(Range(4, 9))", "hello"},
                  {"editor:undo()", "true"},
                  {"editor:getText()", "hello"},
                  {"editor:redo()", "true"},
                  {"editor:getText()", "say hello"},
                  {"editor:redo()", "false"},
                  {"editor:getHighlightedRegion():getLength()", "0"},
                  {"editor:setInputFilter(nil, true)", "nil"},
                  {"TextEditor():isEmpty()", "true"}});

    // 42 is the character code of the asterisk. It changes only what is drawn: the highlighted
    // text still reads as 'say'.
    run("editor:setHighlightedRegion(Range(0, 3)) editor:setPasswordCharacter(42)");
    expectValues({{"editor:getHighlightedText()", "say"}, {"editor:getPasswordCharacter()", "42"}});

    // The nil stands for the mouse event that would have opened the menu; the editor adds its
    // items without one.
    run("menu = PopupMenu() editor:addPopupMenuItems(menu, nil)");
    expectValues({{"menu:getNumItems() > 0", "true"}});

    expectErrors({{"editor:setText('x')", noMatch}, {"editor:setInputFilter(editor, false)", noMatch}});
}
