/*
 * Opens and closes editors of hosted plug-ins on the desktop and checks that the saved bounds and
 * panels outlast it. State goes in through setState, the editor takes its size from the bounds in
 * it, and getState reads back what is left. Delivering messages in between lets queued work run
 * before the next step.
 */
#include "host/HostedPlugin.h"

#include "support/SavedPanels.h"

TEST(Host, EditorOpensClosesAndReopensWithItsSizeAndPanels)
{
    HostedPlugin plugin;
    plugin.setState({Ids::manager, {{Ids::nuvraEditorBounds, "0 0 900 500"}}, {makeSavedPanel("Synth", 2)}});

    for (int opening = 0; opening < 3; ++opening)
    {
        SCOPED_TRACE(opening);
        // The pointer owns the editor, so each pass ends by deleting it, and the next call has to
        // build a new one instead of handing back the open one.
        const std::unique_ptr<juce::AudioProcessorEditor> window(plugin->createEditorIfNeeded());
        ASSERT_NE(window, nullptr);

        // The plug-in builds its window once the host's is on the screen.
        window->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        window->setVisible(true);
        EXPECT_TRUE(waitUntil([&] { return window->getWidth() == 900 && window->getHeight() == 500; }))
            << window->getBounds().toString();
        deliverMessages();
    }

    const auto state = plugin.getState();
    EXPECT_EQ(state[Ids::nuvraEditorBounds], juce::var("0 0 900 500"));
    EXPECT_EQ(state.getChildWithName(Ids::panel).getChildWithName(Ids::modulator)[Ids::name], juce::var("knob-0"));
}

TEST(Host, InstancesWithOpenEditorsMayGoOneByOneWithAnAlertShowing)
{
    struct Opened
    {
        explicit Opened(int width)
        {
            plugin.setState({Ids::manager,
                             {{Ids::nuvraEditorBounds, juce::Rectangle<int>(width, 400).toString()}},
                             {makeSavedPanel("Synth", 2)}});
            window.reset(plugin->createEditorIfNeeded());
            window->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
            window->setVisible(true);
            EXPECT_TRUE(waitUntil([&] { return window->getWidth() == width; }));
        }

        HostedPlugin plugin;
        // Declared after plugin and so destroyed before it: an editor must not outlive its
        // processor.
        std::unique_ptr<juce::AudioProcessorEditor> window;
    };

    // Held by pointer so that it can go while second lives on with its window open.
    auto first = std::make_unique<Opened>(700);
    Opened second(600);

    // A modulator without a component raises an alert. It is still there when the last instance goes.
    auto damaged = makeSavedPanel("Damaged");
    damaged.appendChild(juce::ValueTree(Ids::modulator), nullptr);
    first->plugin.setState({Ids::manager, {}, {damaged}});
    deliverMessages();
    first.reset();

    second.plugin.setState({Ids::manager, {}, {makeSavedPanel("Drums")}});
    deliverMessages();
    EXPECT_EQ(second.plugin.getState().getChildWithName(Ids::panel)[Ids::name], juce::var("Drums"));
}
