/*
 * Pins down what a control does whatever its kind: its default properties, name label, effect,
 * bounds, visibility, enabling, selection frame and mouse methods. A test builds a control from a
 * string of XML attributes, changes properties on it or on the panel's editor, and reads back both
 * the component and its property tree, which have to agree. Selection changes and label texts
 * travel as messages, so those tests call deliverMessages() before they look. Two tests take their
 * expected values from JUCE itself instead of a written table, and one drives a real pointer and
 * skips itself where there is none.
 */
#include "components/NuvraComponent.h"
#include "components/NuvraToggleButton.h"
#include "panel_editor/NuvraComponentResizableBorder.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/UserActions.h"

namespace
{
struct ComponentBase : testing::Test, ModulatorRig
{
    // The attributes are pasted into the XML as they are, so their values need single quotes and
    // must be valid XML already. They must also name a uiType, because a modulator has no
    // component without one and the last line dereferences the pointer unchecked.
    NuvraComponent& create(const juce::String& attributes, const juce::String& name = "control")
    {
        auto& modulator = addModulator(name, CC, 7);
        modulator.createComponent(juce::ValueTree::fromXml("<component " + attributes + "/>"));
        return *modulator.getComponent();
    }

    NuvraPanelEditor& editor() { return *panel.getEditor(true); }
};
} // namespace

// The order counts because scripts and saved files see the properties as the tree lists them, and
// a ValueTree keeps its properties in the order they were first set.
TEST_F(ComponentBase, WritesItsDefaultsInOrderWithTheirTypes)
{
    const auto tree = create("uiType='uiFuture'", "Cutoff").getObjectTree();

    const juce::StringArray order{"componentVisibility",
                                  "componentSentBack",
                                  "componentMouseCursor",
                                  "componentDisabled",
                                  "componentIsLocked",
                                  "componentSnapSize",
                                  "componentGroupName",
                                  "componentGroupped",
                                  "componentRadioGroupId",
                                  "componentRadioGroupNotifyMidi",
                                  "componentVisibleName",
                                  "componentLabelVisible",
                                  "componentLabelAlwaysOnTop",
                                  "componentLabelPosition",
                                  "componentLabelWidth",
                                  "componentLabelHeight",
                                  "componentLabelJustification",
                                  "componentLabelFont",
                                  "componentLabelColour",
                                  "componentEffect",
                                  "componentEffectRadius",
                                  "componentEffectColour",
                                  "componentEffectOffsetX",
                                  "componentEffectOffsetY",
                                  "componentExcludedFromLabelDisplay",
                                  "componentValueDecimalPlaces",
                                  "componentLuaMouseMoved",
                                  "componentLuaMouseDown",
                                  "componentLuaMouseUp",
                                  "componentLuaMouseDrag",
                                  "componentLuaMouseDoubleClick",
                                  "componentLuaMouseEnter",
                                  "componentLuaMouseExit"};

    // Goes by index over the 33 names above and no further, so whatever follows them, such as
    // uiType, is not checked for its place.
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(tree.getPropertyName(i).toString(), order[i]) << i;

    // The type is asked for separately because juce::var compares a string with a number by its
    // text: var("14") equals var(14), so the equality below would also pass for an int.
    EXPECT_TRUE(tree[Ids::componentLabelHeight].isString());
    EXPECT_EQ(tree[Ids::componentLabelHeight], juce::var("14"));
    EXPECT_TRUE(tree[Ids::componentEffect].isInt());
    EXPECT_EQ(tree[Ids::componentVisibleName], juce::var("Cutoff"));
    EXPECT_EQ(tree[Ids::componentMouseCursor], juce::var(2));
    EXPECT_EQ(tree[Ids::componentLuaMouseExit], juce::var(noneChoice));
    // The panel's look is the light one: black value text.
    EXPECT_EQ(tree[Ids::componentLabelColour], juce::var("ff000000"));
    EXPECT_EQ(tree[Ids::uiType], juce::var("uiFuture")) << "the saved type stays";
}

// The name has to be in the label as soon as the control exists, and setting it must not leave a
// change message in the queue.
TEST_F(ComponentBase, ShowsItsNameFromTheStartAndAnnouncesNoChangeOfIt)
{
    struct Heard : juce::Value::Listener
    {
        void valueChanged(juce::Value&) override { ++count; }
        int count = 0;
    };

    for (const auto* type : {"uiFuture", "uiSlider", "uiButton"})
    {
        SCOPED_TRACE(type);
        auto& control = create("uiType='" + juce::String(type) + "'", juce::String("Cutoff") + type);
        auto& label = control.getNameLabel();
        EXPECT_EQ(label.getText(), juce::String("Cutoff") + type);

        // A message still on its way would tell anyone who listens to the text of a change that never was.
        Heard heard;
        // This copy of the Value shares its source with the label but has its own listeners. A
        // change message queued while the control was built is handed out when messages are
        // delivered, so it would reach even this listener, which was added afterwards.
        auto text = label.getTextValue();
        text.addListener(&heard);
        deliverMessages();
        EXPECT_EQ(heard.count, 0);
        EXPECT_EQ(text.toString(), label.getText());
        // The listener goes before the end of the loop body, while both it and the Value that
        // points to it still exist.
        text.removeListener(&heard);
    }
}

TEST_F(ComponentBase, ARestoredControlShowsItsOwnModulatorsNameUnlessItWasSavedWithOne)
{
    // The modulator, the control's type, a visible name saved with it, what the control shows.
    const std::tuple<const char*, const char*, const char*, const char*> controls[] = {
        {"volume", "uiSlider", nullptr, "volume"},  {"mute", "uiButton", nullptr, "mute"},
        {"wave", "uiCombo", nullptr, "wave"},       {"cutoff", "uiImageSlider", "Filter", "Filter"},
        {"resonance", "uiSlider", "", "resonance"},
    };

    auto saved = makeSavedPanel("Names");
    for (const auto& [name, type, visibleName, shown] : controls)
    {
        // A nullptr leaves the property out of the saved tree altogether, whereas "" saves it as
        // an empty text. The two cases are told apart again when the stored property is read
        // below.
        juce::ValueTree control(Ids::component, {{Ids::uiType, type}});
        if (visibleName != nullptr)
            control.setProperty(Ids::componentVisibleName, visibleName, nullptr);
        juce::ValueTree modulator(Ids::modulator, {{Ids::name, name}});
        modulator.appendChild(control, nullptr);
        saved.appendChild(modulator, nullptr);
    }

    auto& restored = *manager.addPanel(saved);
    for (const auto& [name, type, visibleName, shown] : controls)
    {
        SCOPED_TRACE(name);
        auto& control = *restored.getModulatorByName(name)->getComponent();
        EXPECT_EQ(control.getNameLabel().getText(), shown);
        EXPECT_EQ(control.getVisibleName(), shown);
        // The label and the stored property can differ. Without a saved name the modulator's name
        // is stored too, but a saved "" stays "" in the tree while the label shows "resonance".
        EXPECT_EQ(control.getProperty(Ids::componentVisibleName).toString(),
                  visibleName == nullptr ? name : visibleName);
    }
    // Filling in the missing names during the restore must not count as an edit, or a panel would
    // ask to be saved right after it was opened.
    EXPECT_FALSE(restored.hasUnsavedChanges());
}

TEST_F(ComponentBase, TakesItsEffectAndDrawsItWithTheLatestRadius)
{
    auto& control = create("uiType='uiToggleButton' componentEffectColour='0xffff0000' componentRectangle='0 0 88 48'");
    EXPECT_EQ(control.getComponentEffect(), nullptr) << "none at first";

    // The effect is chosen by its name here, although the default in the tree is the int 0.
    control.setProperty(Ids::componentEffect, "Shadow");
    EXPECT_NE(dynamic_cast<juce::DropShadowEffect*>(control.getComponentEffect()), nullptr);
    control.setProperty(Ids::componentEffect, "No Effect");
    EXPECT_EQ(control.getComponentEffect(), nullptr);

    // Counts strongly red pixels. White has a red of 255 too, so green decides: for pure red laid
    // over white, green falls to 255 * (1 - alpha), which is below 120 only from an alpha of about
    // 0.53 up. The faint outer rim of a glow is therefore not counted.
    const auto reddish = [](const juce::Image& image)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt(x, y).getRed() > 150 && image.getPixelAt(x, y).getGreen() < 120 ? 1 : 0;
        return count;
    };

    control.setProperty(Ids::componentEffect, "Glow");
    ASSERT_NE(dynamic_cast<juce::GlowEffect*>(control.getComponentEffect()), nullptr);
    const auto narrow = Pictures::render(control, "component-glow-narrow", juce::Colours::white);
    // The effect object is in place already and has been drawn once. Radius and colour are changed
    // without choosing the effect again, so the next picture shows whether the new values reach
    // it.
    control.setProperty(Ids::componentEffectRadius, 6);
    const auto wide = Pictures::render(control, "component-glow-wide", juce::Colours::white);
    control.setProperty(Ids::componentEffectColour, "0xff0000ff");
    const auto blue = Pictures::render(control, "component-glow-blue", juce::Colours::white);

    EXPECT_GT(reddish(narrow), 20);
    // This is integer arithmetic: with 21 narrow pixels the limit is 63 / 2 = 31, so the wide glow
    // needs at least 32.
    EXPECT_GT(reddish(wide), reddish(narrow) * 3 / 2) << "a wider glow";
    // Blue over white lowers red and green equally, so no pixel of the glow can have red above 150
    // and green below 120 at once.
    EXPECT_EQ(reddish(blue), 0) << "the new colour";
}

TEST_F(ComponentBase, SnapsItsSizeToTheGridAndStoresItsBounds)
{
    auto& control = create("uiType='uiSlider' componentSnapSize='8' componentRectangle='3 4 40 40'");

    // Only the size is snapped: 13 / 8 is 1.6 and becomes 2 steps, 16, and 20 / 8 is 2.5 and
    // becomes 3 steps, 24. The position 3, 4 is off the grid and stays there.
    control.setSize(13, 20);
    EXPECT_EQ(control.getBounds(), juce::Rectangle(3, 4, 16, 24));
    EXPECT_EQ(control.getProperty(Ids::componentRectangle), juce::var("3 4 16 24"));

    // A coordinate exactly between two steps goes to the higher one on both sides of zero: 4 gives
    // 8, 12 gives 16, and -4 gives 0, not -8. Only from -5 is -8 the nearer step. 1000 is 125
    // steps of 8 and stays.
    const std::pair<int, int> snapped[] = {{0, 0}, {3, 0}, {4, 8}, {12, 16}, {-4, 0}, {-5, -8}, {1000, 1000}};
    for (const auto& [coordinate, expected] : snapped)
        EXPECT_EQ(control.snapToGrid(coordinate), expected) << coordinate;

    // A snap size of 0 means no grid, so the coordinate comes back unchanged. The case has to be
    // kept apart from any rounding that divides by the size.
    control.setProperty(Ids::componentSnapSize, 0);
    EXPECT_EQ(control.snapToGrid(13), 13);
}

TEST_F(ComponentBase, ARotatedControlKeepsItsRectangleAndLabel)
{
    auto& control = create("uiType='uiSlider' componentRectangle='10 10 60 60'");
    const auto label = control.getNameLabel().getBounds();

    // The turn is about 40, 40, the centre of the 60 by 60 rectangle at 10, 10. From here on,
    // setting bounds or position must neither overwrite the stored rectangle nor lay out the label
    // again.
    control.setTransform(juce::AffineTransform::rotation(0.5f, 40.0f, 40.0f));
    control.setBounds(20, 30, 90, 80);
    control.setTopLeftPosition(0, 0);

    EXPECT_EQ(control.getProperty(Ids::componentRectangle), juce::var("10 10 60 60"));
    EXPECT_EQ(control.getNameLabel().getBounds(), label);
}

TEST_F(ComponentBase, PlacesItsLabelAndLeavesTheRestToTheControl)
{
    // Each control is 100 by 60 with a label 14 high by default. At the top or bottom a label
    // without a width spans the full 100 and takes its height from the usable area: 60 - 14 = 46.
    // At the left or right it takes its width instead and is centred vertically: (60 - 14) / 2 =
    // 23. A narrower label at the top still takes the whole strip, so the usable width stays 100.
    const struct
    {
        const char* attributes;
        // Both are in the control's own coordinates, so its position 5, 5 does not show in them.
        // An empty label rectangle means that the label's place is not checked.
        juce::Rectangle<int> label, usable;
    } cases[] = {
        {"componentLabelPosition='top'", {0, 0, 100, 14}, {0, 14, 100, 46}},
        {"componentLabelPosition='bottom'", {0, 46, 100, 14}, {0, 0, 100, 46}},
        {"componentLabelPosition='left' componentLabelWidth='30'", {0, 23, 30, 14}, {30, 0, 70, 60}},
        {"componentLabelPosition='right' componentLabelWidth='30'", {70, 23, 30, 14}, {0, 0, 70, 60}},
        {"componentLabelPosition='top' componentLabelHeight='20' componentLabelWidth='50'",
         {0, 0, 50, 20},
         {0, 20, 100, 40}},
        {"componentLabelPosition='top' componentLabelVisible='0'", {}, {0, 0, 100, 60}},
        {"componentLabelPosition='middle'", {}, {0, 0, 100, 60}}, // the label stays where it was
    };

    for (const auto& [attributes, label, usable] : cases)
    {
        SCOPED_TRACE(attributes);
        auto& control = create("uiType='uiSlider' componentRectangle='5 5 100 60' " + juce::String(attributes));
        if (!label.isEmpty())
        {
            EXPECT_EQ(control.getNameLabel().getBounds(), label);
        }
        EXPECT_EQ(control.getUsableRect(), usable);
    }
}

TEST_F(ComponentBase, AHiddenControlShowsFaintlyInEditMode)
{
    // The editor is set up before the control is made, so the control comes into a panel that is
    // already in edit mode.
    editor().setProperty(Ids::uiPanelInvisibleComponentAlpha, 0.25);
    editor().setProperty(Ids::uiPanelEditMode, true);
    auto& control = create("uiType='uiSlider'");

    // Two ways lead to a faint control, and they give different alphas. Hiding it during editing
    // gives 0.5, although the panel's property says 0.25; entering edit mode with a hidden
    // control, further down, applies the 0.25.
    control.setProperty(Ids::componentVisibility, false);
    EXPECT_TRUE(control.isVisible());
    // The comparison needs a tolerance because JUCE keeps a component's alpha in eight bits, so
    // 0.5 and 0.25 do not come back exactly.
    EXPECT_NEAR(control.getAlpha(), 0.5f, 0.01f);

    editor().setProperty(Ids::uiPanelEditMode, false);
    EXPECT_FALSE(control.isVisible());
    editor().setProperty(Ids::uiPanelEditMode, true);
    EXPECT_TRUE(control.isVisible());
    EXPECT_NEAR(control.getAlpha(), 0.25f, 0.01f);
}

TEST_F(ComponentBase, DisablesItsChildrenAndFreesTheInnerOneAfterEditing)
{
    auto& control = create("uiType='uiToggleButton'");
    // A dynamic_cast to a reference throws when the type does not match, so the test fails here
    // and does not go on with a wrong button.
    auto& button = dynamic_cast<NuvraToggleButton&>(control).getButton();

    control.setProperty(Ids::componentDisabled, true);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_FALSE(control.getNameLabel().isEnabled());
    EXPECT_FALSE(control.getResizableFrame().isEnabled());

    // This property makes edit mode act on the inner control, so it is set before the mode is
    // switched.
    editor().setProperty(Ids::uiPanelDisabledOnEdit, true);
    editor().setProperty(Ids::uiPanelEditMode, true);
    editor().setProperty(Ids::uiPanelEditMode, false);
    // componentDisabled is still true at this point. Leaving edit mode frees the inner control
    // regardless, while the label and the frame stay disabled.
    EXPECT_TRUE(button.isEnabled()) << "leaving edit mode enables the inner control";
    EXPECT_FALSE(control.getNameLabel().isEnabled());
    EXPECT_FALSE(control.getResizableFrame().isEnabled());

    // With the property cleared, only edit mode can be what disables the button next, and it
    // leaves the label alone.
    control.setProperty(Ids::componentDisabled, false);
    editor().setProperty(Ids::uiPanelEditMode, true);
    EXPECT_FALSE(button.isEnabled()) << "editing disables it";
    EXPECT_TRUE(control.getNameLabel().isEnabled());
}

TEST_F(ComponentBase, WritesValuesWithItsDecimalPlaces)
{
    // Zero or fewer places does not mean rounding to a whole number but writing the value as it
    // is: 0.5 stays "0.5" and 64.25 stays "64.25". A positive count is exact, so 2.0 is padded to
    // "2.00" with two places and 0.26 is rounded to "0.3" with one.
    const struct
    {
        int decimals;
        double value;
        const char* text;
    } cases[] = {{0, 2.0, "2"}, {0, 0.5, "0.5"}, {-1, 64.25, "64.25"}, {2, 2.0, "2.00"}, {1, 0.26, "0.3"}};

    auto& control = create("uiType='uiSlider'");
    for (const auto& [decimals, value, text] : cases)
    {
        control.setProperty(Ids::componentValueDecimalPlaces, decimals);
        EXPECT_EQ(control.getTextForValue(value), text) << decimals << " " << value;
    }
}

TEST_F(ComponentBase, ShowsItsFrameWhileSelectedUnlessLocked)
{
    auto& canvas = *editor().getCanvas();
    // Adding by type gives the control the toggle button's own default size, 88 by 48, at the
    // given position.
    auto& control = *canvas.addComponentOfType(Ids::uiToggleButton, {40, 50});
    auto& selection = editor().getSelection();
    EXPECT_EQ(control.getBounds(), juce::Rectangle(40, 50, 88, 48));

    selection.selectOnly(&control);
    // The control learns of the selection through a message, so the frame changes only once
    // messages have been delivered. The same holds after each change of the selection below.
    deliverMessages();
    EXPECT_TRUE(control.getResizableFrame().isVisible());
    EXPECT_EQ(control.getResizableFrame().getBounds(), control.getLocalBounds());

    selection.deselectAll();
    deliverMessages();
    EXPECT_FALSE(control.getResizableFrame().isVisible());

    control.setProperty(Ids::componentIsLocked, true);
    selection.selectOnly(&control);
    deliverMessages();
    EXPECT_FALSE(control.getResizableFrame().isVisible()) << "locked";

    // The frame resizes the control as a drag of its corner would.
    control.setProperty(Ids::componentIsLocked, false);
    // The control is still selected from before it was unlocked. Clearing the selection first
    // makes the next selectOnly() a new selection, which is what brings the frame up.
    selection.deselectAll();
    selection.selectOnly(&control);
    deliverMessages();
    // The frame fills the control's local bounds, so its corner is the picture's pixel 0, 0, and
    // on a white ground a drawn frame shows there.
    const auto frame = Pictures::render(control, "component-selected", juce::Colours::white);
    EXPECT_THAT(frame.getPixelAt(0, 0), testing::Not(IsNearColour(juce::Colours::white)));

    // A control that goes leaves the selection.
    panel.removeModulator(&control.getOwner());
    // Only the selection is asked from here on, since the control belonged to the modulator that
    // has just been removed.
    EXPECT_EQ(selection.getNumSelected(), 0);
}

TEST_F(ComponentBase, ARealMouseResizesASelectedControlByItsFrameAndItsMethodsHearTheFrameAndTheLabel)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    // Each pair holds the property that names a Lua method and the name of the method it is given.
    const char* methods[][2] = {{"componentLuaMouseDown", "down"},
                                {"componentLuaMouseDrag", "drag"},
                                {"componentLuaMouseUp", "up"},
                                {"componentLuaMouseEnter", "enter"},
                                {"componentLuaMouseExit", "exit"}};
    auto& canvas = *editor().getCanvas();
    auto& control = *canvas.addComponentOfType(Ids::uiToggleButton, {40, 50});
    for (const auto& [property, method] : methods)
    {
        // Each method adds its own name and a space to the global "heard", so the text records the
        // calls in order. "heard or ''" covers the first call, when the global is still nil.
        addLuaMethod(panel, method,
                     juce::String("function ") + method + "(c, e) heard = (heard or '') .. '" + method + " ' end");
        control.setProperty(property, method);
    }
    editor().setProperty(Ids::uiPanelEditMode, true);
    editor().setBounds(200, 200, 400, 300);
    // Real pointer events reach windows only, so the editor has to be on the desktop and visible,
    // and the test must wait for its window before it moves the pointer.
    editor().addToDesktop(0);
    editor().setVisible(true);
    XInput input;
    ASSERT_TRUE(input.waitForWindow(editor()));
    settledCentre(input, editor());

    editor().getSelection().selectOnly(&control);
    deliverMessages();
    auto& frame = control.getResizableFrame();
    ASSERT_TRUE(frame.isVisible());
    const auto heard = [&] { return evalLua(panel, "heard"); };
    // An assignment is a statement in Lua, so it is wrapped in a function that is called on the
    // spot, which makes it an expression like the one above.
    const auto forget = [&] { evalLua(panel, "(function() heard = nil end)()"); };

    // The right edge of the frame, halfway down: below the label, outside the button.
    const auto edge = frame.getScreenBounds().getCentre().withX(frame.getScreenBounds().getRight() - 3);
    // The pointer starts 27 pixels outside the control, and what was heard on the way there is
    // dropped. The drag therefore has to begin with an enter.
    input.moveTo(edge + juce::Point(30, 0));
    input.settle(100);
    forget();
    input.drag(edge, edge + juce::Point(30, 0));
    input.settle(200);
    // The pointer moves 30 to the right and takes the edge along: 88 + 30 = 118. Position and
    // height stay, and the stored rectangle follows.
    EXPECT_EQ(control.getBounds(), juce::Rectangle(40, 50, 88 + 30, 48)) << "wider by the drag";
    EXPECT_EQ(control.getProperty(Ids::componentRectangle).toString(), "40 50 118 48");
    EXPECT_EQ(frame.getBounds(), control.getLocalBounds()) << "the frame follows";
    // The number of drag events depends on how the movement is split up, so one or more will do.
    // The pattern has to match the whole text, and the end is left open for events after the
    // release, such as an exit.
    EXPECT_THAT(heard().toStdString(), testing::MatchesRegex("enter down (drag )+up .*"));

    // The name label is above the frame: a press there reaches the control's methods too.
    const auto onLabel = control.getNameLabel().getScreenBounds().getCentre();
    input.moveTo(onLabel);
    input.settle(100);
    // Forgetting after the pointer has come to rest drops the enter, so the click alone must give
    // exactly "down up ".
    forget();
    input.click(onLabel);
    input.settle(200);
    EXPECT_EQ(heard(), "down up ");

    editor().removeFromDesktop();
}

TEST_F(ComponentBase, APastedControlBringsItsLinksAndExportAtOnce)
{
    // The link names this modulator, so it is there before the paste.
    create("uiType='uiSlider'", "target");
    const auto copied = juce::ValueTree::fromXml(
        "<modulator name='copy' modulatorVstExported='1' modulatorLinkedToModulator='target' vstIndex='9'>"
        "<component uiType='uiToggleButton' componentRectangle='10 10 88 48'/></modulator>");

    // The tree describes a whole modulator with its component inside. The properties are read
    // straight after the call, without delivering messages, because link and export have to be set
    // by the time it returns.
    auto* pasted = editor().getCanvas()->addNewComponent(copied);
    ASSERT_NE(pasted, nullptr);
    auto& modulator = pasted->getOwner();
    EXPECT_EQ(modulator.getProperty(Ids::modulatorLinkedToModulator), juce::var("target"));
    EXPECT_TRUE((bool) modulator.getProperty(Ids::modulatorVstExported));
    EXPECT_EQ(pasted->getParentComponent(), editor().getCanvas()->getTopVisibleLayer());
}

TEST_F(ComponentBase, ARestoredKnobHoldsEveryPropertyInOrderWithItsType)
{
    // What a script and a saved file see of a knob restored from a tree with some properties of its own: the
    // defaults in their order, the saved values in their places with the saved types, the unknown ones after them.
    auto& modulator = addModulator("Cutoff", CC, 7);
    // XML attributes arrive as strings, and the types in the table below show it: the saved
    // uiSliderMax is the string "99", while the default uiSliderMin beside it is the int 0.
    modulator.createComponent(juce::ValueTree::fromXml(
        "<component uiType='uiSlider' componentRectangle='10 20 80 90' componentVisibleName='Shown'"
        " componentLabelPosition='bottom' componentLabelColour='ff102030' futureProperty='kept' uiSliderMax='99'"
        " componentSnapSize='0'><childOfControl a='1'/></component>"));
    auto& control = *modulator.getComponent();
    const auto tree = control.getObjectTree();

    // The table holds the complete tree in order. The last three rows are the properties for which
    // there is no default, and uiType comes at the very end although the XML has it first.
    const struct
    {
        const char* name;
        // One of the letters that typeOf gives below.
        const char* type;
        // The value as text, in which a bool reads "1" or "0".
        const char* value;
    } expected[] = {
        {"componentVisibility", "b", "1"},
        {"componentSentBack", "b", "0"},
        {"componentMouseCursor", "i", "2"},
        {"componentDisabled", "b", "0"},
        {"componentIsLocked", "b", "0"},
        {"componentSnapSize", "s", "0"},
        {"componentGroupName", "s", ""},
        {"componentGroupped", "b", "0"},
        {"componentRadioGroupId", "i", "0"},
        {"componentRadioGroupNotifyMidi", "b", "1"},
        {"componentVisibleName", "s", "Shown"},
        {"componentLabelVisible", "b", "1"},
        {"componentLabelAlwaysOnTop", "b", "1"},
        {"componentLabelPosition", "s", "bottom"},
        {"componentLabelWidth", "i", "0"},
        {"componentLabelHeight", "s", "14"},
        {"componentLabelJustification", "s", "centred"},
        {"componentLabelFont", "s", "<Sans-Serif>;12;0;0;0;0;1;3"},
        {"componentLabelColour", "s", "ff102030"},
        {"componentEffect", "i", "0"},
        {"componentEffectRadius", "i", "1"},
        {"componentEffectColour", "s", "0xff000000"},
        {"componentEffectOffsetX", "i", "0"},
        {"componentEffectOffsetY", "i", "0"},
        {"componentExcludedFromLabelDisplay", "b", "0"},
        {"componentValueDecimalPlaces", "i", "0"},
        {"componentLuaMouseMoved", "s", "-- None"},
        {"componentLuaMouseDown", "s", "-- None"},
        {"componentLuaMouseUp", "s", "-- None"},
        {"componentLuaMouseDrag", "s", "-- None"},
        {"componentLuaMouseDoubleClick", "s", "-- None"},
        {"componentLuaMouseEnter", "s", "-- None"},
        {"componentLuaMouseExit", "s", "-- None"},
        {"uiSliderMin", "i", "0"},
        {"uiSliderMax", "s", "99"},
        {"uiSliderInterval", "i", "1"},
        {"uiSliderSetNotificationOnlyOnRelease", "b", "0"},
        {"uiSliderDoubleClickEnabled", "b", "1"},
        {"uiSliderDoubleClickValue", "i", "0"},
        {"uiSliderVelocitySensitivity", "d", "1.0"},
        {"uiSliderVelocityThreshold", "i", "1"},
        {"uiSliderVelocityOffset", "d", "0.0"},
        {"uiSliderVelocityMode", "b", "0"},
        {"uiSliderVelocityModeKeyTrigger", "b", "1"},
        {"uiSliderSpringMode", "b", "0"},
        {"uiSliderSpringValue", "i", "0"},
        {"uiSliderMouseWheelInterval", "i", "1"},
        {"uiSliderLookAndFeel", "s", "Default"},
        {"uiSliderLookAndFeelIsCustom", "b", "0"},
        {"uiSliderPopupBubble", "b", "0"},
        {"uiSliderStyle", "s", "RotaryVerticalDrag"},
        {"uiSliderRotaryOutlineColour", "s", "ffffffff"},
        {"uiSliderRotaryFillColour", "s", "ff42a2c8"},
        {"uiSliderThumbColour", "s", "ffa9a9a9"},
        {"uiSliderTrackColour", "s", "ff42a2c8"},
        {"uiSliderIncDecButtonColour", "s", "ffffffff"},
        {"uiSliderIncDecTextColour", "s", "ff000000"},
        {"uiSliderTrackCornerSize", "i", "5"},
        {"uiSliderThumbCornerSize", "i", "3"},
        {"uiSliderThumbWidth", "i", "0"},
        {"uiSliderThumbHeight", "i", "0"},
        {"uiSliderThumbFlatOnLeft", "b", "0"},
        {"uiSliderThumbFlatOnRight", "b", "0"},
        {"uiSliderThumbFlatOnTop", "b", "0"},
        {"uiSliderThumbFlatOnBottom", "b", "0"},
        {"uiSliderValuePosition", "i", "4"},
        {"uiSliderValueWidth", "i", "64"},
        {"uiSliderValueHeight", "i", "10"},
        {"uiSliderValueTextJustification", "s", "centred"},
        {"uiSliderValueFont", "s", "<Sans-Serif>;12;0;0;0;0;1;3"},
        {"uiSliderValueTextColour", "s", "ff000000"},
        {"uiSliderValueHighlightColour", "s", "66a9a9a9"},
        {"uiSliderValueBgColour", "s", "0x00ffffff"},
        {"uiSliderValueOutlineColour", "s", "0x00ffffff"},
        {"futureProperty", "s", "kept"},
        {"componentRectangle", "s", "10 20 80 90"},
        {"uiType", "s", "uiSlider"},
    };

    // Any other type, such as a 64-bit integer, gives "?", which matches no row of the table.
    const auto typeOf = [](const juce::var& value) {
        return value.isString() ? "s" : value.isInt() ? "i" : value.isBool() ? "b" : value.isDouble() ? "d" : "?";
    };

    // This has to stop the test on a mismatch, because the loop runs over the tree and a longer
    // one would read past the end of the table.
    ASSERT_EQ(tree.getNumProperties(), (int) std::size(expected));
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName(i);
        SCOPED_TRACE(name.toString());
        EXPECT_EQ(name.toString(), expected[i].name) << i;
        // Both sides are plain C strings, so their characters are compared and not their
        // addresses.
        EXPECT_STREQ(typeOf(tree[name]), expected[i].type);
        EXPECT_EQ(tree[name].toString(), expected[i].value);
    }

    EXPECT_EQ(tree.getNumChildren(), 1);
    EXPECT_EQ(tree.getChild(0)["a"], juce::var("1"));
    EXPECT_EQ(tree.getParent(), modulator.getObjectTree()) << "joined its modulator once restored";

    // What the user sees follows the same values.
    EXPECT_EQ(control.getBounds(), juce::Rectangle(10, 20, 80, 90));
    auto& label = control.getNameLabel();
    // The label sits at 90 - 14 = 76, and its stored width of 0 gives it the full 80 of the
    // control.
    EXPECT_EQ(label.getBounds(), juce::Rectangle(0, 76, 80, 14)) << "below";
    EXPECT_EQ(label.getText(), "Shown");
    EXPECT_TRUE(label.isVisible());
    EXPECT_EQ(label.findColour(juce::Label::textColourId), juce::Colour(0xff102030));
    EXPECT_EQ(label.getFont().getHeight(), 12.0f);
    // The tooltip takes the panel's look, which the knob has no parent yet to inherit.
    EXPECT_EQ(control.findColour(juce::TooltipWindow::textColourId), juce::Colour(0xff000000));
    EXPECT_EQ(control.findColour(juce::TooltipWindow::backgroundColourId), juce::Colour(0xff42a2c8));
    EXPECT_EQ(control.findColour(juce::TooltipWindow::outlineColourId), juce::Colour(0x00000000));
}

// Walks through the places a colour is looked for: the control's own setting first, then the look
// inherited from its parent, and the panel's look as long as there is no parent.
TEST_F(ComponentBase, FindsItsDefaultColoursWhereItsLookWillBe)
{
    auto& control = create("uiType='uiFuture'");
    const int colourId = juce::Slider::textBoxTextColourId;
    ASSERT_EQ(control.getParentComponent(), nullptr);
    EXPECT_EQ(control.findDefaultColour(colourId), editor().getLookAndFeel().findColour(colourId))
        << "the panel's look before the canvas hands it over";

    juce::LookAndFeel_V4 parentLook;
    parentLook.setColour(colourId, juce::Colours::orange);
    juce::Component parent;
    parent.setLookAndFeel(&parentLook);
    // The parent does not take ownership, and the control is taken out again below before this
    // local parent is destroyed.
    parent.addChildComponent(control);
    EXPECT_EQ(control.findDefaultColour(colourId), juce::Colours::orange) << "the look it inherits";

    control.setColour(colourId, juce::Colours::teal);
    EXPECT_EQ(control.findDefaultColour(colourId), juce::Colours::teal) << "its own";
    parent.removeChildComponent(&control);
    EXPECT_EQ(control.findDefaultColour(colourId), juce::Colours::teal) << "its own, without a parent too";

    // Its own colours are found under the framework's names, whoever set them.
    const int otherId = juce::Slider::thumbColourId;
    // JUCE keeps a component's own colours in its property set under "jcclr_" and the id in hex.
    // Removing the entry directly bypasses the Component methods, so the search has to read the
    // property set itself and not a note of colours set earlier.
    control.getProperties().remove("jcclr_" + juce::String::toHexString(colourId));
    control.setColour(otherId, juce::Colours::plum);
    EXPECT_EQ(control.findDefaultColour(colourId), editor().getLookAndFeel().findColour(colourId));
    EXPECT_EQ(control.findDefaultColour(otherId), juce::Colours::plum);
    parent.setLookAndFeel(nullptr);
}

TEST_F(ComponentBase, ReadsItsRectangleAsTheFrameworkDoes)
{
    auto& control = create("uiType='uiToggleButton' componentRectangle='1 1 10 10'");
    // Plain rectangles are mixed with signs, leading zeros, very long numbers, other separators,
    // missing or surplus parts and plain letters. The expected bounds come from JUCE's own parser,
    // so the control has to agree with it on malformed text too.
    const char* texts[] = {
        "10 20 80 90",      "-5 -6 30 40", "007 008 9 9", "-0 3 4 5", "999999999 1 2 3",
        "1234567890 1 2 3", "1  2 3 4",    "1,2;3 4",     " 1 2 3 4", "1 2 3",
        "1 2 3 4 5",        "1 2 3 4x",    "+1 2 3 4",    "1 2 - 4",  "",
        "a b c d",          "1\t2\n3 4",   "2 3 4 5 ",
    };

    for (const auto* text : texts)
    {
        SCOPED_TRACE(text);
        control.setProperty(Ids::componentRectangle, text);
        EXPECT_EQ(control.getBounds(), juce::Rectangle<int>::fromString(text));
        // Moved, it writes its bounds back as the framework writes them: "007" and "-0" are not kept.
        if (control.getBounds() != juce::Rectangle(1, 1, 10, 10))
        {
            // Bounds are written back only when the control really moves, so "007 008 9 9" ends up
            // as "7 8 9 9". A text that meant the bounds it already had would move nothing, hence
            // the condition.
            EXPECT_EQ(control.getProperty(Ids::componentRectangle).toString(), control.getBounds().toString());
        }

        // Back to bounds it has had before, as an undo does.
        control.setProperty(Ids::componentRectangle, "1 1 10 10");
        EXPECT_EQ(control.getBounds(), juce::Rectangle(1, 1, 10, 10));
    }
}

TEST_F(ComponentBase, WritesValuesWithoutDecimalPlacesAsTheFrameworkDoes)
{
    auto& control = create("uiType='uiSlider'");
    // Covers both zeros, whole numbers on either side of a million, where a C++ stream changes to
    // an exponent by default, fractions, very large and small values, the infinities and NaN.
    // Texts are compared, so NaN can be checked although it never equals itself.
    const double values[] = {0.0,
                             -0.0,
                             64.0,
                             -3.0,
                             127.0,
                             999999.0,
                             -999999.0,
                             1000000.0,
                             -1.0e6,
                             0.5,
                             -0.25,
                             123456.5,
                             1.0e-7,
                             2.0e9,
                             -2.0e10,
                             1.0e300,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};

    // Zero and a negative count have to give the same text.
    for (const int decimals : {0, -1})
    {
        control.setProperty(Ids::componentValueDecimalPlaces, decimals);
        for (const double value : values)
            EXPECT_EQ(control.getTextForValue(value), juce::String(value)) << decimals << " " << value;
    }
}
