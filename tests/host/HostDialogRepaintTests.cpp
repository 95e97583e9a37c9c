#include "host/HostedPlugin.h"
#include "host/XWindows.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

TEST(Host, WhatAClosedBoxCoveredOfThePanelShowsAgainWithoutTheMouseMoving)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    auto panel = makeSavedPanel("Synth");
    addSavedMethod(panel, Ids::luaPanelLoaded, "", "utils.infoWindow('Covering', 'A box over the panel')");

    HostedPlugin plugin;
    XInput input;
    OpenWindow open(plugin);
    auto& host = *open.window;
    ASSERT_TRUE(input.waitForWindow(host));
    plugin.setState({Ids::manager, {}, {panel}});

    unsigned long box = 0;
    ASSERT_TRUE(waitUntil([&] { return (box = XWindows::find("Covering")) != 0; }, 10000)) << "no box";
    // The last window awaited is the box's, so that nothing nudges the plug-in once it has gone.
    ASSERT_TRUE(input.waitForWindow(box));
    const auto covered = XWindows::placeOf(box).getIntersection(host.getScreenBounds());
    ASSERT_GT(covered.getWidth(), 40);
    ASSERT_GT(covered.getHeight(), 40);
    const auto local = covered.withZeroOrigin();
    const auto withBox = Pictures::save(input.grabScreen(covered), "host-box-over-panel");
    const auto boxColour = withBox.getPixelAt(covered.getWidth() - 8, 8);
    ASSERT_GT(Pictures::countNear(withBox, local, boxColour), local.getWidth() * local.getHeight() / 3)
        << "the box is not on the screen";

    input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(waitUntil([] { return XWindows::find("Covering") == 0; }, 10000)) << "the box did not close";

    // No mouse moves from here on.
    juce::Image shown;
    const bool repainted = waitUntil(
        [&]
        {
            shown = input.grabScreen(covered);
            return Pictures::countNear(shown, local, boxColour) < local.getWidth() * local.getHeight() / 50;
        },
        10000);
    Pictures::save(shown, "host-box-closed");
    EXPECT_TRUE(repainted) << "the closed box's picture still covers the panel; see host-box-closed.png";
}
