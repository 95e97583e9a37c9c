/*
 * Checks a strip component whose separate wrapper window holds the plugin editor. One test keeps
 * the strip out of any window and covers the editor's lifetime and the shared width; the other
 * puts the strip into a desktop window and waits for the wrapper to take over its position and
 * visibility.
 */
#include "windows/WindowTestSupport.h"

#include "plugin/NuvraEditor.h"
#include "plugin/NuvraProcessorEditorForLive.h"

using EditorWrapperTest = WindowTest;

TEST_F(EditorWrapperTest, HoldsTheEditorAndKeepsTheStripAsWide)
{
    {
        // The inner scope destroys the strip before the last check, which expects the manager's
        // editor to be gone with it.
        NuvraProcessorEditorForLive strip(processor, manager);
        auto& wrapper = strip.getWrapper();
        ASSERT_NE(manager.getEditor(), nullptr);
        EXPECT_EQ(wrapper.getContentComponent(), manager.getEditor());
        EXPECT_EQ(strip.getLocalBounds(), juce::Rectangle<int>(wrapper.getWidth(), 16));

        manager.getEditor()->setSize(913, 400);
        EXPECT_GE(wrapper.getWidth(), 913);
        EXPECT_EQ(strip.getLocalBounds(), juce::Rectangle<int>(wrapper.getWidth(), 16));

        // The strip is in no window yet, which is not the same as hidden.
        strip.timerCallback();
        EXPECT_TRUE(wrapper.isVisible());
    }

    EXPECT_EQ(manager.getEditor(), nullptr);
}

TEST_F(EditorWrapperTest, FollowsTheHostsWindow)
{
    NuvraProcessorEditorForLive strip(processor, manager);
    auto& wrapper = strip.getWrapper();

    // The desktop gives a new window a place of its own choosing, and then the focus.
    ASSERT_TRUE(waitForDesktop(wrapper, [&] { return wrapper.getPeer()->isFocused(); }));

    juce::Component hostWindow;
    hostWindow.addAndMakeVisible(strip);
    hostWindow.setBounds(100, 100, 700, 16);
    hostWindow.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    hostWindow.setVisible(true);

    for (const auto position : {juce::Point<int>(120, 90), juce::Point<int>(300, 250)})
    {
        // The wrapper belongs 24 pixels below the host window's top: (120, 90) gives (120, 114).
        hostWindow.setTopLeftPosition(position);
        EXPECT_TRUE(waitForDesktop(wrapper, [&] { return wrapper.getPosition() == position.translated(0, 24); }))
            << wrapper.getPosition().toString();
    }

    // Hiding comes first because the wrapper is already visible, so starting with true would prove
    // nothing.
    for (const bool visible : {false, true})
    {
        hostWindow.setVisible(visible);
        EXPECT_TRUE(waitUntil([&] { return wrapper.isVisible() == visible; }));
    }
}
