/*
 * Checks a control whose painting, value, text, mouse, key and drag behaviour come from Lua
 * methods named in its properties. The fixture makes one such control, pad, and bind() adds a
 * method to the panel and then names it in a property. The tests trigger the control by direct
 * calls, by key presses sent to a window's peer, or by real pointer input, and read back the Lua
 * globals that the methods set. Where pad is placed in a parent local to a test, it is taken out
 * again before that parent is destroyed.
 */
#include "components/NuvraComponentFactory.h"
#include "components/NuvraCustomComponent.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"
#include "support/UserActions.h"

namespace
{
const juce::Colour red(0xffff0000), green(0xff00ff00);

// Builds a single-click event by hand, with the position relative to the component. The press has
// the same place and time as the event itself, so the distance dragged is zero whatever the
// dragged flag says.
juce::MouseEvent mouseAt(juce::Component& component, juce::Point<float> at, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(),
            at,
            {},
            1.0f,
            0,
            0,
            0,
            0,
            &component,
            &component,
            now,
            at,
            now,
            1,
            dragged};
}

struct CustomComponents : testing::Test, ModulatorRig
{
    NuvraCustomComponent& add(const juce::String& name)
    {
        auto& modulator = addModulator(name, CC, 7);
        modulator.createComponent(juce::ValueTree::fromXml("<component uiType='uiCustomComponent'/>"));
        return dynamic_cast<NuvraCustomComponent&>(*modulator.getComponent());
    }

    /** Adds the method and names it in the property. */
    void bind(NuvraCustomComponent& control, const juce::Identifier& property, const juce::String& code)
    {
        // The method's name is derived from the property, for example
        // uiCustomMouseDownCallbackMethod, which a table further down relies on. Binding the same
        // property on two controls of a panel would therefore use one name twice.
        const auto name = property.toString() + "Method";
        // The code begins with the parameter list and leaves out the closing "end". The method has
        // to exist before the property is set, because a name without a method unbinds.
        addLuaMethod(panel, name, "function " + name + code + " end");
        control.setProperty(property, name);
    }

    juce::String lua(const juce::String& expression) { return evalLua(panel, expression); }

    // Members are initialised after the base classes, so the panel of the rig is ready when add()
    // runs.
    NuvraCustomComponent& pad = add("pad");
};
} // namespace

TEST_F(CustomComponents, ANewOneIsAnEmptySquareThatAnswersDefaults)
{
    EXPECT_EQ(pad.getBounds().getWidth(), 64);
    EXPECT_EQ(pad.getHeight(), 64);
    EXPECT_EQ(pad.getComponentValue(), 0.0);
    EXPECT_EQ(pad.getComponentMaxValue(), 127.0);
    EXPECT_EQ(pad.getComponentMidiValue(), 1);
    EXPECT_EQ(pad.getComponentText(), "");
    EXPECT_EQ(pad.getProperty(Ids::uiCustomPaintCallback).toString(), "-- None");
    EXPECT_EQ(pad.getProperty(Ids::uiCustomWantsKeyboardFocus), juce::var(false));
    // Unlike the paint callback, which starts as "-- None", the value getter has no property at
    // all until one is set.
    EXPECT_FALSE(pad.getObjectTree().hasProperty(Ids::uiCustomGetValue));

    const auto image = Pictures::render(pad, "custom-component-empty");
    // A share of 0 means that the untouched control paints no pixel.
    EXPECT_EQ(Pictures::shareDiffering(image, image.getBounds(), juce::Colours::transparentBlack), 0.0f);

    // "uiNone" and a type that is not known end up as the same class as the real type name.
    for (const juce::String type : {"uiCustomComponent", "uiNone", "uiNotKnownHere"})
    {
        auto& modulator = addModulator("other" + type, CC, 8);
        modulator.createComponent(juce::ValueTree::fromXml("<component uiType='" + type + "'/>"));
        EXPECT_NE(dynamic_cast<NuvraCustomComponent*>(modulator.getComponent()), nullptr) << type;
    }
}

TEST_F(CustomComponents, ScriptPaintsItInBothSchemes)
{
    // The green is drawn after the red and covers x 0 to 31 and y 0 to 7 of the 64-pixel square,
    // so (10, 4) is green and (50, 20) stays red.
    bind(pad, Ids::uiCustomPaintCallback,
         "(c, g) g:fillAll(Colour(0xffff0000)) g:setColour(Colour(0xff00ff00)) g:fillRect(0, 0, c:getWidth() / 2, 8)");
    addLuaMethod(panel, "over", "function over(c, g) g:setColour(Colour(0xff0000ff)) g:fillRect(40, 40, 8, 8) end");
    pad.setProperty(Ids::uiCustomPaintOverChildrenCallback, "over");

    // A white child, so that painting over it shows.
    struct White : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::white); }
    } white;
    // The child covers 36 to 55 both ways and the blue square 40 to 47. At (38, 38) the child
    // shows, while (44, 44) is blue only if the second callback runs after the children are
    // painted.
    white.setBounds(36, 36, 20, 20);
    pad.addAndMakeVisible(white);

    for (const auto& picture : Pictures::renderInSchemes(pad, "custom-component-painted"))
    {
        const auto& image = picture.image;
        EXPECT_THAT(image.getPixelAt(50, 20), IsNearColour(red)) << picture.scheme;
        EXPECT_THAT(image.getPixelAt(10, 4), IsNearColour(green)) << picture.scheme;
        EXPECT_THAT(image.getPixelAt(38, 38), IsNearColour(juce::Colours::white)) << picture.scheme;
        EXPECT_THAT(image.getPixelAt(44, 44), IsNearColour(juce::Colour(0xff0000ff))) << "over the child";
    }

    // The child is a local that ends before pad does, so the two are separated here.
    pad.removeChildComponent(&white);
}

TEST_F(CustomComponents, ValueTextAndMouseGoToTheirMethodsOnly)
{
    bind(pad, Ids::uiCustomGetValue, "(c) return 42");
    bind(pad, Ids::uiCostomGetText, "(c) return 'hello ' .. c:getWidth()");
    bind(pad, Ids::uiCustomSetValue, "(c, value, send) setTo = value .. ' ' .. tostring(send)");
    bind(pad, Ids::uiCustomSetText, "(c, text) textSet = text");
    bind(pad, Ids::uiCustomMouseDownCallback, "(c, e) downs = (downs or '') .. e.x .. ',' .. e.y .. ' '");
    bind(pad, Ids::uiCustomMouseWheelMoveCallback,
         "(c, e, dx, dy) wheel = dx .. ' ' .. dy .. ' ' .. class_info(c).name");
    addLuaMethod(panel, "baseDown", "function baseDown() baseDowns = true end");
    // Binds the mouse-down method of the general component property too, so that the check on
    // baseDowns can show that it stays unused.
    pad.setProperty(Ids::componentLuaMouseDown, "baseDown");

    EXPECT_EQ(pad.getComponentValue(), 42.0);
    EXPECT_EQ(pad.getComponentText(), "hello 64");

    // The value is asked to be sent, yet the modulator's own value must stay as it was: the setter
    // method alone decides what happens.
    const int before = panel.getModulatorByName("pad")->getProcessor().getValue();
    pad.setComponentValue(5, true);
    pad.setComponentText("abc");
    EXPECT_EQ(lua("setTo"), "5 true");
    EXPECT_EQ(lua("textSet"), "abc");
    EXPECT_EQ(panel.getModulatorByName("pad")->getProcessor().getValue(), before);

    pad.mouseDown(mouseAt(pad, {3, 4}));
    // Both deltas are exact in binary, so Lua prints them without rounding digits.
    juce::MouseWheelDetails wheel{0.25f, -0.5f, false, false, false};
    pad.mouseWheelMove(mouseAt(pad, {1, 1}), wheel);
    EXPECT_EQ(lua("downs"), "3,4 ");
    EXPECT_EQ(lua("wheel"), "0.25 -0.5 NuvraCustomComponent");
    EXPECT_EQ(lua("baseDowns"), "nil") << "the base's mouse methods are not called";

    // An empty text keeps the method bound before; "-- None" unbinds, as everywhere else, and so does a name that
    // no method has.
    const std::pair<const char*, bool> bindings[] = {
        {"", true}, {"-- None", false},      {"", false}, {"uiCustomMouseDownCallbackMethod", true},
        {"", true}, {"noSuchMethod", false}, {"", false},
    };
    // What counts is the state left by the row before: "" after "-- None" has no method to keep
    // and stays unbound, while "" after a valid name stays bound. A repeated text could pass as no
    // change, since a juce::ValueTree reports none for an equal value.
    for (const auto& [text, called] : bindings) // each text differs from the one before it
    {
        SCOPED_TRACE(text);
        pad.setProperty(Ids::uiCustomMouseDownCallback, text);
        // An assignment is a statement, not an expression, so it is wrapped in a function.
        // Clearing the global makes the next check see this round's click alone.
        lua("(function() downs = nil end)()");
        pad.mouseDown(mouseAt(pad, {5, 5}));
        EXPECT_EQ(lua("downs"), called ? "5,5 " : "nil");
    }

    // A value getter that gives no number fails: 0, and the method is disabled.
    addLuaMethod(panel, "manyValues", "function manyValues(c) return 'many' end");
    pad.setProperty(Ids::uiCustomGetValue, "manyValues");
    EXPECT_EQ(pad.getComponentValue(), 0.0);
    // The first call runs the failing method; this one asks again once it is disabled.
    EXPECT_EQ(pad.getComponentValue(), 0.0);
}

TEST_F(CustomComponents, KeysReachItOnlyOnceItWantsTheFocusAndGoOnToTheParent)
{
    struct Parent : juce::Component
    {
        // The comma operator counts the key and then returns true, which marks it as used.
        bool keyPressed(const juce::KeyPress&) override { return ++keys, true; }
        int keys = 0;
    } parent;

    parent.setBounds(0, 0, 100, 100);
    parent.setWantsKeyboardFocus(true);
    parent.addAndMakeVisible(pad);
    // Keyboard focus and a peer to send keys to both need a visible component on the desktop.
    parent.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    parent.setVisible(true);
    parent.toFront(true);
    bind(pad, Ids::uiCustomKeyDownCallback, "(c, key, origin) pressed = (pressed or '') .. key:getKeyCode() .. ' '");

    // The framework's own routing: the focused component, its key listeners, then its parents.
    const auto press = [&](int code)
    {
        auto* peer = parent.getPeer();
        return peer != nullptr && peer->handleKeyPress(juce::KeyPress(code));
    };

    pad.grabKeyboardFocus();
    EXPECT_TRUE(press('a'));
    EXPECT_EQ(lua("pressed"), "nil") << "it does not want the focus yet";

    pad.setProperty(Ids::uiCustomWantsKeyboardFocus, true);
    pad.grabKeyboardFocus();
    // Focus may arrive from the window system after the call returns, and the key checks below
    // mean nothing without it.
    ASSERT_TRUE(waitUntil([&] { return pad.hasKeyboardFocus(false); }));
    EXPECT_TRUE(press('b'));
    EXPECT_TRUE(press('c'));
    // 98 and 99 are the codes of 'b' and 'c'; 'a' was pressed before the control wanted the focus.
    // The parent's count of 3 includes that first key.
    EXPECT_EQ(lua("pressed"), "98 99 ");
    EXPECT_EQ(parent.keys, 3) << "the keys went on to the parent";

    pad.setProperty(Ids::uiCustomWantsKeyboardFocus, false);
    EXPECT_FALSE(pad.getWantsKeyboardFocus());
    pad.setProperty(Ids::uiCustomMouseDownGrabsFocus, true);
    EXPECT_TRUE(pad.getMouseClickGrabsKeyboardFocus());
    parent.removeChildComponent(&pad);
}

TEST_F(CustomComponents, ARealDragStartsFromTheScriptAndReachesAnotherPadsInterest)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    // A drag looks for its container among the parents of the source, so both pads are made
    // children of one.
    struct Container : juce::Component, juce::DragAndDropContainer
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::white); }
    } container;

    auto& target = add("target");
    container.setBounds(100, 100, 240, 100);
    container.addAndMakeVisible(pad);
    container.addAndMakeVisible(target);
    pad.setTopLeftPosition(10, 10);
    // The pads are 64 wide, so they take x 10 to 73 and 150 to 213 and do not overlap.
    target.setTopLeftPosition(150, 10);

    bind(pad, Ids::uiCustomStartDraggingCallback,
         "(c, e) starts = (starts or 0) + 1 return DragAndDropSourceDetails('patch 12', c, 2, 3)");
    bind(pad, Ids::uiCustomMouseDragCallback, "(c, e) drags = (drags or 0) + 1");
    // Keeps the description in a global as proof that the target was asked, and accepts that one
    // description alone.
    bind(target, Ids::uiCustomIsInterestedInDragSourceCallback,
         "(c, d) seen = d:getDescription() return d:getDescription() == 'patch 12'");
    bind(target, Ids::uiCustomItemDroppedCallback, "(c, d) dropped = d:getDescription()");

    container.addToDesktop(0);
    container.setVisible(true);
    XInput input;
    ASSERT_TRUE(input.waitForWindow(container));
    const auto from = settledCentre(input, pad), to = target.getScreenBounds().getCentre();

    // Off, the start method is not asked; the drag method is, in every case.
    input.drag(from, from + juce::Point<int>(20, 0));
    EXPECT_EQ(lua("starts"), "nil");
    EXPECT_TRUE(waitUntil([&] { return lua("drags") != "nil"; }));

    pad.setProperty(Ids::uiCustomDragAndDropContainer, true);
    input.moveTo(from);
    input.press();
    for (int step = 1; step <= 10; ++step)
    {
        // Multiplying before dividing keeps the integer steps even and makes step 10 land exactly
        // on the target: centres 140 pixels apart give moves of 14.
        input.moveTo(from + (to - from) * step / 10);
        input.settle(30);
    }
    ASSERT_TRUE(waitUntil([&] { return container.isDragAndDropActive(); }));
    EXPECT_EQ(container.getCurrentDragDescription().toString(), "patch 12");
    input.release();
    EXPECT_TRUE(waitUntil([&] { return lua("dropped") == "patch 12"; })) << lua("dropped");
    EXPECT_EQ(lua("seen"), "patch 12");
    // Checks that the start method was asked, not how often.
    EXPECT_NE(lua("starts"), "nil");

    const juce::DragAndDropTarget::SourceDetails details("patch 12", &pad, {5, 6});
    EXPECT_FALSE(pad.isInterestedInDragSource(details)) << "no method: no interest";
    EXPECT_TRUE(pad.isInterestedInFileDrag({"/tmp/a.syx"})) << "files from outside are taken and ignored";
    pad.setProperty(Ids::uiCustomDrawDragImageWhenOver, true);
    EXPECT_TRUE(pad.shouldDrawDragImageWhenOver());

    // Takes the pads out without deleting them, since the container is a local and they belong to
    // their modulators.
    container.removeAllChildren();
}
