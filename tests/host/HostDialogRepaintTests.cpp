#include "host/HostedPlugin.h"
#include "host/XWindows.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

TEST(Host, WhatAClosedBoxCoveredOfThePanelShowsAgainWithoutTheMouseMoving)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    HostedPlugin plugin;
    XInput input;
    OpenWindow open(plugin);
    auto& host = *open.window;
    ASSERT_TRUE(input.waitForWindow(host));

    // The panel as it shows without the box, to compare with once the box has gone: the same panel, opened again
    // with a method that puts the box over it.
    const auto plain = makeSavedPanel("Synth");
    const auto stateWith = [](const juce::ValueTree& panel) {
        return juce::ValueTree{Ids::manager, {{Ids::nuvraColourScheme, "Light"}}, {panel.createCopy()}};
    };
    plugin.setState(stateWith(plain));
    ASSERT_TRUE(waitUntil(
        [&]
        { return findCanvas(input.grabScreen(host.getScreenBounds()), Pictures::backgroundOf("Light")).has_value(); }))
        << "the panel never showed";
    input.settle(300);
    const auto before = input.grabScreen({});

    auto panel = plain.createCopy();
    addSavedMethod(panel, Ids::luaPanelLoaded, "", "utils.infoWindow('Covering', 'A box over the panel')");
    plugin.setState(stateWith(panel));

    unsigned long box = 0;
    ASSERT_TRUE(waitUntil([&] { return (box = XWindows::find("Covering")) != 0; }, 10000)) << "no box";
    // The last window awaited is the box's, so that nothing nudges the plug-in once it has gone.
    ASSERT_TRUE(input.waitForWindow(box));
    const auto covered = XWindows::placeOf(box).getIntersection(host.getScreenBounds());
    ASSERT_GT(covered.getWidth(), 40);
    ASSERT_GT(covered.getHeight(), 40);
    const auto pixels = covered.getWidth() * covered.getHeight();
    const auto withBox = input.grabScreen({});
    Pictures::save(withBox.getClippedImage(covered), "host-box-over-panel");
    ASSERT_GT(Pictures::countChanged(before, withBox, covered), pixels / 3) << "the box is not on the screen";

    input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(waitUntil([] { return XWindows::find("Covering") == 0; }, 10000)) << "the box did not close";

    // No mouse moves from here on. The box's body is close in colour to the panel's bars, so what counts is that the
    // place shows the panel as it was, not merely something else than the box.
    juce::Image shown;
    const bool repainted = waitUntil(
        [&]
        {
            shown = input.grabScreen({});
            return Pictures::countChanged(before, shown, covered) < pixels / 50;
        },
        10000);
    Pictures::save(shown.getClippedImage(covered), "host-box-closed");
    EXPECT_TRUE(repainted) << "the closed box's picture still covers the panel; see host-box-closed.png";
}
