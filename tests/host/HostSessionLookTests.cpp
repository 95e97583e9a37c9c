/*
 * Checks that two plugin instances in one process each draw their script's message box in their
 * own colour scheme. Both windows are opened first, Light and then Dark, so that the Dark instance
 * is the newest when the Light one is asked for its box. Moving an instance's first parameter runs
 * its panel's value-change method, which shows the box; the test finds that window by title,
 * samples its background and closes it before the next turn.
 */
#include "host/HostedPlugin.h"
#include "host/XWindows.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

namespace
{
/** A panel whose script shows a box, titled after the scheme, when the host moves its control. */
juce::ValueTree sessionState(const juce::String& scheme)
{
    auto panel = makeSavedPanel("Synth", 1);
    panel.getChildWithName(Ids::uiPanelEditor)
        .setProperty(Ids::uiPanelLookAndFeel, "V4 " + scheme, nullptr)
        .setProperty(Ids::uiPanelLegacyMode, false, nullptr);
    // The scheme is part of the title, so a search for "Box in Light" cannot find the other
    // instance's box.
    addSavedMethod(panel, Ids::luaPanelModulatorValueChanged, "mod, value",
                   "AlertWindow.showMessageBoxAsync(AlertWindow.InfoIcon, 'Box in " + scheme +
                       "', 'The patch is sent', 'OK')");
    return {Ids::manager, {{Ids::nuvraEditorBounds, "0 0 520 400"}, {Ids::nuvraColourScheme, scheme}}, {panel}};
}
} // namespace

TEST(Host, EachInstanceInOneHostShowsItsScriptsBoxInItsOwnScheme)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    // The first instance in Light, then a second in Dark: the newest.
    XInput input;
    // Declared before the windows, so that each window is destroyed before the plugin it shows.
    HostedPlugin first, second;
    first.setState(sessionState("Light"));
    OpenWindow firstOpen(first);
    ASSERT_TRUE(waitAndGrab(*firstOpen.window, input, {520, 400}, "host-session-first").isValid());
    second.setState(sessionState("Dark"));
    OpenWindow secondOpen(second);
    ASSERT_TRUE(waitAndGrab(*secondOpen.window, input, {520, 400}, "host-session-second").isValid());

    // The older instance goes first: a look shared by the process would by now be Dark, and its
    // box would show that.
    for (auto [plugin, scheme] : {std::pair{&first, "Light"}, std::pair{&second, "Dark"}})
    {
        const juce::String title = juce::String("Box in ") + scheme;
        (*plugin)->getParameters()[0]->setValue(0.5f);

        unsigned long box = 0;
        // The box opens asynchronously; find gives 0 until a window has the title, and the
        // assignment keeps the id for the steps below.
        ASSERT_TRUE(waitUntil([&] { return (box = XWindows::find(title)) != 0; }, 10000)) << "no box: " << title;
        ASSERT_TRUE(input.waitForWindow(box));
        input.settle(200);
        const auto place = XWindows::placeOf(box);
        const auto shown =
            Pictures::save(input.grabScreen(place), "host-session-box-" + juce::String(scheme).toLowerCase());

        const auto colours = juce::String(scheme) == "Light" ? juce::LookAndFeel_V4::getLightColourScheme()
                                                             : juce::LookAndFeel_V4::getDarkColourScheme();
        // The expected colour comes from a fresh JUCE look with the stock scheme, independent of
        // what the plugin has set.
        const auto expected = juce::LookAndFeel_V4(colours).findColour(juce::AlertWindow::backgroundColourId);
        EXPECT_TRUE(Pictures::isNear(shown.getPixelAt(shown.getWidth() - 12, 12), expected)) << title;

        input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
        ASSERT_TRUE(waitUntil([&] { return XWindows::find(title) == 0; }, 10000)) << "the box did not close";
    }
}
