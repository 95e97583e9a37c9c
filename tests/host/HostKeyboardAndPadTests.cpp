/*
 * Plays a keyboard and an XY pad in a hosted plug-in's window with the mouse and checks the MIDI
 * that process() returns. The helpers build a panel with both controls and the two sliders that
 * the pad drives by name. The test finds the canvas in a screenshot, because the control areas are
 * relative to it, then presses, drags and collects messages, once for each colour scheme.
 */
#include "host/HostedPlugin.h"

#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

namespace
{
const juce::Rectangle<int> keyboardArea(24, 40, 256, 64);
const juce::Rectangle<int> padArea(300, 40, 256, 256);

juce::ValueTree modulatorOf(const juce::String& name, int controller)
{
    juce::ValueTree modulator(Ids::modulator, {{Ids::name, name}, {Ids::modulatorValue, 0}});
    modulator.appendChild({Ids::midi, {{Ids::midiMessageType, 0}, {Ids::midiMessageNuvraNumber, controller}}}, nullptr);
    return modulator;
}

// The type, rectangle and label setting are written after properties and win over the same keys
// there. A ValueTree refers to shared data, so the caller's own modulator gains the component.
juce::ValueTree withComponent(juce::ValueTree modulator, const juce::Identifier& type, juce::Rectangle<int> bounds,
                              std::initializer_list<juce::NamedValueSet::NamedValue> properties)
{
    juce::ValueTree component(Ids::component, properties);
    component.setProperty(Ids::uiType, type.toString(), nullptr)
        .setProperty(Ids::componentRectangle, bounds.toString(), nullptr)
        .setProperty(Ids::componentLabelVisible, false, nullptr);
    modulator.appendChild(component, nullptr);
    return modulator;
}

/** A keyboard sending on controller 30's message, and a pad driving cutoff (74) and resonance (71). */
juce::ValueTree keyboardAndPad(const juce::String& scheme)
{
    auto panel = makeSavedPanel("Keys and pad");
    panel.setProperty(Ids::panelMidiOutputToHost, true, nullptr);
    panel.getChildWithName(Ids::uiPanelEditor)
        .setProperty(Ids::uiPanelLookAndFeel, "V4 " + scheme, nullptr)
        .setProperty(Ids::uiPanelLegacyMode, false, nullptr);

    panel.appendChild(withComponent(modulatorOf("keys", 30), Ids::uiMidiKeyboard, keyboardArea, {}), nullptr);
    // The destinations are the names of modulators added further down, and must match them for the
    // drag to reach those.
    panel.appendChild(withComponent(modulatorOf("pad", 31), Ids::uiXYSurface, padArea,
                                    {{Ids::uiXYSurfaceDestinationX, "cutoff"},
                                     {Ids::uiXYSurfaceDestinationY, "resonance"},
                                     {Ids::uiXYSurfaceInfoLabelVisible, false}}),
                      nullptr);
    panel.appendChild(withComponent(modulatorOf("cutoff", 74), Ids::uiSlider, {24, 150, 100, 40}, {}), nullptr);
    panel.appendChild(withComponent(modulatorOf("resonance", 71), Ids::uiSlider, {24, 200, 100, 40}, {}), nullptr);
    return panel;
}

// Runs process() until atLeast messages have come or the wait gives up, so the result can be
// shorter: check its size before indexing. One call may also bring more than asked for.
juce::StringArray collect(HostedPlugin& plugin, int atLeast)
{
    juce::StringArray sent;
    waitUntil(
        [&]
        {
            sent.addArray(plugin.process());
            return sent.size() >= atLeast;
        },
        5000);
    return sent;
}
} // namespace

TEST(HostKeyboardAndPad, AKeyPressedWithTheMouseSendsANoteAndDraggingThePadSendsBothDestinations)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    for (const auto& scheme : Pictures::schemes)
    {
        SCOPED_TRACE(scheme);
        HostedPlugin plugin;
        plugin.setState({Ids::manager,
                         {{Ids::nuvraEditorBounds, "0 0 600 360"}, {Ids::nuvraColourScheme, scheme}},
                         {keyboardAndPad(scheme)}});

        OpenWindow opened(plugin);
        auto& window = *opened.window;
        XInput input;
        ASSERT_TRUE(waitUntil([&] { return window.getWidth() == 600 && window.getHeight() == 360; }));
        ASSERT_TRUE(input.waitForWindow(window));
        input.settle(300);

        // Positions in the screenshot count from this area's corner, so the corner is added to
        // keys and pad wherever the pointer goes.
        const auto screenArea = window.getScreenBounds();
        const auto before = Pictures::save(input.grabScreen(screenArea), "host-keyboard-pad-" + scheme);
        const auto canvas = findCanvas(before, Pictures::backgroundOf(scheme));
        ASSERT_TRUE(canvas.has_value());

        const auto keys = keyboardArea + *canvas;
        EXPECT_GT(Pictures::countNear(before, keys.withTrimmedTop(50), juce::Colours::white), 1000) << "white keys";
        const auto pad = padArea + *canvas;
        EXPECT_GT(Pictures::countNear(before, pad.reduced(20), juce::Colour(0xff222222), 4), 20000) << "the pad";
        // Takes out whatever was sent while the window opened, which would otherwise be counted
        // with the key's two messages.
        plugin.process();

        // Low down on a white key, where the velocity is high: D, note 50, beside the scroll button.
        input.moveTo(screenArea.getPosition() + keys.getPosition() + juce::Point<int>(18, 58));
        input.settle(100);
        input.press();
        // Collected while the button is still down, so the note-on comes from the press and not
        // from the release.
        const auto pressed = collect(plugin, 1);
        input.release();
        auto played = pressed;
        played.addArray(collect(plugin, 1));
        ASSERT_EQ(played.size(), 2) << played.joinIntoString(", ");
        EXPECT_TRUE(played[0].startsWith("90 32 ")) << played[0];
        // In MIDI a note-on with velocity 0 means note-off, so the prefix alone would not show
        // that the key sounded.
        EXPECT_NE(played[0], "90 32 00");
        EXPECT_EQ(played[1], "80 32 00");

        // Press on the pad, which takes the point there, and drag it.
        const auto padOnScreen = screenArea.getPosition() + pad.getPosition();
        input.drag(padOnScreen + juce::Point<int>(64, 64), padOnScreen + juce::Point<int>(160, 128), 8);
        input.settle(100);
        const auto moved = collect(plugin, 2);
        ASSERT_GE(moved.size(), 2) << moved.joinIntoString(", ");

        // The drag may send several values on its way; overwriting keeps the last of each.
        // Whatever does not start with b0 4a lands in lastResonance.
        juce::String lastCutoff, lastResonance;
        for (const auto& message : moved)
            (message.startsWith("b0 4a") ? lastCutoff : lastResonance) = message;
        // The product is 79.375, sent as 79 (4f); the resonance's 63.5 goes up to 64 (40).
        EXPECT_EQ(lastCutoff, "b0 4a 4f") << "127 / 256 * 160; " << moved.joinIntoString(", ");
        EXPECT_EQ(lastResonance, "b0 47 40") << "127 / 256 * 128";

        const auto after = Pictures::save(input.grabScreen(screenArea), "host-keyboard-pad-dragged-" + scheme);
        EXPECT_THAT(after.getPixelAt(pad.getX() + 160, pad.getY() + 128), IsNearColour(juce::Colours::red))
            << "the point is where it was dragged";

        // The cutoff modulator must hold the same 79 that went out as 4f: the pad moves its
        // destination as well as sending MIDI.
        const auto saved = plugin.getState().getChildWithName(Ids::panel);
        EXPECT_EQ(saved.getChildWithProperty(Ids::name, "cutoff")[Ids::modulatorValue], juce::var(79));
    }
}
