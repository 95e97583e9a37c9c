/*
 * Tests a control whose drawing and mouse handling are both written in the panel's script. A click
 * or drag sets the modulator's value from the mouse's height, which sends a controller message and
 * repaints the bar at that height. The test follows this loop from the outside: real mouse input
 * goes in, and the messages, the pixels and the saved value are compared with the numbers the
 * script should reach.
 */
#include "host/HostedPlugin.h"

#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

namespace
{
// The height of 128 gives each value from 0 to 127 a pixel row of its own, so the script needs no
// scaling.
const juce::Rectangle<int> padArea(40, 40, 128, 128);
// The paint script repeats these two colours as literals; a change here has to be made there too.
const juce::Colour bar(0xffff8000), empty(0xff202020);

/** A fader that the panel's script draws and drives: the bar stands as high as the value, and a click or a drag sets
    the value from the mouse's height. */
juce::ValueTree panelWithScriptedFader()
{
    auto panel = makeSavedPanel("Scripted");
    panel.setProperty(Ids::panelMidiOutputToHost, true, nullptr);
    panel.getChildWithName(Ids::uiPanelEditor)
        .setProperty(Ids::uiPanelLookAndFeel, "V4 Light", nullptr)
        .setProperty(Ids::uiPanelLegacyMode, false, nullptr);

    // The bar is measured up from the bottom: value 30 fills from y = 128 - 30 = 98 for 30 rows,
    // and value 0 gives a height of 0, so no bar.
    addSavedMethod(panel, "faderPaint", "c, g",
                   "local v = c:getOwner():getValue() g:fillAll(Colour(0xff202020)) g:setColour(Colour(0xffff8000))"
                   " g:fillRect(0, c:getHeight() - v, c:getWidth(), v)");
    // The clamp matters when a drag leaves the pad: y = -5 would give 132 and becomes 127, and a y
    // below the pad becomes 0.
    addSavedMethod(panel, "faderSet", "c, e",
                   "clicks = (clicks or 0) + 1 local v = math.max(0, math.min(127, 127 - e.y))"
                   " c:getOwner():setValue(v, true) c:repaint()");

    juce::ValueTree component(Ids::component, {{Ids::uiType, "uiCustomComponent"},
                                               {Ids::componentRectangle, padArea.toString()},
                                               {Ids::componentLabelVisible, false},
                                               {Ids::uiCustomPaintCallback, "faderPaint"},
                                               {Ids::uiCustomMouseDownCallback, "faderSet"},
                                               {Ids::uiCustomMouseDragCallback, "faderSet"}});
    juce::ValueTree modulator(Ids::modulator, {{Ids::name, "fader"}, {Ids::modulatorValue, 0}});
    modulator.appendChild({Ids::midi, {{Ids::midiMessageType, 0}, {Ids::midiMessageNuvraNumber, 74}}}, nullptr);
    modulator.appendChild(component, nullptr);
    panel.appendChild(modulator, nullptr);
    return panel;
}
} // namespace

TEST(HostCustomComponent, AUserClicksAndDragsAControlThatTheScriptDraws)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    HostedPlugin plugin;
    plugin.setState({Ids::manager,
                     {{Ids::nuvraEditorBounds, "0 0 400 300"}, {Ids::nuvraColourScheme, "Light"}},
                     {panelWithScriptedFader()}});

    OpenWindow opened(plugin);
    auto& window = *opened.window;
    XInput input;
    const auto before = waitAndGrab(window, input, {400, 300}, "host-custom-component");
    ASSERT_TRUE(before.isValid());
    const auto screenArea = window.getScreenBounds();
    const auto canvas = findCanvas(before, Pictures::backgroundOf("Light"));
    ASSERT_TRUE(canvas.has_value()) << "no canvas in " << Pictures::fileFor("host-custom-component").getFullPathName();
    // Turns a point in the pad into a screen position by adding the window's, the canvas's and the
    // pad's offsets.
    const auto onPad = [&](int x, int y)
    { return screenArea.getPosition() + *canvas + padArea.getPosition() + juce::Point<int>(x, y); };

    // Value 0: the script painted the whole pad empty.
    const auto padInPicture = padArea + *canvas;
    // Trimming 4 pixels from each side leaves 120 x 120, and more than 12000 of those 14400 pixels
    // have to be empty.
    EXPECT_GT(Pictures::countNear(before, padInPicture.reduced(4), empty), padInPicture.reduced(4).getWidth() * 100);
    EXPECT_EQ(Pictures::countNear(before, padInPicture, bar), 0);

    // A click 27 pixels from the top sets 100 and sends it.
    input.click(onPad(64, 27));
    // The whole list is compared, so sending the value twice would fail as well. Controller 74 is
    // 4a and 100 is 64 in hexadecimal.
    EXPECT_EQ(plugin.processUntilQuiet(), juce::StringArray("b0 4a 64"));

    // Dragged down to 97 pixels from the top, it follows to 30.
    input.drag(onPad(64, 27), onPad(64, 97));
    const auto sent = plugin.processUntilQuiet();
    ASSERT_FALSE(sent.isEmpty());
    // The drag may send values on its way, so just the last message is fixed: 127 - 97 = 30, or
    // 1e.
    EXPECT_EQ(sent[sent.size() - 1], "b0 4a 1e") << sent.joinIntoString(", ");

    input.settle(200);
    const auto after = Pictures::save(input.grabScreen(screenArea), "host-custom-component-dragged");
    // The bar, 30 pixels high at the bottom of the pad, in the script's colour.
    EXPECT_THAT(after.getPixelAt(padInPicture.getCentreX(), padInPicture.getBottom() - 10), IsNearColour(bar));
    EXPECT_THAT(after.getPixelAt(padInPicture.getCentreX(), padInPicture.getBottom() - 60), IsNearColour(empty));

    const auto saved = plugin.getState().getChildWithName(Ids::panel);
    EXPECT_EQ(saved.getChildWithProperty(Ids::name, "fader")[Ids::modulatorValue], juce::var(30));
}
