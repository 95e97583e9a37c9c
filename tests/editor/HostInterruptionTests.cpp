/*
 * Puts a window on the desktop and disturbs it as a host could: by restoring a state, deleting the
 * plug-in or closing one of two instances. The MIDI menu is really shown and stays modal
 * meanwhile, and effects that arrive by message are awaited with waitUntil.
 */
#include "editor/EditorTest.h"

namespace
{
/** What a host may do while the user is in the middle of something. */
struct HostInterruption : EditorTest
{
    HostInterruption()
    {
        addPanel("Synth", {{Ids::uiPanelLookAndFeel, "V3"}});
        window->addToDesktop(0);
        window->setVisible(true);
    }

    void openMidiMenu()
    {
        menuBar().showMenu(window->getMenuBarNames().indexOf("MIDI"));
        ASSERT_EQ(juce::Component::getNumCurrentlyModalComponents(), 1);
    }
};

TEST_F(HostInterruption, ARestoreReplacesThePanelsUnderAnOpenMenu)
{
    openMidiMenu();
    manager().restoreState({Ids::manager,
                            {{Ids::nuvraTabBarDepth, 30}},
                            {savedPanel().setProperty(Ids::name, "First", nullptr),
                             savedPanel({{Ids::uiPanelLookAndFeel, "V4 KorGold"}})}});

    // The look that the menu opened with has gone.
    auto& menu = *juce::Component::getCurrentlyModalComponent();
    menu.createComponentSnapshot(menu.getLocalBounds());

    constexpr int hostOutputChannel16 = 0x6510;
    // Ends the menu as if the item had been picked. The choice has to reach the second restored
    // panel, which is now active, and not the one the menu was opened for.
    menu.exitModalState(hostOutputChannel16);
    EXPECT_TRUE(waitUntil([&] { return manager().getPanel(1)->getPropertyInt("panelMidiOutputChannelHost") == 16; }));

    const auto& tabs = *documents().getCurrentTabbedComponent();
    EXPECT_EQ(tabs.getNumTabs(), 2);
    EXPECT_EQ(tabs.getTabBarDepth(), 30);
    EXPECT_TRUE(window->getActivePanelEditor()->isShowing());
    EXPECT_EQ(menuBar().findColour(juce::ResizableWindow::backgroundColourId), juce::Colour(0xff16171f));
}

TEST_F(HostInterruption, NothingOutlivesAPlugInDeletedWithItsMenuAndToolsOpen)
{
    for (const auto command :
         {NuvraCommands::showMidiMonitor, NuvraCommands::showLogViewer, NuvraCommands::showMidiCalculator})
        invoke(command);

    openMidiMenu();
    // Invoked asynchronously, so the command is still in the message queue when its targets are
    // deleted.
    manager().getCommandManager().invokeDirectly(NuvraCommands::newPanel, true);
    logInfo("on its way to the log viewer");

    // As the plug-in wrapper does it.
    juce::PopupMenu::dismissAllActiveMenus();
    // The window refers to the processor and its manager, so it goes first.
    window.reset();
    processor.reset();
    EXPECT_TRUE(waitUntil([] { return juce::Desktop::getInstance().getNumComponents() == 0; }));
}

TEST_F(HostInterruption, AnotherInstanceKeepsItsOwnCommandsWhenThisWindowCloses)
{
    NuvraProcessor other;
    NuvraEditor otherWindow(other, other.getManager());

    // The second instance opened last, yet the key must add a panel to the first: 1 becomes 2.
    press("ctrl + N");
    EXPECT_EQ(manager().getNumPanels(), 2);

    window.reset();
    other.getManager().getCommandManager().invokeDirectly(NuvraCommands::newPanel, false);
    EXPECT_EQ(other.getManager().getNumPanels(), 1);
    EXPECT_EQ(manager().getNumPanels(), 2);
}
} // namespace
