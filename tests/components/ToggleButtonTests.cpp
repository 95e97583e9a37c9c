/*
 * Drives a toggle button control through clicks, property changes, MIDI values and real X input,
 * then checks its state, its colours, its picture and the MIDI bytes that leave its modulator. A
 * test usually builds the control through the fixture, acts on it, lets queued messages run and
 * reads the bytes sent since the last reading. State is an index, 0 or 1, while the bytes carry
 * the number of the entry at that index. The tests of looks work on the same properties but
 * compare look objects and colour text, and one uses a subclass that watches when a look is
 * destroyed.
 */
#include "components/ControlWindow.h"
#include "components/NuvraDrawingHelpers.h"
#include "components/NuvraToggleButton.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"
#include "support/XInput.h"

namespace
{
// GoogleTest builds a new fixture for each test, so the panel, the modulators and the record of
// sent bytes start afresh. In a test that loops over cases they are shared by the rounds, which is
// why the rounds drain what was sent before going on.
struct ToggleButton : testing::Test, ModulatorRig
{
    // The attributes are pasted into an XML element, so they must be written as name='value'
    // pairs. They are in the tree before the control is built from it, which makes this the path
    // of a restored control, not of a later property change. The cast to a reference throws if the
    // modulator made another kind of component.
    NuvraToggleButton& create(const juce::String& attributes = {})
    {
        // Controller 7 is the middle byte of the messages expected below: "b0 07 40" is a control
        // change on the first MIDI channel, controller 7, value 64.
        auto& modulator = addModulator("power", CC, 7);
        modulator.createComponent(juce::ValueTree::fromXml("<component uiType='uiToggleButton' " + attributes + "/>"));
        return dynamic_cast<NuvraToggleButton&>(*modulator.getComponent());
    }

    NuvraPanelEditor& editor() { return *panel.getEditor(true); }

    /** What the modulator sent once its update arrived. */
    juce::String delivered()
    {
        // The queue has to run first, as clicks and value changes reach the output through
        // messages. Reading also empties the record, so a second call returns an empty string
        // unless something new went out.
        deliverMessages();
        return sent();
    }
};

/** Records whether the look it was drawn with was still there when it was taken off it. */
struct WatchedToggle : NuvraToggleButton
{
    using NuvraToggleButton::NuvraToggleButton;

    // JUCE calls this once the new look is in place, while drawnWith still refers to the previous
    // one. A null reference at this point means that the old look was destroyed while the control
    // was still set to it.
    void lookAndFeelChanged() override
    {
        // On the first call there is no earlier look, so both parts are false and nothing is
        // judged. Later hadLook lets the check run even if the reference has gone null, which is
        // the very case to catch. The |= keeps a bad result through later good switches.
        if (drawnWith != nullptr || hadLook)
            releasedBeforeSwitch |= drawnWith.get() == nullptr;

        // Must follow the check above, which needs the old reference.
        drawnWith = &getLookAndFeel();
        hadLook = true;
    }

    // Weak, so that watching a look does not keep it alive; it turns null when the look is
    // destroyed.
    juce::WeakReference<juce::LookAndFeel> drawnWith;
    // Tells "no look seen yet" from "the look seen is gone", as drawnWith is null in both cases.
    bool hadLook = false;
    bool releasedBeforeSwitch = false;
};
} // namespace

TEST_F(ToggleButton, StartsOffWithItsDefaultsAndSize)
{
    auto& toggle = create();
    const auto& tree = toggle.getObjectTree();

    EXPECT_EQ(toggle.getBounds().getWidth(), 88);
    EXPECT_EQ(toggle.getBounds().getHeight(), 48);
    EXPECT_EQ(toggle.getButton().getButtonText(), "Button");
    EXPECT_EQ(toggle.getButton().getName(), "nuvraButton");
    EXPECT_EQ(tree[Ids::uiButtonLookAndFeel], juce::var("Default"));
    EXPECT_FALSE((bool) tree[Ids::uiButtonLookAndFeelIsCustom]);
    // Two entries, off and on, give the indexes 0 and 1, so the highest value is 1.
    EXPECT_EQ(toggle.getOwner().getMaxModulatorValue(), 1);
    EXPECT_FALSE(toggle.getToggleState());
    EXPECT_TRUE(toggle.isToggleButton());
    EXPECT_EQ(toggle.getComponentMaxValue(), 1.0);
}

TEST_F(ToggleButton, SendsTheNumberOfItsStateAndShowsBothForms)
{
    auto& toggle = create("uiButtonTrueValue='64' uiButtonFalseValue='3'");
    EXPECT_EQ(toggle.getOwner().getMaxModulatorValue(), 1) << "the range is of the index";

    // triggerClick() posts a message instead of clicking at once, so the state may be read only
    // after delivered() has run the queue. The click moves the index from 0 to 1, whose entry is
    // 64, hence the last byte 40 in hex.
    toggle.getButton().triggerClick();
    EXPECT_EQ(delivered(), "b0 07 40");
    EXPECT_EQ(toggle.getComponentValue(), 1.0);
    EXPECT_EQ(toggle.getComponentMidiValue(), 64);

    toggle.getButton().triggerClick();
    EXPECT_EQ(delivered(), "b0 07 03");
    EXPECT_EQ(toggle.getComponentValue(), 0.0);
    EXPECT_EQ(toggle.getComponentMidiValue(), 3);
}

TEST_F(ToggleButton, TakesMidiValuesByTheirEntry)
{
    const struct
    {
        const char* values;
        int midiValue;
        bool on;
        const char* sentAfter;
    } cases[] = {
        {"uiButtonTrueValue='64' uiButtonFalseValue='0'", 0, false, "b0 07 00"},
        {"uiButtonTrueValue='64' uiButtonFalseValue='0'", 64, true, "b0 07 40"},
        {"uiButtonTrueValue='64' uiButtonFalseValue='0'", 5, true, "b0 07 40"}, // in neither entry
        {"uiButtonTrueValue='9' uiButtonFalseValue='9'", 9, false, "b0 07 09"}, // the first entry wins
    };

    // Each round sets the same number twice, first silently and then with a change message. The
    // second call has to send although the control already stands at that entry.
    for (const auto& [values, midiValue, on, sentAfter] : cases)
    {
        SCOPED_TRACE(juce::String(values) + " " + juce::String(midiValue));
        auto& toggle = create(values);
        toggle.setComponentMidiValue(midiValue, false);
        EXPECT_EQ(toggle.getToggleState(), on);
        EXPECT_EQ(delivered(), "") << "silent without a change message";

        // What goes out is what it shows: the number of the entry it now stands at.
        toggle.setComponentMidiValue(midiValue, true);
        // The processor holds the index and not the MIDI number: 64 comes in and 1 is stored.
        EXPECT_EQ(toggle.getOwner().getProcessor().getValue(), on ? 1 : 0);
        // For the third case 5 goes in, matches neither entry, switches the toggle on and leaves
        // as 64, so the incoming number is not passed through.
        EXPECT_EQ(delivered(), sentAfter);
    }
}

TEST_F(ToggleButton, SetsItsStateWithOrWithoutTheClick)
{
    auto& toggle = create();

    toggle.setToggleState(true, false);
    EXPECT_TRUE(toggle.getToggleState());
    EXPECT_EQ(delivered(), "");

    // Back to off without a message, so that the next call is a real change from off to on. The
    // single message read afterwards covers both calls and shows that the first was silent.
    toggle.setToggleState(false, false);
    toggle.setToggleState(true, true);
    EXPECT_EQ(delivered(), "b0 07 01");

    // The modulator moves it back without an echo.
    toggle.getOwner().getProcessor().setValue({0, changedByLua});
    // Exactly one message is expected, the modulator's own. The toggle follows it to off, and the
    // second delivered() below would catch an answer that the toggle queued in turn.
    EXPECT_EQ(delivered(), "b0 07 00");
    EXPECT_FALSE(toggle.getToggleState());
    EXPECT_EQ(delivered(), "");
}

TEST_F(ToggleButton, ANewRadioGroupSwitchesItOffSilently)
{
    auto& toggle = create();
    // Switched on with its message, which is then delivered and thrown away, so that the last
    // check sees just what the new group causes.
    toggle.setToggleState(true, true);
    deliverMessages();
    sent();

    toggle.setProperty(Ids::componentRadioGroupId, 3);
    EXPECT_FALSE(toggle.getToggleState());
    EXPECT_EQ(delivered(), "");
}

TEST_F(ToggleButton, AnInternalFunctionTakesTheClickInstead)
{
    auto& toggle = create("componentInternalFunction='1'");
    ASSERT_TRUE(toggle.hasInternalFunction());

    toggle.getButton().triggerClick();
    deliverMessages();
    EXPECT_TRUE(toggle.getToggleState()) << "the drawn state toggles";
    EXPECT_EQ(sent(), "") << "no value is sent";
    EXPECT_EQ(dialogs().modalTitles, juce::StringArray("MIDI Settings")) << "the function ran";
}

TEST_F(ToggleButton, TakesItsColourDefaultsFromThePanelsLook)
{
    // Colours are compared as text, so the form counts as well: some defaults carry the 0x prefix
    // and others are bare hex digits.
    const struct
    {
        const char* look;
        const char *text, *off, *outline, *tick;
    } cases[] = {
        {"V2", "0xff000000", "0xff0000ff", "0x00000000", "0x00000000"},
        {"V4 Light", "0xff000000", "0x80000000", "0x60000000", "0xff000000"},
        // The framework's own V4 colours, whatever the dark scheme.
        {"V4 Dark", "ffffffff", "b2ffffff", "80ffffff", "ffffffff"},
    };

    for (const auto& [look, text, off, outline, tick] : cases)
    {
        SCOPED_TRACE(look);
        // Set before the control is created, because the new control takes its default colours
        // from the look the panel has then.
        editor().setProperty(Ids::uiPanelLookAndFeel, look);
        auto& toggle = create();
        EXPECT_EQ(toggle.getProperty(Ids::uiButtonTextColourOn), juce::var(text));
        EXPECT_EQ(toggle.getProperty(Ids::uiButtonColourOff), juce::var(off));
        EXPECT_EQ(toggle.getProperty(Ids::uiToggleButtonFocusOutline), juce::var(outline));
        EXPECT_EQ(toggle.getProperty(Ids::uiToggleButtontickColour), juce::var(tick));
        // Checks that the property has reached the inner button that is drawn. The hex parser
        // skips characters that are not hex digits, so "0x80000000" and "ffffffff" are both read
        // properly.
        EXPECT_EQ(toggle.getButton().findColour(juce::ToggleButton::tickColourId).getARGB(),
                  (juce::uint32) juce::String(tick).getHexValue64());
    }
}

TEST_F(ToggleButton, TakesItsOwnLookByNameOrFollowsThePanel)
{
    editor().setProperty(Ids::uiPanelLookAndFeel, "V4 Dark");
    // Added through the canvas to get a parent: a JUCE component without a look of its own uses
    // that of its nearest parent that has one. This is why "Default" can be tested by comparing
    // addresses.
    auto& toggle =
        *dynamic_cast<NuvraToggleButton*>(editor().getCanvas()->addComponentOfType(Ids::uiToggleButton, {10, 10}));
    // Reads the look anew at each call, since the object is replaced when the property changes. A
    // look that is not a V4 gives the Midnight scheme, so a comparison with Light fails cleanly
    // instead of using a null pointer.
    const auto scheme = [&]
    {
        auto* v4 = dynamic_cast<juce::LookAndFeel_V4*>(&toggle.getLookAndFeel());
        return v4 != nullptr ? v4->getCurrentColourScheme() : juce::LookAndFeel_V4::getMidnightColourScheme();
    };

    EXPECT_EQ(&toggle.getLookAndFeel(), &editor().getCanvas()->getLookAndFeel()) << "Default follows the panel";

    // The custom flag is still off, so the change of look also rewrites the colour properties.
    toggle.setProperty(Ids::uiButtonLookAndFeel, "V4 Light");
    EXPECT_TRUE(scheme() == juce::LookAndFeel_V4::getLightColourScheme());
    EXPECT_EQ(toggle.getProperty(Ids::uiButtonColourOff), juce::var("0x80000000")) << "the light column";
    EXPECT_EQ(toggle.getProperty(Ids::componentLabelColour), juce::var("ffffffff"));
    EXPECT_FALSE((bool) toggle.getProperty(Ids::uiButtonLookAndFeelIsCustom));

    toggle.setProperty(Ids::uiButtonLookAndFeel, "V2");
    EXPECT_NE(dynamic_cast<juce::LookAndFeel_V2*>(&toggle.getLookAndFeel()), nullptr);
    EXPECT_EQ(toggle.getProperty(Ids::uiButtonColourOff), juce::var("b2ffffff")) << "from the framework's V4";

    toggle.setProperty(Ids::uiButtonLookAndFeel, "V4");
    EXPECT_EQ(&toggle.getLookAndFeel(), &editor().getCanvas()->getLookAndFeel()) << "a bare V4 is none for a control";

    // Custom colours stay through a change of look, until "Default".
    toggle.setProperty(Ids::uiButtonColourOff, "0xff123456");
    toggle.setProperty(Ids::uiButtonLookAndFeelIsCustom, true);
    // With the flag set the look changes but the colours do not: without it, uiButtonColourOff
    // would become 0x80000000 again, as above.
    toggle.setProperty(Ids::uiButtonLookAndFeel, "V4 Light");
    EXPECT_TRUE(scheme() == juce::LookAndFeel_V4::getLightColourScheme());
    EXPECT_EQ(toggle.getProperty(Ids::uiButtonColourOff), juce::var("0xff123456"));

    // "Default" clears the flag and brings back the panel's dark colour, b2ffffff, in place of
    // 0xff123456.
    toggle.setProperty(Ids::uiButtonLookAndFeel, "Default");
    EXPECT_EQ(&toggle.getLookAndFeel(), &editor().getCanvas()->getLookAndFeel());
    EXPECT_FALSE((bool) toggle.getProperty(Ids::uiButtonLookAndFeelIsCustom));
    EXPECT_EQ(toggle.getProperty(Ids::uiButtonColourOff), juce::var("b2ffffff"));
}

// The flag is off here, yet the saved green survives: building from a saved tree does not refill
// the colours, while setting the look on a live control does.
TEST_F(ToggleButton, ARestoredLookKeepsTheSavedColours)
{
    auto& toggle =
        create("uiButtonLookAndFeel='V4 Grey' uiButtonColourOff='0xff00ff00' uiButtonLookAndFeelIsCustom='0'");

    auto* v4 = dynamic_cast<juce::LookAndFeel_V4*>(&toggle.getLookAndFeel());
    ASSERT_NE(v4, nullptr);
    EXPECT_TRUE(v4->getCurrentColourScheme() == juce::LookAndFeel_V4::getGreyColourScheme());
    EXPECT_EQ(toggle.getProperty(Ids::uiButtonColourOff), juce::var("0xff00ff00"));
    EXPECT_EQ(toggle.getButton().findColour(juce::TextButton::buttonColourId), juce::Colour(0xff00ff00));
}

TEST_F(ToggleButton, KeepsOnlyItsCurrentLookAndIsOffAnOldOneBeforeItGoes)
{
    auto& modulator = addModulator("watched");
    // Built directly, as the modulator's createComponent() would not make the watching subclass.
    const auto watched = std::make_unique<WatchedToggle>(modulator);
    // Weak references, so the list itself keeps no look alive.
    juce::Array<juce::WeakReference<juce::LookAndFeel>> looks;

    // Neighbouring names differ, so each step has to replace the look before it.
    for (const juce::String name :
         {"V4 Dark", "V3", "V4 Midnight", "V1", "V4 KorGold", "V2", "V4 Light", "V4 AkAPC", "V4 Grey", "V4 JetBlack"})
    {
        watched->setProperty(Ids::uiButtonLookAndFeel, name);
        looks.add(&watched->getLookAndFeel());
    }

    // Stops before the last look, which the control still uses.
    for (int i = 0; i < looks.size() - 1; ++i)
        EXPECT_EQ(looks[i].get(), nullptr) << "look " << i << " is released";
    EXPECT_EQ(looks.getLast().get(), &watched->getLookAndFeel());

    // None went while the control still drew with it.
    const auto last = looks.getLast();
    // Gives up the control's own look without putting another in its place, the one kind of
    // release the loop does not cover.
    watched->setProperty(Ids::uiButtonLookAndFeel, "Default");
    EXPECT_EQ(last.get(), nullptr);
    EXPECT_FALSE(watched->releasedBeforeSwitch);
}

TEST_F(ToggleButton, IsDrawnInTheLightAndDarkSchemes)
{
    for (const auto& scheme : Pictures::schemes)
    {
        SCOPED_TRACE(scheme);
        editor().setProperty(Ids::uiPanelLookAndFeel, "V4 " + scheme);
        auto& toggle =
            *dynamic_cast<NuvraToggleButton*>(editor().getCanvas()->addComponentOfType(Ids::uiToggleButton, {10, 10}));
        toggle.setProperty(Ids::uiToggleButtonText, "Power");
        toggle.setProperty(Ids::componentVisibleName, "Amp");
        const auto background = Pictures::backgroundOf(scheme);

        // The toggle is drawn off, switched silently and drawn again, so the two pictures differ
        // by the state alone.
        const auto off = Pictures::render(toggle, "toggle-off-" + scheme, background);
        toggle.setToggleState(true, false);
        const auto on = Pictures::render(toggle, "toggle-on-" + scheme, background);

        // Taken from the control's properties, so the expected colours follow the scheme.
        const auto text = colourFromText(toggle.getProperty(Ids::uiButtonTextColourOn));
        const auto tick = colourFromText(toggle.getProperty(Ids::uiToggleButtontickColour));
        EXPECT_GT(Pictures::countNear(off, {30, 14, 58, 24}, text, 60), 15) << "the button's text";
        EXPECT_GT(
            Pictures::countNear(off, {20, 0, 50, 14}, toggle.getNameLabel().findColour(juce::Label::textColourId), 60),
            8)
            << "the name above";
        const juce::Rectangle<int> box(4, 14, 20, 20);
        // Compared with the picture of the off state instead of zero, as the empty box may already
        // hold pixels close to the tick's colour.
        EXPECT_GT(Pictures::countNear(on, box, tick, 40), Pictures::countNear(off, box, tick, 40) + 4)
            << "the tick while on";
        EXPECT_GT(Pictures::countChanged(off, on, box, 30), 20);
        // This area runs from 30 to the right edge at 88 over the full height, so it holds the
        // text and the name.
        EXPECT_EQ(Pictures::countChanged(off, on, {30, 0, 58, 48}, 30), 0) << "only the box changes";
    }
}

TEST_F(ToggleButton, AUsersClickInAWindowTogglesItAndCallsItsMouseMethod)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    // The count is a Lua global that starts as nil, hence "presses or 0" for the first press.
    addLuaMethod(panel, "pressed", "function pressed(control, event) presses = (presses or 0) + 1 end");
    ControlWindow shown(panel);
    auto& toggle = shown.add<NuvraToggleButton>(Ids::uiToggleButton, 9);
    toggle.setProperty(Ids::componentLuaMouseDown, "pressed");

    XInput input;
    // Real input goes to whatever the display shows at that place, so the window must be up before
    // the click.
    ASSERT_TRUE(input.waitForWindow(shown.window));
    // In a control of 88 by 48 the centre is 44, 24, so the click lands at 24, 30, on the button
    // and below the name.
    input.click(toggle.getScreenBounds().getCentre().translated(-20, 6));
    // The click returns through the X server at a later time, so the state is waited for.
    EXPECT_TRUE(waitUntil([&] { return toggle.getToggleState(); }));
    deliverMessages();
    EXPECT_EQ(sent(), "b0 09 01");
    EXPECT_EQ(evalLua(panel, "presses"), "1") << "the press on the inner button reached the panel's method";

    toggle.setProperty(Ids::componentLuaMouseDown, noneChoice);
    // The second click still toggles and sends 0, which shows that it arrived and that just the
    // Lua method was left out.
    input.click(toggle.getScreenBounds().getCentre().translated(-20, 6));
    EXPECT_TRUE(waitUntil([&] { return !toggle.getToggleState(); }));
    deliverMessages();
    EXPECT_EQ(sent(), "b0 09 00");
    EXPECT_EQ(evalLua(panel, "presses"), "1") << "unbound at once";
}
