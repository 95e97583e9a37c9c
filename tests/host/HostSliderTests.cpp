/*
 * Follows one slider value through the built plugin in both directions, on a real display. A mouse
 * drag has to reach the MIDI output, the saved state, the exported parameter, the panel's Lua
 * method and the picture. The host then sets the parameter, and after that sends a controller, and
 * each has to move the knob with no surplus MIDI. The steps build on each other: each picture and
 * each batch of messages is compared with what the step before left behind.
 */
#include "host/HostedPlugin.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

// One control change end to end: a user's drag on a knob of a loaded panel, and the way back.

namespace
{
const juce::Rectangle<int> knobArea(24, 40, 72, 96);

juce::ValueTree panelWithKnob()
{
    auto saved = makeSavedPanel("road");
    saved.setProperty(Ids::panelMidiOutputToHost, true, nullptr);
    saved.setProperty(Ids::panelMidiInputFromHostCompare, true, nullptr);
    saved.getChildWithName(Ids::uiPanelEditor)
        .setProperty(Ids::uiPanelLookAndFeel, "V4 Light", nullptr)
        .setProperty(Ids::uiPanelLegacyMode, false, nullptr);
    // Appends each value and a space to the panel property 'seen', so values 3 and 7 leave "3 7 ".
    // The test reads this trace from the saved state.
    addSavedMethod(saved, Ids::luaModulatorValueChange, "mod, value",
                   "panel:setPropertyString('seen', (panel:getPropertyString('seen') or '') .. value .. ' ')");

    // The slider's maximum of 127 makes its value equal to the controller's data byte, so the test
    // can compare them without scaling.
    saved.appendChild(
        {Ids::modulator,
         {{Ids::name, "cutoff"},
          {Ids::vstIndex, 0},
          {Ids::modulatorVstExported, true},
          {Ids::modulatorValue, 0},
          {Ids::luaModulatorValueChange, "luaModulatorValueChange"}},
         {{Ids::midi, {{Ids::midiMessageType, 0}, {Ids::midiMessageNuvraNumber, 7}}},
          {Ids::component,
           {{Ids::uiType, "uiSlider"}, {Ids::componentRectangle, knobArea.toString()}, {Ids::uiSliderMax, 127}}}}},
        nullptr);
    return saved;
}

juce::ValueTree savedPanel(HostedPlugin& plugin)
{
    return plugin.getState().getChildWithName(Ids::panel);
}

int savedValue(HostedPlugin& plugin)
{
    return savedPanel(plugin).getChildWithName(Ids::modulator)[Ids::modulatorValue];
}
} // namespace

TEST(HostSlider, ADragOnAKnobSendsItsMidiMovesTheParameterAndRunsItsMethodAndTheHostMovesItBack)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    HostedPlugin plugin;
    plugin.setState({Ids::manager,
                     {{Ids::nuvraEditorBounds, "0 0 520 400"}, {Ids::nuvraColourScheme, "Light"}},
                     {panelWithKnob()}});

    OpenWindow opened(plugin);
    auto& window = *opened.window;
    XInput input;
    const auto before = waitAndGrab(window, input, {520, 400}, "host-knob-before");
    ASSERT_TRUE(before.isValid());
    const auto screenArea = window.getScreenBounds();
    // The knob's area is given in canvas coordinates; the origin found here turns it into window
    // coordinates for the drag and the picture comparisons.
    const auto canvas = findCanvas(before, Pictures::backgroundOf("Light"));
    ASSERT_TRUE(canvas.has_value());
    const auto knob = knobArea + *canvas;
    // Opening the panel must send nothing, so that all messages collected after the drag stem from
    // the drag.
    EXPECT_EQ(plugin.processUntilQuiet(100), juce::StringArray());

    // The user turns the knob up.
    const auto centre = screenArea.getPosition() + knob.getCentre();
    input.drag(centre, centre.translated(0, -50), 10);

    const auto sent = plugin.processUntilQuiet();
    ASSERT_GT(sent.size(), 1) << "each step of the drag goes out";
    const int value = savedValue(plugin);
    EXPECT_GT(value, 10);
    // The last message has to carry the final value: 45 goes out as "b0 07 2d", and 11 needs the
    // padding to become "0b".
    EXPECT_EQ(sent[sent.size() - 1], "b0 07 " + juce::String::toHexString(value).paddedLeft('0', 2));
    for (const auto& message : sent)
        EXPECT_TRUE(message.startsWith("b0 07 ")) << message;

    auto* parameter = plugin->getParameters()[0];
    // The tolerance is slightly more than one controller step, 1/127 or about 0.008.
    EXPECT_NEAR(parameter->getValue(), value / 127.0f, 0.01f) << "the exported parameter follows";
    EXPECT_TRUE(waitUntil([&] { return savedPanel(plugin)["seen"].toString().endsWith(juce::String(value) + " "); }))
        << "the panel's value-change method ran: " << savedPanel(plugin)["seen"].toString();

    input.settle(200);
    const auto dragged = Pictures::save(input.grabScreen(screenArea), "host-knob-dragged");
    EXPECT_GT(Pictures::countChanged(before, dragged, knob, 30), 40) << "the knob shows its new value";

    // The host's automation moves it back, sending the value once and nothing more.
    parameter->setValue(0.0f);
    // Waits for the modulator to take the value before collecting, so that its message is not
    // missed.
    ASSERT_TRUE(waitUntil([&] { return savedValue(plugin) == 0; }));
    EXPECT_EQ(plugin.processUntilQuiet(), juce::StringArray("b0 07 00")) << "the modulator's own message, no echo";
    input.settle(300);
    const auto automated = Pictures::save(input.grabScreen(screenArea), "host-knob-automated");
    // The value is 0 again, so the picture is compared with the first one, leaving out the top 14
    // rows of the knob's area.
    EXPECT_LT(Pictures::countChanged(before, automated, knob.withTrimmedTop(14), 30), 10) << "back where it began";

    // A controller from the host turns it again, and nothing goes out.
    EXPECT_EQ(plugin.process({"b0 07 7f"}), juce::StringArray());
    // An echo could also leave in a later block, so the output is read again once the modulator
    // holds 127.
    ASSERT_TRUE(waitUntil([&] { return savedValue(plugin) == 127; }));
    EXPECT_EQ(plugin.processUntilQuiet(), juce::StringArray()) << "no echo of the incoming controller";
    input.settle(300);
    const auto received = Pictures::save(input.grabScreen(screenArea), "host-knob-received");
    EXPECT_GT(Pictures::countChanged(automated, received, knob, 30), 40) << "the knob shows the received value";
}
