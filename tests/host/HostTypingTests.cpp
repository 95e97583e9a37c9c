/*
 * Drives the plug-in's editor in a real window with real clicks and keys, and judges the outcome
 * by the state the plug-in saves. The fixture loads a panel with two knobs, opens the editor,
 * optionally inside a host frame, and waits for the window before a test body runs. Two tests
 * build a twin from the saved state and use it to find where to click and what the pane should
 * look like; keys never reach the twin, so they set each typed value on it by hand. Results arrive
 * through the message loop, so they are polled with a time limit.
 */
#include "host/HostedPlugin.h"
#include "host/Twin.h"
#include "host/UnframedWindows.h"

#include "plugin/NuvraManager.h"
#include "property_editor/NuvraPanelFindProperty.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

// Typing into the built plug-in's main window as a user types: one click on the part, then the keys, every time and
// never again. CI runs these ten times in a row (tests/CMakeLists.txt).

namespace
{
// Positions inside the canvas, not the window. The second knob covers x 120 to 192 and y 40 to
// 136, so its centre is (156, 88).
const juce::Rectangle<int> knobAreas[] = {{24, 40, 72, 96}, {120, 40, 72, 96}};

juce::ValueTree stateWithKnobs()
{
    auto saved = makeSavedPanel("Synth", 2);
    saved.getChildWithName(Ids::uiPanelEditor)
        .setProperty(Ids::uiPanelEditMode, true, nullptr)
        .setProperty(Ids::uiPanelLookAndFeel, "V4 Light", nullptr)
        .setProperty(Ids::uiPanelLegacyMode, false, nullptr);
    saved.setProperty(Ids::uiPanelEditMode, true, nullptr);

    // Counts modulators, not children, because the panel has other children too. The array is
    // indexed without a check, so the 2 given to makeSavedPanel must not exceed its two entries.
    int index = 0;
    for (auto child : saved)
        if (child.hasType(Ids::modulator))
            child.getChildWithName(Ids::component)
                .setProperty(Ids::componentRectangle, knobAreas[index++].toString(), nullptr);

    return {Ids::manager, {{Ids::nuvraEditorBounds, "0 0 1000 600"}, {Ids::nuvraColourScheme, "Light"}}, {saved}};
}

int panelsIn(const juce::ValueTree& state)
{
    int count = 0;
    for (const auto& child : state)
        count += child.hasType(Ids::panel) ? 1 : 0;
    return count;
}

// Gives an invalid tree when no panel has this uid. Reading a property of that tree yields a void
// value, so a polling caller simply keeps waiting.
juce::ValueTree panelNamed(const juce::ValueTree& state, const juce::String& uid)
{
    return state.getChildWithProperty(Ids::panelUID, uid);
}

struct HostTyping : testing::Test
{
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, so no test meets a null host.
        if (const auto reason = whyNoTypingInHostedWindow())
            GTEST_SKIP() << *reason;

        plugin.setState(stateWithKnobs());
        host.reset(plugin->createEditorIfNeeded());
        ASSERT_NE(host, nullptr);

        // A host with a text box of its own above the plug-in's window, as a DAW has its track names.
        auto& shown = besideAHostBox() ? frame : static_cast<juce::Component&>(*host);
        // The frame is 40 pixels taller than the 600 of the editor. The host's box takes y 4 to 32
        // of that strip and the editor starts at y 40, so a click on one cannot land on the other.
        if (besideAHostBox())
        {
            frame.setSize(1000, 640);
            hostBox.setBounds(8, 4, 300, 28);
            frame.addAndMakeVisible(hostBox);
            host->setTopLeftPosition(0, 40);
            frame.addAndMakeVisible(*host);
        }

        ASSERT_NO_FATAL_FAILURE(showHostedWindow(shown, *host, 1000, input));
    }

    virtual bool besideAHostBox() const { return false; }

    // Asks for the editor's position at each call, so the same window coordinates work whether the
    // editor is the window itself or sits 40 pixels down in the frame.
    juce::Point<int> onScreen(juce::Point<int> inWindow) { return host->getScreenPosition() + inWindow; }

    /** One click into the part, then the keys that replace its text and commit it. Control+A would be the plug-in's
        About box if the keys went elsewhere. */
    void typeInto(juce::Point<int> inWindow, const juce::String& text)
    {
        input.click(onScreen(inWindow));
        // End and then Shift+Home select the whole line wherever the click put the caret, so the
        // first typed character replaces the old text. In an empty box they select nothing and the
        // text is just typed.
        input.pressKey(juce::KeyPress(juce::KeyPress::endKey));
        input.pressKey(juce::KeyPress(juce::KeyPress::homeKey, juce::ModifierKeys::shiftModifier, 0));
        input.typeText(text);
        input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
    }

    /** File > New Panel, with the mouse: the first item of the bar's first menu, clicked once the menu shows. */
    void newPanelFromTheMenu()
    {
        // An item of the bar is as wide as its name plus 24 pixels, so the middle of "File" lies
        // half its text width plus 12 from the left, and 12 down.
        const int barHeight = 24;
        const juce::Font barFont(barHeight * 0.7f);
        const auto fileMenu = onScreen({barFont.getStringWidth("File") / 2 + 12, barHeight / 2});
        // The first item lies 26 pixels below the middle of the bar, at y 38 of the window. The
        // watched area around it spans y 30 to 46, wholly below the bar, so highlighting "File"
        // alone does not count as an open menu.
        const auto item = fileMenu + juce::Point<int>(40, 26);
        const auto itemArea = juce::Rectangle<int>(item.x - 30, item.y - 8, 100, 16);
        // Taken before the click, as the menu is recognised by what changes against this picture.
        const auto beforeMenu = input.grabScreen(itemArea);

        input.click(fileMenu);
        ASSERT_TRUE(waitUntil(
            [&]
            { return Pictures::countChanged(beforeMenu, input.grabScreen(itemArea), beforeMenu.getBounds(), 10) > 20; },
            5000))
            << "the File menu did not open";
        Pictures::save(input.grabScreen(), "host-typing-file-menu");
        input.moveTo(item);
        input.settle(100);
        input.click(item);
        // One panel came with stateWithKnobs, so the new one makes two. The count comes from the
        // plug-in's saved state, not from the screen.
        ASSERT_TRUE(waitUntil([&] { return panelsIn(plugin.getState()) == 2; }, 5000)) << "no new panel";
        input.settle(300);
    }

    /** What the plug-in shows in the area, against what the twin draws there. */
    int differingPixels(Twin& twin, juce::Rectangle<int> inWindow)
    {
        // Both pictures start at the corner of the same area, one taken from the screen and one
        // from the twin's editor, so equal pixel positions show the same spot.
        const auto shown = input.grabScreen(inWindow + host->getScreenPosition());
        const auto drawn = twin.editor->createComponentSnapshot(inWindow);
        return Pictures::countChanged(shown, drawn.convertedToFormat(juce::Image::RGB), shown.getBounds(), 40);
    }

    // Members are destroyed from last to first: the editor goes before the frame that may hold it
    // and before the plug-in that it belongs to. Keep the plug-in first.
    HostedPlugin plugin;
    juce::Component frame;
    juce::TextEditor hostBox;
    std::unique_ptr<juce::AudioProcessorEditor> host;
    XInput input;
};

struct HostTypingBesideAHostBox : HostTyping
{
    bool besideAHostBox() const override { return true; }
};
} // namespace

TEST_F(HostTyping, TenFiltersAndTenValuesArriveWholeInANewPanelOpenedFromTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(newPanelFromTheMenu());
    const auto state = plugin.getState();
    // The new panel is the one not named "Synth". Its uid finds it again in each later copy of the
    // state.
    juce::String uid;
    for (const auto& child : state)
        if (child.hasType(Ids::panel) && child[Ids::name] != juce::var("Synth"))
            uid = child[Ids::panelUID].toString();
    Twin twin(state);
    ASSERT_EQ(twin.panel().getProperty(Ids::panelUID).toString(), uid) << "the twin shows the new panel";
    Pictures::save(input.grabScreen(host->getScreenBounds()), "host-typing-new-panel");

    // Ten rounds over five properties use each one twice, so the second pass has to replace text:
    // round 5 types "Take 5 of k-38" over "Take 0 of k-3".
    const juce::Identifier properties[] = {Ids::panelAuthorName, Ids::panelAuthorEmail, Ids::panelAuthorUrl,
                                           Ids::panelAuthorDonateUrl, Ids::panelVersionName};
    auto& box = twin.pane().getFilterBox().getTextBox();
    const auto boxCentre = twin.centreOf(box);
    const auto paneArea = twin.editor->getLocalArea(&twin.pane(), twin.pane().getLocalBounds());
    // Starts 4 pixels below the filter box, which keeps the box's caret and text out of the
    // comparison.
    const auto rowsArea = paneArea.withTop(twin.editor->getLocalArea(&box, box.getLocalBounds()).getBottom() + 4);

    for (int round = 0; round < 10; ++round)
    {
        const auto& property = properties[round % std::size(properties)];
        // Differs in every round, from "Take 0 of k-3" to "Take 9 of k-66", so a value left from
        // an earlier round cannot pass for this one.
        const auto value = "Take " + juce::String(round) + " of k-" + juce::String(round * 7 + 3);

        // The whole name in the filter box: the pane then shows what the twin shows for it, a single row.
        twin.filter(property.toString());
        typeInto(boxCentre, property.toString());
        // Tolerates fewer differing pixels than one line across the area, which leaves room for
        // small drawing differences but not for other rows.
        ASSERT_TRUE(waitUntil([&] { return differingPixels(twin, rowsArea) < rowsArea.getWidth(); }, 5000))
            << "round " << round << ": the pane did not show the rows of the filter " << property.toString()
            << " (host-typing-not-filtered.png); the keyboard focus is on " << UnframedWindows::describeFocus()
            << [&]
        {
            // Runs as part of the failure message, so the picture is taken only when the wait has
            // failed.
            Pictures::save(input.grabScreen(), "host-typing-not-filtered");
            return "";
        }();

        // The value, typed into that row.
        typeInto(twin.editorOf(property.toString()), value);
        ASSERT_TRUE(waitUntil([&] { return panelNamed(plugin.getState(), uid)[property] == juce::var(value); }, 5000))
            << "round " << round << ": " << property.toString() << " is \""
            << panelNamed(plugin.getState(), uid)[property].toString() << "\", not \"" << value
            << "\"; the keyboard focus is on " << UnframedWindows::describeFocus()
            << [&]
        {
            Pictures::save(input.grabScreen(), "host-typing-not-typed");
            return " (host-typing-not-typed.png)";
        }();
        // Without this the twin would still draw the old value when the property is filtered again
        // five rounds later, and the pictures would differ.
        twin.panel().setProperty(property, value);
        deliverMessages();
    }
}

TEST_F(HostTyping, ASelectedControlMovesOneStepWithAnArrowAndGoesWithOneDelete)
{
    Twin twin(plugin.getState());
    const auto before = Pictures::save(input.grabScreen(host->getScreenBounds()), "host-typing-canvas");
    const auto canvas = findCanvas(before, Pictures::backgroundOf("Light"));
    ASSERT_TRUE(canvas.has_value());
    // Reads the saved state anew at each call. A knob that is gone gives an empty rectangle, which
    // is what the wait after the delete key looks for.
    const auto rectangleOf = [&](const juce::String& name)
    {
        const auto modulator =
            plugin.getState().getChildWithName(Ids::panel).getChildWithProperty(Ids::name, juce::var(name));
        return modulator.isValid() ? juce::Rectangle<int>::fromString(
                                         modulator.getChildWithName(Ids::component)[Ids::componentRectangle].toString())
                                   : juce::Rectangle<int>();
    };
    ASSERT_EQ(rectangleOf("knob-1"), knobAreas[1]);

    // The filter box had the keyboard last: the keys must not go back to it.
    auto& box = twin.pane().getFilterBox().getTextBox();
    typeInto(twin.centreOf(box), "componentRectangle");

    // Each press must move the knob by exactly one: x 121, 122, then 123. A key that counted twice
    // would overshoot and the wait would run out. The click stays at the old centre, x 156, which
    // the moved knob still covers.
    for (int press = 0; press < 3; ++press)
    {
        input.click(host->getScreenPosition() + *canvas + knobAreas[1].getCentre());
        input.pressKey(juce::KeyPress(juce::KeyPress::rightKey));
        const auto expected = knobAreas[1] + juce::Point<int>(press + 1, 0);
        ASSERT_TRUE(waitUntil([&] { return rectangleOf("knob-1") == expected; }, 5000))
            << "press " << press << ": " << rectangleOf("knob-1").toString() << ", not " << expected.toString()
            << "; the keyboard focus is on " << UnframedWindows::describeFocus();
    }
    EXPECT_EQ(rectangleOf("knob-0"), knobAreas[0]) << "only the selected control moves";

    input.click(host->getScreenPosition() + *canvas + knobAreas[0].getCentre());
    input.pressKey(juce::KeyPress(juce::KeyPress::deleteKey));
    ASSERT_TRUE(waitUntil([&] { return rectangleOf("knob-0").isEmpty(); }, 5000))
        << "knob-0 is still there; the keyboard focus is on " << UnframedWindows::describeFocus();
    EXPECT_EQ(rectangleOf("knob-1"), knobAreas[1] + juce::Point<int>(3, 0)) << "the other stays";
}

TEST_F(HostTypingBesideAHostBox, AClickTakesTheKeysFromTheHostsOwnBoxAndAClickThereGivesThemBack)
{
    Twin twin(plugin.getState());
    const auto hostBoxCentre = hostBox.getScreenBounds().getCentre();

    for (int round = 0; round < 3; ++round)
    {
        // The host's box has the keys first; a click in the plug-in's window takes them, a click back returns them.
        input.click(hostBoxCentre);
        // The box keeps its text between rounds, so End makes each round append: "h0", "h0h1",
        // "h0h1h2".
        input.pressKey(juce::KeyPress(juce::KeyPress::endKey));
        input.typeText("h" + juce::String(round));
        ASSERT_TRUE(waitUntil([&] { return hostBox.getText().endsWith("h" + juce::String(round)); }, 5000))
            << "round " << round << ": the host's box shows \"" << hostBox.getText() << "\"";
        // Kept once the box has all its keys, to show later that the name typed into the plug-in
        // added nothing here.
        const auto hostText = hostBox.getText();

        const auto value = "Ada " + juce::String(round);
        typeInto(twin.editorOf("panelAuthorName"), value);
        ASSERT_TRUE(waitUntil(
            [&] { return plugin.getState().getChildWithName(Ids::panel)[Ids::panelAuthorName] == juce::var(value); },
            5000))
            << "round " << round << ": the plug-in has \""
            << plugin.getState().getChildWithName(Ids::panel)[Ids::panelAuthorName].toString()
            << "\"; the keyboard focus is on " << UnframedWindows::describeFocus();
        EXPECT_EQ(hostBox.getText(), hostText) << "round " << round << ": nothing typed reached the host's box";
        twin.panel().setProperty(Ids::panelAuthorName, value);
        deliverMessages();
    }
}
