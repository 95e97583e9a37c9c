/*
 * Tests the button and the hyperlink from creation to the MIDI bytes they cause. A fixture builds
 * each control from XML attributes on a modulator of its own; a test then clicks it or changes a
 * property, lets the pending messages run and compares the shown text, the on state and what was
 * sent. Clicks and modulator updates travel as messages, so results may be read only after
 * delivery. Further tests drive a real window through X input, or render the controls and count
 * pixels by colour.
 */
#include "components/ControlWindow.h"
#include "components/NuvraButton.h"
#include "components/NuvraDrawingHelpers.h"
#include "components/NuvraHyperlink.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "shared/NuvraLauncher.h"
#include "support/ModulatorRig.h"
#include "support/OpenerRecorder.h"
#include "support/Pictures.h"
#include "support/XInput.h"

namespace
{
/** The panel looks that controls are pictured in, each with the scheme of the window around it. */
std::vector<std::pair<juce::String, juce::String>> lookAndSchemes()
{
    return {{"V4 Light", "Light"}, {"V4 Dark", "Dark"}, {"V2", "Light"}, {"V2", "Dark"}};
}

struct ButtonTest : testing::Test, ModulatorRig
{
    template <typename Widget = NuvraButton>
    Widget& create(const juce::String& attributes = {}, const char* type = "uiButton")
    {
        // The count keeps the names apart when a test creates several controls. They all share
        // controller 7, so a test that has to tell senders apart needs modulators of its own.
        auto& modulator = addModulator("button" + juce::String(++count), CC, 7);
        modulator.createComponent(
            juce::ValueTree::fromXml(juce::String("<component uiType='") + type + "' " + attributes + "/>"));
        // A cast to a reference throws when the component is of another type, so a wrong type
        // fails here and not in a later check.
        return dynamic_cast<Widget&>(*modulator.getComponent());
    }

    NuvraPanelEditor& editor() { return *panel.getEditor(true); }

    /** What the modulator sent once its update arrived. */
    juce::String delivered()
    {
        // Delivery comes first, because sent() would otherwise miss an update that is still on its
        // way.
        deliverMessages();
        return sent();
    }

    /** Clicks as a user does, and gives what was shown, the on state and what went out. */
    juce::String clickAndShow(juce::Button& inner, NuvraComponent& widget)
    {
        // JUCE posts this click as a message, so the text and state below are right only once
        // delivered() has run. A default button gives "True on b0 07 01" at its first click.
        inner.triggerClick();
        const auto out = delivered();
        return widget.getComponentText() + (widget.getToggleState() ? " on " : " off ") + out;
    }

    int count = 0;
};

} // namespace

TEST_F(ButtonTest, StartsAsAnOffButtonOfTheDefaultEntries)
{
    auto& button = create();

    EXPECT_EQ(button.getBounds().getWidth(), 88);
    EXPECT_EQ(button.getBounds().getHeight(), 64);
    EXPECT_EQ(button.getButton().getName(), "nuvraButton");
    EXPECT_EQ(button.getComponentText(), "False");
    EXPECT_TRUE(button.isToggleButton());
    EXPECT_FALSE(button.getToggleState());
    // The value is an index into the entries, so two of them give a maximum of 1.
    EXPECT_EQ(button.getComponentMaxValue(), 1.0);
    EXPECT_EQ(button.getProperty(Ids::componentInternalFunction), juce::var(noneChoice));
    EXPECT_FALSE((bool) button.getProperty(Ids::uiButtonLookAndFeelIsCustom));
    EXPECT_EQ(delivered(), "") << "a new button sends nothing";
}

TEST_F(ButtonTest, EachClickStepsToTheNextEntryAndSendsIt)
{
    // Each expected text holds the shown entry, the on state and the bytes sent. An entry with a
    // number sends that number and one without sends its index, in hexadecimal: "b=20" ends in 14,
    // "c=30" in 1e.
    const struct
    {
        const char* attributes;
        std::vector<const char*> clicks;
    } cases[] = {
        {"", {"True on b0 07 01", "False off b0 07 00", "True on b0 07 01"}},
        // A toggling button of three entries: the toggle rule brings the index back to 0 or 1.
        {"uiButtonContent='a&#10;b&#10;c'", {"b on b0 07 01", "c off b0 07 02", "b on b0 07 01", "c off b0 07 02"}},
        {"uiButtonContent='a=10&#10;b=20&#10;c=30' uiButtonIsToggle='0'",
         {"b off b0 07 14", "c off b0 07 1e", "a off b0 07 0a", "b off b0 07 14"}},
        // A single entry sends its number at every click.
        {"uiButtonContent='only=5' uiButtonIsToggle='0'", {"only off b0 07 05", "only off b0 07 05"}},
    };

    for (const auto& [attributes, clicks] : cases)
    {
        SCOPED_TRACE(attributes);
        // A new button for each case starts at index 0, so its first click shows the second entry.
        auto& button = create(attributes);
        for (const auto* expected : clicks)
            EXPECT_EQ(clickAndShow(button.getButton(), button), expected);
    }
}

TEST_F(ButtonTest, AnIndexOutsideTheMapShowsNothingAndTheNextClickWrapsToTheFirstEntry)
{
    auto& button = create("uiButtonContent='a=10&#10;b=20&#10;c=30' uiButtonIsToggle='0'");

    // The last valid index is 2. An index of 5 is kept, but it has no text, counts as MIDI value 0
    // and sends nothing.
    button.setComponentValue(5, false);
    EXPECT_EQ(button.getComponentText(), "");
    EXPECT_EQ(button.getComponentMidiValue(), 0);
    EXPECT_EQ(delivered(), "");

    EXPECT_EQ(clickAndShow(button.getButton(), button), "a off b0 07 0a");

    // A text that no entry has sets the index to -1, from where the next click leads to the first
    // entry too.
    button.setComponentText("nothing");
    EXPECT_EQ(button.getComponentValue(), -1.0);
    EXPECT_EQ(clickAndShow(button.getButton(), button), "a off b0 07 0a");

    button.setComponentText("c");
    EXPECT_EQ(button.getComponentValue(), 2.0);
    EXPECT_EQ(button.getComponentText(), "c");
    EXPECT_EQ(delivered(), "") << "a text set from a script is not sent";
}

TEST_F(ButtonTest, TheModulatorMovesItBackWithoutAnEcho)
{
    auto& button = create();
    // The modulator moves first here and the button follows. The first delivery holds the
    // modulator's own message; the empty second one shows that the button did not send it again.
    move(button.getOwner(), 1);
    EXPECT_EQ(delivered(), "b0 07 01");
    EXPECT_TRUE(button.getToggleState());
    EXPECT_EQ(button.getComponentText(), "True");
    EXPECT_EQ(delivered(), "");
}

TEST_F(ButtonTest, TrueAndFalseValuesSetTheModulatorsRangeUntilTheContentIsReadAgain)
{
    auto& button = create();
    // The two values become the ends of the modulator's range, whatever the number of entries.
    button.setProperty(Ids::uiButtonTrueValue, 127);
    button.setProperty(Ids::uiButtonFalseValue, 3);
    EXPECT_EQ(button.getOwner().getMaxModulatorValue(), 127);
    EXPECT_EQ(button.getOwner().getMinModulatorValue(), 3);

    // New content sets the range from the indices again: three entries give 0 to 2, and the 127
    // and 3 from before are gone.
    button.setProperty(Ids::uiButtonContent, "a\nb\nc");
    EXPECT_EQ(button.getOwner().getMaxModulatorValue(), 2);
    EXPECT_EQ(button.getOwner().getMinModulatorValue(), 0);
}

TEST_F(ButtonTest, AnInternalFunctionTakesTheClickAndLeavesTheValue)
{
    // Function 1 brings up the MIDI settings in place of a step to the next entry. The drawn state
    // still flips, so for this button it says nothing about the value.
    auto& button = create("componentInternalFunction='1'");
    button.getButton().triggerClick();
    deliverMessages();

    EXPECT_EQ(sent(), "");
    EXPECT_EQ(button.getComponentText(), "False");
    EXPECT_TRUE(button.getToggleState()) << "the framework flipped the drawn state first";
    EXPECT_EQ(dialogs().modalTitles, juce::StringArray("MIDI Settings"));
}

TEST_F(ButtonTest, SetToggleStateClicksOnlyWithAChangeMessage)
{
    auto& button = create();
    // Without the change message just the drawn state turns on; the entry stays "False" and
    // nothing is sent.
    button.setToggleState(true, false);
    EXPECT_EQ(delivered(), "");
    EXPECT_EQ(button.getComponentText(), "False");

    // Back to off first, so that the next call is a real change from off to on.
    button.setToggleState(false, false);
    button.setToggleState(true, true);
    EXPECT_EQ(delivered(), "b0 07 01");
    EXPECT_EQ(button.getComponentText(), "True");
}

TEST_F(ButtonTest, InARadioGroupAClickSwitchesTheOthersOffAndNeverItself)
{
    // Three on/off buttons of one group, each on a controller of its own.
    std::vector<NuvraButton*> buttons;
    // Controllers 20, 21 and 22 appear as 14, 15 and 16 in the sent bytes, which tells the members
    // apart.
    for (int i = 0; i < 3; ++i)
    {
        auto& modulator = addModulator("radio" + juce::String(i), CC, 20 + i);
        modulator.createComponent(juce::ValueTree::fromXml("<component uiType='uiButton' componentRadioGroupId='1'/>"));
        buttons.push_back(dynamic_cast<NuvraButton*>(modulator.getComponent()));
    }
    auto& outsider = create();

    // One digit per member and then the outsider's: "010 1" means that the second member and the
    // outsider are on.
    const auto states = [&]
    {
        juce::String text;
        for (auto* button : buttons)
            text << (button->getToggleState() ? "1" : "0");
        return text + (outsider.getToggleState() ? " 1" : " 0");
    };

    EXPECT_EQ(clickAndShow(outsider.getButton(), outsider), "True on b0 07 01");
    EXPECT_EQ(clickAndShow(buttons[0]->getButton(), *buttons[0]), "True on b0 14 01");
    EXPECT_EQ(states(), "100 1") << "a button outside the group is left alone";

    // The exact match also shows that the member switched off sends nothing: there is no "b0 14
    // 00", although its modulator goes to 0.
    EXPECT_EQ(clickAndShow(buttons[1]->getButton(), *buttons[1]), "True on b0 15 01");
    EXPECT_EQ(states(), "010 1");
    EXPECT_EQ(buttons[0]->getOwner().getModulatorValue(), 0) << "the one switched off holds false";
    EXPECT_EQ(buttons[0]->getComponentText(), "False");

    // A click on the member that is already on would turn a plain toggle button off.
    buttons[1]->getButton().triggerClick();
    deliverMessages();
    EXPECT_EQ(states(), "010 1") << "a member cannot switch itself off";
    EXPECT_EQ(buttons[1]->getOwner().getModulatorValue(), 1);
}

TEST_F(ButtonTest, ARepeatRateTooShortToSendIsHeldAtTheFloor)
{
    // Rates below the floor are raised to it, so 0 and -50 both give 20. The floor itself and
    // higher rates pass unchanged.
    const std::pair<juce::var, int> cases[] = {{0, NuvraButton::minimumRepeatRate},
                                               {-50, NuvraButton::minimumRepeatRate},
                                               {"", NuvraButton::minimumRepeatRate},
                                               {NuvraButton::minimumRepeatRate, NuvraButton::minimumRepeatRate},
                                               {100, 100},
                                               {10000, 10000}};
    for (const auto& [rate, interval] : cases)
        EXPECT_EQ(NuvraButton::repeatRateOf(rate), interval) << rate.toString();
    EXPECT_EQ(NuvraButton::minimumRepeatRate, 20) << "fifty steps a second at most";
}

// Holds the button down with real pointer input, in three phases: repeat alone, click on press
// alone, then both. The value runs on through all of them, so each phase counts from where the
// last one ended: 0, then 1, then 3.
TEST_F(ButtonTest, HeldByAUserItClicksOnPressRepeatsAtItsRateAndStopsOnRelease)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    ControlWindow shown(panel);
    auto& button = shown.add<NuvraButton>(Ids::uiButton, 9);
    juce::StringArray entries;
    // So many entries keep the index from wrapping to 0 during the test, which lets value() serve
    // as a count of clicks.
    for (int i = 0; i < 120; ++i)
        entries.add(juce::String(i));
    button.setProperty(Ids::uiButtonContent, entries.joinIntoString("\n"));
    // A toggling button would be brought back to index 0 or 1 and could not count.
    button.setProperty(Ids::uiButtonIsToggle, false);
    button.setProperty(Ids::uiButtonRepeat, true);

    XInput input;
    // Stops the test here if the window does not appear, since the pointer would then press on
    // something else.
    ASSERT_TRUE(input.waitForWindow(shown.window));
    const auto centre = button.getButton().getScreenBounds().getCentre();
    const auto value = [&] { return (int) button.getComponentValue(); };

    // Repeat asks for a click on press as well: without it, holding is one click at release.
    input.moveTo(centre);
    input.press();
    input.settle(300);
    EXPECT_EQ(value(), 0) << "no click before release, no repeat";
    input.release();
    EXPECT_TRUE(waitUntil([&] { return value() == 1; }, 5000));

    // On press: a click at once, and the release's own click after it.
    button.setProperty(Ids::uiButtonRepeat, false);
    // The pointer still rests on the button from the first phase, so a press is enough.
    button.setProperty(Ids::uiButtonTriggerOnMouseDown, true);
    input.press();
    EXPECT_TRUE(waitUntil([&] { return value() == 2; }, 5000)) << "the press clicks while the button is down";
    input.settle(300);
    EXPECT_EQ(value(), 2) << "without repeat a held button clicks once";
    input.release();
    EXPECT_TRUE(waitUntil([&] { return value() == 3; }, 5000)) << "and the release clicks again";

    // A rate of 0 repeats at the floor, not at every tick of the clock.
    button.setProperty(Ids::uiButtonRepeat, true);
    button.setProperty(Ids::uiButtonRepeatRate, 0);
    // Taken before the press, so the measured time covers every step counted below.
    const auto pressed = juce::Time::getMillisecondCounterHiRes();
    input.press();
    EXPECT_TRUE(waitUntil([&] { return value() >= 10; }, 5000)) << "held, it repeats";
    // The first phase made one click and the second two, hence 3. At a value of 10 that leaves 7
    // steps. At the floor they take some 140 ms, for which the check allows 16; at one step per
    // millisecond they would take about 7 ms, for which it allows fewer than 3.
    const auto steps = value() - 3;
    const auto held = juce::Time::getMillisecondCounterHiRes() - pressed;
    // Half the floor, for a clock that ticks a little early: a tick of a millisecond gives ten times as many.
    EXPECT_LE(steps, held / (NuvraButton::minimumRepeatRate / 2) + 2) << steps << " steps in " << held << " ms";
    input.release();
    // Gives the click of the release itself time to land before the value is noted.
    input.settle(200);
    const auto released = value();
    input.settle(300);
    EXPECT_EQ(value(), released) << "released, it stops";

    deliverMessages();
    // How many repeats follow depends on timing, so just the start is compared: one message per
    // step, none skipped or sent twice.
    EXPECT_TRUE(sent().startsWith("b0 09 01, b0 09 02, b0 09 03, b0 09 04"));
}

TEST_F(ButtonTest, ConnectedEdgesComeFromAllFourSwitches)
{
    // The switches have to work both as attributes at creation and as later property changes.
    auto& button = create("uiButtonConnectedLeft='1' uiButtonConnectedBottom='1'");
    EXPECT_EQ(button.getButton().getConnectedEdgeFlags(),
              juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnBottom);
    button.setProperty(Ids::uiButtonConnectedLeft, false);
    EXPECT_EQ(button.getButton().getConnectedEdgeFlags(), juce::Button::ConnectedOnBottom);
}

TEST_F(ButtonTest, TakesItsColoursFromThePanelsLookAndItsOwnLookByName)
{
    // Set before the button is created, because a new control takes its size and colours from the
    // panel's look at that moment: 32 pixels high in V2, against 64 by default.
    editor().setProperty(Ids::uiPanelLookAndFeel, "V2");
    auto& legacy = create();
    EXPECT_EQ(legacy.getBounds().getHeight(), 32);
    EXPECT_EQ(legacy.getProperty(Ids::uiButtonColourOff), juce::var("0xff4364ff"));
    EXPECT_EQ(legacy.getButton().findColour(juce::TextButton::buttonColourId), juce::Colour(0xff4364ff));

    // In legacy mode a new button names V3 as its look, although the panel itself is still set to
    // V2.
    editor().setProperty(Ids::uiPanelLegacyMode, true);
    auto& old = create();
    EXPECT_EQ(old.getProperty(Ids::uiButtonLookAndFeel), juce::var("V3"));
    EXPECT_NE(dynamic_cast<juce::LookAndFeel_V3*>(&old.getLookAndFeel()), nullptr);

    editor().setProperty(Ids::uiPanelLegacyMode, false);
    editor().setProperty(Ids::uiPanelLookAndFeel, "V4 Dark");
    auto& button = *dynamic_cast<NuvraButton*>(editor().getCanvas()->addComponentOfType(Ids::uiButton, {10, 10}));
    button.setProperty(Ids::uiButtonLookAndFeel, "V4 Light");
    // The expected colour comes from JUCE's own light scheme, so the test holds whatever that
    // colour is. Choosing a look by name fills in its colours without marking the button as
    // custom.
    const auto light = juce::LookAndFeel_V4(juce::LookAndFeel_V4::getLightColourScheme());
    EXPECT_EQ(colourFromText(button.getProperty(Ids::uiButtonColourOff)),
              light.findColour(juce::TextButton::buttonColourId));
    EXPECT_FALSE((bool) button.getProperty(Ids::uiButtonLookAndFeelIsCustom));

    button.setProperty(Ids::uiButtonColourOn, "ff00ff00");
    EXPECT_TRUE((bool) button.getProperty(Ids::uiButtonLookAndFeelIsCustom)) << "an edited colour is the user's";
    button.setProperty(Ids::uiButtonLookAndFeel, "V4 Midnight");
    EXPECT_EQ(button.getProperty(Ids::uiButtonColourOn), juce::var("ff00ff00")) << "and stays with a new look";
}

TEST_F(ButtonTest, IsDrawnInTheV4AndALegacyLookInBothSchemes)
{
    for (const auto& panelLook : {juce::String("V4 "), juce::String("V2")})
        for (const auto& scheme : Pictures::schemes)
        {
            // A V4 look carries the scheme in its name, while V2 is the same look for both.
            const auto look = panelLook == "V2" ? panelLook : panelLook + scheme;
            SCOPED_TRACE(look);
            editor().setProperty(Ids::uiPanelLookAndFeel, look);
            auto& button =
                *dynamic_cast<NuvraButton*>(editor().getCanvas()->addComponentOfType(Ids::uiButton, {10, 10}));
            button.setProperty(Ids::uiButtonContent, "Bypass\nActive");
            const auto background =
                panelLook.startsWith("V4")
                    ? Pictures::backgroundOf(scheme)
                    : editor().getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);
            // The scheme is added for V2, or its two pictures would share a name: the dark ones
            // are "button-V4-Dark" and "button-V2-Dark".
            const auto name = "button-" + look.replace(" ", "-") + (panelLook == "V2" ? "-" + scheme : "");

            const auto off = Pictures::render(button, name + "-off", background);
            button.getButton().triggerClick();
            const auto on = Pictures::render(button, name + "-on", background);
            EXPECT_EQ(button.getComponentText(), "Active");

            // Leaves out a border of 4 pixels, so the outline and its corners do not count.
            const auto centre = juce::Rectangle<int>(4, 4, button.getWidth() - 8, button.getHeight() - 8);
            const auto offColour = button.getButton().findColour(juce::TextButton::buttonColourId);
            // A narrow strip at the left edge shows the face of the button with little or no text
            // on it.
            EXPECT_GT(Pictures::countNear(off, {4, 4, 10, button.getHeight() - 8}, offColour, 40), 20)
                << "the off face";
            // The look shades the on face, so it is told from the off face rather than by its colour.
            EXPECT_GT(Pictures::countChanged(off, on, {4, 4, 10, button.getHeight() - 8}, 12), 100) << "the on face";
            const auto text = button.getButton().findColour(juce::TextButton::textColourOnId);
            EXPECT_GT(Pictures::countNear(on, centre, text, 50), 10) << "the text while on";
            // Between the two pictures the text changes from "Bypass" to "Active" along with the
            // face.
            EXPECT_GT(Pictures::countChanged(off, on, centre, 30), 50);
        }
}

TEST_F(ButtonTest, AHyperlinkStepsThroughItsEntriesAndStartsWithoutAnAddress)
{
    OpenerRecorder opener;
    auto& link = create<NuvraHyperlink>({}, "uiHyperlink");

    EXPECT_EQ(link.getBounds().getWidth(), 128);
    EXPECT_EQ(link.getBounds().getHeight(), 48);
    EXPECT_EQ(link.getComponentText(), "False");
    EXPECT_EQ(link.getLink().getTarget(), "");
    EXPECT_EQ(link.getLink().getTooltip(), "");

    // A hyperlink steps and sends like a button but does not report an on state, hence "True off".
    EXPECT_EQ(clickAndShow(link.getLink(), link), "True off b0 07 01");
    EXPECT_EQ(clickAndShow(link.getLink(), link), "False off b0 07 00");
    EXPECT_EQ(opener.arguments(0), juce::StringArray()) << "no address, nothing opened";

    link.setComponentText("True");
    EXPECT_EQ(link.getComponentValue(), 1.0);
    EXPECT_EQ(delivered(), "");

    // An index of 7 is past the two entries, so the text is empty until the next click.
    link.setComponentValue(7, false);
    EXPECT_EQ(link.getComponentText(), "");
    EXPECT_EQ(clickAndShow(link.getLink(), link), "False off b0 07 00") << "outside the map wraps to the first";
}

TEST_F(ButtonTest, AHyperlinkOpensOnlyAWellFormedAddressAndOnlyWhileItOpensAddresses)
{
    OpenerRecorder opener;
    auto& link = create<NuvraHyperlink>("uiHyperlinkOpensUrl='0'", "uiHyperlink");

    // The address is stored but does not become the link's target while opening is switched off.
    link.setProperty(Ids::uiHyperlinkUrl, "https://localhost/manual");
    EXPECT_EQ(link.getLink().getTarget(), "") << "not while it opens nothing";
    link.getLink().triggerClick();
    EXPECT_EQ(delivered(), "b0 07 01") << "the click still steps";

    link.setProperty(Ids::uiHyperlinkOpensUrl, true);
    EXPECT_EQ(link.getLink().getTooltip(), "https://localhost/manual");
    // The same link now opens its address, without having been given it again.
    link.getLink().triggerClick();
    EXPECT_EQ(opener.arguments(1), juce::StringArray("https://localhost/manual"));

    // Panel text never reaches a shell, and only web and mail addresses open.
    for (const auto* hostile : {"http://localhost/$(touch pwned)", "file:///etc/passwd", "https://local host/x; ls",
                                "javascript:alert(1)", "-o http://localhost"})
    {
        SCOPED_TRACE(hostile);
        // A refused address stays readable as the tooltip, but must not be opened by the click.
        link.setProperty(Ids::uiHyperlinkUrl, hostile);
        EXPECT_EQ(link.getLink().getTooltip(), hostile) << "still shown, so the user sees it";
        link.getLink().triggerClick();
    }
    deliverMessages();
    // Still just the one address from before the loop.
    EXPECT_EQ(opener.arguments(1), juce::StringArray("https://localhost/manual"));
    // The first address in the list would create this file if a shell ever expanded it.
    EXPECT_FALSE(juce::File::getCurrentWorkingDirectory().getChildFile("pwned").exists());
}

TEST_F(ButtonTest, AHyperlinksInternalFunctionLeavesItsValue)
{
    // Another function than in the button's test, with the same rule: the click neither steps nor
    // sends.
    auto& link = create<NuvraHyperlink>("componentInternalFunction='2'", "uiHyperlink");
    link.getLink().triggerClick();
    deliverMessages();
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(link.getComponentText(), "False");
}

TEST_F(ButtonTest, AHyperlinkIsDrawnInItsColourAndFont)
{
    for (const auto& [lookName, schemeName] : lookAndSchemes())
    {
        // Lambdas may not capture structured bindings in C++17 (clang refuses).
        const auto& panelLook = lookName;
        const auto& scheme = schemeName;
        SCOPED_TRACE(panelLook + " " + scheme);
        editor().setProperty(Ids::uiPanelLookAndFeel, panelLook);
        // For "hyperlink" in "V4 Light" this gives "hyperlink-V4-Light-Light", so no two rounds
        // write the same picture.
        const auto picture = [&](const juce::String& name)
        { return name + "-" + panelLook.replace(" ", "-") + "-" + scheme; };
        auto& link =
            *dynamic_cast<NuvraHyperlink*>(editor().getCanvas()->addComponentOfType(Ids::uiHyperlink, {10, 10}));
        // A hyperlink keeps its entries in the same property as a button.
        link.setProperty(Ids::uiButtonContent, "Manual\nIndex");
        const auto background = panelLook.startsWith("V4")
                                    ? Pictures::backgroundOf(scheme)
                                    : editor().getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);

        // Drawn before any change, so this is the text as fitted to the control by default.
        const auto fitted = Pictures::render(link, picture("hyperlink"), background);
        const auto colour = colourFromText(link.getProperty(Ids::uiHyperlinkColour));
        EXPECT_GT(Pictures::countNear(fitted, {20, 4, 88, 40}, colour, 50), 60) << "the text in the link colour";
        // The fitted text must leave the top four rows free.
        EXPECT_EQ(Pictures::countNear(fitted, {0, 0, 128, 4}, colour, 50), 0);

        link.setProperty(Ids::uiHyperlinkFitTextToSize, false);
        // Pure red stands out from the background, so the small text can be counted by its colour.
        link.setProperty(Ids::uiHyperlinkColour, "ffff0000");
        const auto small = Pictures::render(link, picture("hyperlink-small"), background);
        const auto smallCount = Pictures::countNear(small, {0, 0, 128, 48}, juce::Colours::red, 60);
        EXPECT_GT(smallCount, 20);
        // Both counts cover the whole control of 128 by 48 pixels, so fewer pixels in the link
        // colour mean a smaller text.
        EXPECT_LT(smallCount, Pictures::countNear(fitted, {0, 0, 128, 48}, colour, 50)) << "a smaller text";
    }
}
