/*
 * Exercises the tabbed area that holds the panels' editors: closing by the tab's button, tab
 * titles and height, and adding an editor. Closing runs from a click through a queued message to a
 * question, whose answer has to be queued beforehand. Tab positions shift as panels close, so the
 * tests address buttons by their present index.
 */
#include "editor/EditorTest.h"

#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelCanvasLayer.h"
#include "panel_editor/NuvraPanelViewport.h"
#include "property_editor/NuvraPanelProperties.h"

namespace
{
struct DocumentArea : EditorTest
{
    juce::TabbedButtonBar& tabBar() { return documents().getCurrentTabbedComponent()->getTabbedButtonBar(); }

    // Set the dialog's answer before calling this.
    void clickCloseButton(int tab)
    {
        const auto asked = dialogs().questions.size();
        dynamic_cast<juce::Button&>(*tabBar().getTabButton(tab)->getExtraComponent()).triggerClick();
        // triggerClick() only posts the click, so this waits until a new question has been asked;
        // checking at once would see the state before it.
        ASSERT_TRUE(waitUntil([&] { return dialogs().questions.size() > asked; }));
    }
};

TEST_F(DocumentArea, ClosesAPanelOnlyWhenTheUserSaysYes)
{
    addPanel("Synth");

    for (const auto* answer : {"No", "Cancel"})
    {
        dialogs().answers = {answer};
        clickCloseButton(0);
        EXPECT_EQ(manager().getNumPanels(), 1) << answer;
    }

    const auto question = dialogs().questions.back();
    EXPECT_EQ(question.title, "Close panel");
    EXPECT_EQ(question.text, "Are you sure you want to close this panel [Synth]");
    EXPECT_EQ(question.centreAround.getComponent(), &documents());

    dialogs().answers = {"Yes"};
    clickCloseButton(0);
    EXPECT_EQ(manager().getNumPanels(), 0);
    EXPECT_EQ(window->getActivePanel(), nullptr);
    // With no panel left, the area itself takes the keyboard focus.
    EXPECT_TRUE(documents().getWantsKeyboardFocus());

    addPanel("Again");
    EXPECT_TRUE(documents().getCurrentTabbedComponent()->isVisible());
}

TEST_F(DocumentArea, ACloseButtonKeepsMeaningItsOwnPanelAfterOtherTabsHaveGone)
{
    for (const auto* name : {"A", "B", "C", "D"})
        addPanel(name);

    dialogs().answers = {"Yes", "Yes"};
    clickCloseButton(0);
    // B has moved from index 1 to 0 by now. If its button still meant index 1, this click would
    // close C and leave B and D.
    clickCloseButton(0);

    EXPECT_EQ(tabBar().getTabNames(), juce::StringArray("C", "D"));
    EXPECT_EQ(window->getActivePanel()->getPanelName(), "D");
}

TEST_F(DocumentArea, TabsFollowThePanelsTitleAndTheDepthSetting)
{
    auto& first = addPanel("First");
    EXPECT_EQ(tabBar().getTabNames(), juce::StringArray("First"));

    first.setProperty(Ids::name, "Renamed", true);
    deliverMessages();
    EXPECT_EQ(tabBar().getTabNames(), juce::StringArray("Renamed*"));

    manager().setProperty(Ids::nuvraTabBarDepth, 40);
    // The new depth does not touch the tabs at once; it takes effect when the next panel is added.
    EXPECT_EQ(tabBar().getHeight(), 24);
    addPanel("Second");
    EXPECT_EQ(tabBar().getHeight(), 40);
}

TEST_F(DocumentArea, AnAddedPanelKeepsItsControlsAsMadeAndItsPanesInOrder)
{
    addPanel("First");

    // A control under the canvas that counts the changes of look it is told of.
    struct Probe : juce::Component
    {
        void lookAndFeelChanged() override { ++lookChanges; }
        int lookChanges = 0;
    } probe;

    // A second editor on the panel that already has one, made by hand so that its state can be
    // recorded before it is added.
    auto* second = new NuvraPanelEditor(*manager().getPanel(0), manager(), "Second");
    second->getCanvas()->getTopVisibleLayer()->addAndMakeVisible(probe);
    // A copy of the child list, taken first, to show that adding neither reorders the panes nor
    // puts any in or out.
    const juce::Array<juce::Component*> panes(second->getChildren());

    documents().addPanelEditor(second);

    EXPECT_EQ(probe.lookChanges, 0);
    EXPECT_EQ(second->getChildren(), panes);
    EXPECT_EQ(documents().getActivePanelEditor(), second);
    EXPECT_EQ(documents().getNumDocuments(), 2);
    // The viewport, the resizer bar and the property pane must join without a gap or overlap.
    EXPECT_EQ(second->getViewport()->getBounds().getRight() + second->getResizerBar().getWidth(),
              second->getPropertyPane()->getX())
        << "laid out with its panes there";

    // Closed here, while the probe, a local object under the editor's canvas, still exists.
    documents().closeDocument(second, false);
}
} // namespace
