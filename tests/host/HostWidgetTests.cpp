/*
 * Operates a combo, a repeating button and an editable label with the mouse and keyboard, and
 * compares the MIDI the plug-in sends with what each action should give. The panel is built as a
 * saved state with one controller number per control, which tells their messages apart. Blocks are
 * processed between the actions, so each check sees the output of its own step. The label is
 * judged by the panel property its script sets and by the changed pixels.
 */
#include "host/HostedPlugin.h"

#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

namespace
{
// All three areas count from the canvas's corner, so clicks add the window's position and the
// canvas's offset.
const juce::Rectangle<int> comboArea(24, 40, 120, 40);
const juce::Rectangle<int> buttonArea(24, 120, 96, 48);
const juce::Rectangle<int> labelArea(200, 40, 140, 32);

// Builds one modulator with its MIDI settings and its component. The type, bounds and hidden label
// are set after the given properties and so win over any of the same name.
juce::ValueTree control(const juce::String& name, const juce::Identifier& type, juce::Rectangle<int> bounds,
                        std::initializer_list<juce::NamedValueSet::NamedValue> properties, int controller)
{
    juce::ValueTree component(Ids::component, properties);
    component.setProperty(Ids::uiType, type.toString(), nullptr)
        .setProperty(Ids::componentRectangle, bounds.toString(), nullptr)
        .setProperty(Ids::componentLabelVisible, false, nullptr);

    juce::ValueTree modulator(Ids::modulator, {{Ids::name, name}, {Ids::modulatorValue, 0}});
    modulator.appendChild({Ids::midi, {{Ids::midiMessageType, 0}, {Ids::midiMessageNuvraNumber, controller}}}, nullptr);
    modulator.appendChild(component, nullptr);
    return modulator;
}

juce::ValueTree panelOfWidgets()
{
    auto panel = makeSavedPanel("Widgets");
    panel.setProperty(Ids::panelMidiOutputToHost, true, nullptr);
    panel.getChildWithName(Ids::uiPanelEditor)
        .setProperty(Ids::uiPanelLookAndFeel, "V4 Light", nullptr)
        .setProperty(Ids::uiPanelLegacyMode, false, nullptr);

    // The method is named after a panel property of its own; the label calls it by that name.
    const juce::Identifier typed("typedInLabel");
    addSavedMethod(panel, typed, "label, text", "panel:setPropertyString('typed', text)");

    // Each entry pairs a text with the number to send. Choosing "Triangle" sends 30, while the
    // modulator's saved value is the entry's index, 2.
    panel.appendChild(
        control("wave", Ids::uiCombo, comboArea, {{Ids::uiComboContent, "Saw=10\nSquare=20\nTriangle=30"}}, 22),
        nullptr);
    // Sixteen entries leave room for fifteen steps from the first one, more than the handful that
    // a short hold gives.
    panel.appendChild(control("step", Ids::uiButton, buttonArea,
                              {{Ids::uiButtonContent, "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15"},
                               {Ids::uiButtonIsToggle, false},
                               {Ids::uiButtonRepeat, true},
                               {Ids::uiButtonRepeatRate, 100},
                               {Ids::uiButtonTriggerOnMouseDown, true}},
                              23),
                      nullptr);
    panel.appendChild(control("patchName", Ids::uiLabel, labelArea,
                              {{Ids::uiLabelEditOnSingleClick, true}, {Ids::uiLabelChangedCbk, typed.toString()}}, 24),
                      nullptr);
    return panel;
}
} // namespace

TEST(HostWidgets, AUserChoosesFromAComboHoldsARepeatingButtonAndTypesIntoALabel)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    HostedPlugin plugin;
    plugin.setState({Ids::manager,
                     {{Ids::nuvraEditorBounds, "0 0 520 400"}, {Ids::nuvraColourScheme, "Light"}},
                     {panelOfWidgets()}});

    OpenWindow opened(plugin);
    auto& window = *opened.window;
    XInput input;
    const auto before = waitAndGrab(window, input, {520, 400}, "host-widgets");
    ASSERT_TRUE(before.isValid());
    const auto screenArea = window.getScreenBounds();
    const auto canvas = findCanvas(before, Pictures::backgroundOf("Light"));
    ASSERT_TRUE(canvas.has_value()) << "no canvas in " << Pictures::fileFor("host-widgets").getFullPathName();
    const auto onScreen = [&](juce::Point<int> point) { return screenArea.getPosition() + *canvas + point; };
    EXPECT_EQ(plugin.process(), juce::StringArray()) << "nothing is sent before a user acts";

    // The combo's menu opens below it, one row per entry as high as its text: the third row is "Triangle".
    input.click(onScreen(comboArea.getCentre()));
    input.settle(400);
    // With rows 38 pixels high and a border of 2, the third row spans y 158 to 196 on the canvas.
    // Its middle is 80 + 2 + 76 + 19 = 177.
    const auto triangle = onScreen({comboArea.getCentreX(), comboArea.getBottom() + 2 + 38 * 2 + 19});
    input.moveTo(triangle);
    input.settle(300);
    // Reaches 200 pixels below the window, since an open menu may extend past its edge.
    Pictures::save(input.grabScreen(screenArea.withHeight(screenArea.getHeight() + 200)), "host-widgets-combo-menu");
    input.click(triangle);
    // A control change on the first channel: 16 is hexadecimal for controller 22 and 1e for the
    // value 30.
    EXPECT_EQ(plugin.processUntilQuiet(), juce::StringArray("b0 16 1e")) << "the chosen entry's number";

    // Held, the button steps at the press, then again and again while held, and once more at the release.
    input.moveTo(onScreen(buttonArea.getCentre()));
    input.settle(100);
    input.press();
    juce::StringArray steps;
    // The condition itself runs the blocks, so each poll also collects what came out. Three steps
    // mean the press and at least two repeats.
    EXPECT_TRUE(waitUntil(
        [&]
        {
            steps.addArray(plugin.process());
            return steps.size() >= 3;
        }))
        << "held, the button never repeated: " << steps.joinIntoString(", ");
    input.release();
    // Returns once the output has gone quiet, so it also needs the repeating to end with the
    // release.
    steps.addArray(plugin.processUntilQuiet());
    EXPECT_GE(steps.size(), 4) << steps.joinIntoString(", ");
    // The steps must follow one another without a gap or a double: 01, 02, 03, and 0a for the
    // tenth.
    for (int i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i], "b0 17 " + juce::String::toHexString(i + 1).paddedLeft('0', 2));

    // One click opens the label's editor; the typed text reaches the panel's method when it is committed.
    input.click(onScreen(labelArea.getCentre()));
    input.settle(200);
    input.typeText("Juno 106");
    input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
    const auto typed = [&] { return plugin.getState().getChildWithName(Ids::panel)["typed"].toString(); };
    EXPECT_TRUE(waitUntil([&] { return typed() == "Juno 106"; })) << typed();
    input.settle(200);
    const auto after = Pictures::save(input.grabScreen(screenArea), "host-widgets-after");
    // Only the label's area is compared, because the combo and the button look different by now
    // too.
    EXPECT_GT(Pictures::countChanged(before, after, labelArea + *canvas, 30), 30) << "the new text shows";

    const auto saved = plugin.getState().getChildWithName(Ids::panel);
    EXPECT_EQ(saved.getChildWithProperty(Ids::name, "wave")[Ids::modulatorValue], juce::var(2));
}
