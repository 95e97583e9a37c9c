/*
 * Loads a panel with a toggle, a list and a waveform into a fresh plug-in for each colour scheme,
 * and checks that all three are drawn. It then clicks the toggle and expects one MIDI message, a
 * visible tick, no change in the other two controls and the new value in the saved state. The
 * pictures before and after the click are compared pixel by pixel, so both are taken of the same
 * screen area once the window has settled.
 */
#include "host/HostedPlugin.h"

#include "lookandfeel/NuvraColourSchemes.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

namespace
{
const juce::Rectangle<int> toggleArea(24, 40, 96, 48);
constexpr int toggleController = 20;

// Wraps a component in a modulator with the value 0. The type, bounds and visible name are set
// after the given properties and so replace any of the same name. A negative controller leaves out
// the MIDI child; 0 is a valid number and keeps it.
juce::ValueTree control(const juce::String& name, const juce::Identifier& type, const juce::String& bounds,
                        std::initializer_list<juce::NamedValueSet::NamedValue> properties, int controller = -1)
{
    juce::ValueTree component(Ids::component, properties);
    component.setProperty(Ids::uiType, type.toString(), nullptr)
        .setProperty(Ids::componentRectangle, bounds, nullptr)
        .setProperty(Ids::componentVisibleName, name, nullptr);

    juce::ValueTree modulator(Ids::modulator, {{Ids::name, name}, {Ids::modulatorValue, 0}});
    if (controller >= 0)
        modulator.appendChild({Ids::midi, {{Ids::midiMessageType, 0}, {Ids::midiMessageNuvraNumber, controller}}},
                              nullptr);

    modulator.appendChild(component, nullptr);
    return modulator;
}

/** A panel with one of each control, that sends what they send to the host. */
juce::ValueTree panelOfEachControl(const juce::String& scheme)
{
    auto panel = makeSavedPanel("Controls");
    panel.setProperty(Ids::panelMidiOutputToHost, true, nullptr);
    panel.getChildWithName(Ids::uiPanelEditor)
        .setProperty(Ids::uiPanelLookAndFeel, "V4 " + scheme, nullptr)
        .setProperty(Ids::uiPanelLegacyMode, false, nullptr);

    // The toggle goes in before the other controls because the final check reads the panel's first
    // modulator.
    panel.appendChild(control("power", Ids::uiToggleButton, toggleArea.toString(), {{Ids::uiToggleButtonText, "Power"}},
                              toggleController),
                      nullptr);
    panel.appendChild(control("patches", Ids::uiListBox, "150 40 130 120",
                              {{Ids::uiListBoxContent, "Piano\nOrgan\nStrings\nChoir"}}, 21),
                      nullptr);
    panel.appendChild(control("scope", Ids::uiWaveform, "300 40 180 120", {}), nullptr);
    return panel;
}

} // namespace

TEST(HostControls, APanelShowsEachControlAndAClickOnTheToggleSendsItsMidi)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    // A failed ASSERT leaves the whole test, so the remaining schemes are not run; a failed EXPECT
    // lets the loop go on.
    for (const auto& scheme : Pictures::schemes)
    {
        SCOPED_TRACE(scheme);
        HostedPlugin plugin;
        plugin.setState({Ids::manager,
                         {{Ids::nuvraEditorBounds, "0 0 520 400"}, {Ids::nuvraColourScheme, scheme}},
                         {panelOfEachControl(scheme)}});

        OpenWindow opened(plugin);
        auto& window = *opened.window;
        XInput input;
        // The size is awaited first, since the screen area and all positions in the picture are
        // taken from the window afterwards.
        ASSERT_TRUE(waitUntil([&] { return window.getWidth() == 520 && window.getHeight() == 400; }));
        ASSERT_TRUE(input.waitForWindow(window));
        input.settle(300);

        const auto screenArea = window.getScreenBounds();
        const auto before = Pictures::save(input.grabScreen(screenArea), "host-controls-" + scheme);
        const auto background = Pictures::backgroundOf(scheme);
        const auto canvas = findCanvas(before, background);
        ASSERT_TRUE(canvas.has_value()) << "no canvas in "
                                        << Pictures::fileFor("host-controls-" + scheme).getFullPathName();

        // The tick box sits at the left of the button, centred in its height.
        const auto tickBox = toggleArea.withWidth(28).withTrimmedTop(14).withTrimmedBottom(10) + *canvas;
        EXPECT_GT(Pictures::shareDiffering(before, tickBox, background, 12), 0.1f) << "the tick box is drawn";
        const auto listArea = juce::Rectangle(150, 60, 130, 100) + *canvas;
        const auto text = findColourScheme(scheme)->getUIColour(juce::LookAndFeel_V4::ColourScheme::defaultText);
        // The wide tolerance of 90 lets in the blended pixels at the edges of smoothed letters,
        // which lie between the text colour and the background.
        EXPECT_GT(Pictures::countNear(before, listArea, text, 90), 20) << "the rows' texts are drawn";
        const auto waveArea = juce::Rectangle(300, 54, 180, 106) + *canvas;
        EXPECT_GT(Pictures::shareDiffering(before, waveArea, background, 8), 0.5f) << "the waveform's background";

        EXPECT_EQ(plugin.process(), juce::StringArray()) << "nothing is sent before the click";
        input.click(screenArea.getPosition() + *canvas + toggleArea.getCentre().translated(0, 6));

        juce::StringArray sent;
        EXPECT_TRUE(waitUntil(
            [&]
            {
                // A block may come back empty before the click has arrived, so blocks are
                // processed and gathered until one brings a message.
                sent.addArray(plugin.process());
                return sent.size() > 0;
            },
            5000));
        // Controller 20 is 14 in hexadecimal, and 01 is the toggle's value when on.
        EXPECT_EQ(sent, juce::StringArray("b0 14 01"));

        input.settle(200);
        const auto after = Pictures::save(input.grabScreen(screenArea), "host-controls-clicked-" + scheme);
        EXPECT_GT(Pictures::countChanged(before, after, tickBox, 30), 15) << "the tick shows";
        // The union runs from x 150 to 480 and y 54 to 160, so it takes in the gap between the two
        // controls as well.
        EXPECT_EQ(Pictures::countChanged(before, after, listArea.getUnion(waveArea), 30), 0) << "nothing else moved";

        const auto saved = plugin.getState().getChildWithName(Ids::panel).getChildWithName(Ids::modulator);
        EXPECT_EQ(saved[Ids::modulatorValue], juce::var(1));
    }
}
