/*
 * Drives the tabs component through its whole life on a panel: adding and removing tabs, showing
 * one by value or by click, taking in controls, renaming, painting, loading from a saved tree and
 * being reached from Lua. Tabs are added and removed by setting action properties, and each tab is
 * a child of the component's tree, which the tests edit directly. A control's place is held twice,
 * as its parent page and as its tab name and tab id properties, and the tests compare the two.
 * Messages and clicks take effect only after deliverMessages(), so it comes before sent() or a Lua
 * result is read.
 */
#include "components/NuvraDrawingHelpers.h"
#include "components/NuvraGroup.h"
#include "components/NuvraTabsComponent.h"
#include "panel/NuvraPanelUndoManager.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelCanvasLayer.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraFontManager.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"

namespace
{
struct Tabs : testing::Test, ModulatorRig
{
    // The answers are static, so without this they would outlast the test and answer the removal
    // dialog of the next one.
    ~Tabs() override { NuvraTabsComponent::setRemovalAnswersForTesting({}, {}); }

    NuvraPanelEditor& editor() { return *panel.getEditor(true); }

    // The default position lies clear of a new tabs component, which starts at (10, 10) and is 256
    // wide and high, so it ends at 266.
    template <typename Control = NuvraComponent>
    Control& add(const juce::Identifier& type, juce::Point<int> position = {300, 200})
    {
        return *dynamic_cast<Control*>(editor().getCanvas()->addComponentOfType(type, position));
    }

    NuvraTabsComponent& addTabs(int count)
    {
        auto& tabs = add<NuvraTabsComponent>(Ids::uiTabs, {10, 10});
        // The property falls back to false after each tab, which is why the same assignment works
        // count times in a row.
        for (int i = 0; i < count; ++i)
            tabs.setProperty(Ids::uiTabsAddTab, true);
        return tabs;
    }

    /** Answers the removal dialog: the tab chosen (-1: the menu dismissed) and OK or Cancel. */
    static void answerRemoval(int tab, bool ok)
    {
        // Both lambdas copy what they capture, since they are called long after this method has
        // returned. They stay in force for every removal until they are replaced.
        NuvraTabsComponent::setRemovalAnswersForTesting([tab](const juce::StringArray&) { return tab; },
                                                        [ok] { return ok; });
    }

    // Keeps the order of names, so the result can be compared with a plain list. A name is left
    // out once the panel no longer finds a modulator by it.
    juce::StringArray survivors(const juce::StringArray& names)
    {
        juce::StringArray left;
        for (const auto& name : names)
            if (panel.getModulatorByName(name) != nullptr)
                left.add(name);
        return left;
    }
};
} // namespace

TEST_F(Tabs, ANewOneHasNoTabUntilOneIsAddedWhichBecomesCurrent)
{
    auto& tabs = add<NuvraTabsComponent>(Ids::uiTabs, {10, 10});
    EXPECT_EQ(tabs.getWidth(), 256);
    EXPECT_EQ(tabs.getHeight(), 256);
    // With no tab there is no index to show, so both the value and its maximum are -1; the first
    // tab added brings the value to 0.
    EXPECT_EQ(tabs.getComponentValue(), -1.0);
    EXPECT_EQ(tabs.getComponentMaxValue(), -1.0);
    EXPECT_FALSE((bool) tabs.getOwner().getProperty(Ids::modulatorVstExported));
    EXPECT_FALSE(tabs.getObjectTree().hasProperty(Ids::uiTabsCurrentTab));
    EXPECT_EQ(tabs.getTabs().getTabBarDepth(), 24);

    tabs.setProperty(Ids::uiTabsAddTab, true);
    ASSERT_EQ(tabs.getTabs().getNumTabs(), 1);
    EXPECT_EQ(tabs.getTabs().getTabNames()[0], "Tab 0");
    const auto tree = tabs.getObjectTree().getChild(0);
    EXPECT_TRUE(tree.hasType(Ids::uiTabsTab));
    EXPECT_EQ((int) tree[Ids::uiTabsTabIndex], 0);
    EXPECT_EQ(tabs.getComponentValue(), 0.0);
    EXPECT_EQ((int) tabs.getProperty(Ids::uiTabsCurrentTab), 0);
    EXPECT_FALSE((bool) tabs.getProperty(Ids::uiTabsAddTab)) << "the action resets itself";

    tabs.setProperty(Ids::uiTabsAddTab, true);
    EXPECT_EQ(tabs.getTabs().getTabNames(), juce::StringArray({"Tab 0", "Tab 1"}));
    // getChild() returns a handle to the same shared node, so changing the copy changes the tab
    // itself. The null undo manager means that the edit leaves no undo step.
    juce::ValueTree(tabs.getObjectTree().getChild(1)).setProperty(Ids::uiTabsTabName, "Osc", nullptr);
    EXPECT_EQ(tabs.getTabs().getTabNames()[1], "Osc");
}

TEST_F(Tabs, TheValueShowsATabAndTheModulatorGetsTheValueNotTheTab)
{
    auto& tabs = addTabs(3);
    // 1.7 shows tab 1 and sends 1. 5 is beyond the last index, 2, so tab 0 is shown, yet the
    // message still carries 5. The last case shows that a value in range works again after that.
    const struct
    {
        double value;
        int shown;
        const char* sent;
    } cases[] = {{1.7, 1, "b0 07 01"}, {5, 0, "b0 07 05"}, {2, 2, "b0 07 02"}};

    // Type 0 and number 7 give messages that begin b0 07, a control change on the first channel,
    // so the third byte is the value under test.
    tabs.getOwner().getMainMidiMessage().setProperty(Ids::midiMessageType, 0);
    tabs.getOwner().getMainMidiMessage().setProperty(Ids::midiMessageNuvraNumber, 7);
    for (const auto& c : cases)
    {
        tabs.setComponentValue(c.value, true);
        deliverMessages();
        EXPECT_EQ(tabs.getComponentValue(), c.shown) << c.value;
        EXPECT_EQ(sent(), c.sent) << c.value;
    }
    // False still sets the value but keeps it from going out as MIDI.
    tabs.setComponentValue(1, false);
    deliverMessages();
    EXPECT_EQ(sent(), "");
}

TEST_F(Tabs, ChangingTheTabCallsThePanelsMethodWithTheIndex)
{
    // The method appends to a global, so repeated calls would show: one call for tab 2 leaves
    // pages2, two would leave pages2pages2.
    addLuaMethod(panel, "tabChanged", "function tabChanged(mod, tab) seen = (seen or '') .. mod:getName() .. tab end");
    auto& tabs = addTabs(3);
    tabs.getOwner().setProperty(Ids::name, "pages");
    tabs.setProperty(Ids::uiTabsCurrentTabChanged, "tabChanged");
    tabs.setProperty(Ids::uiTabsCurrentTabChanged, ""); // keeps the method bound

    const int valueBefore = tabs.getOwner().getModulatorValue();
    // triggerClick() only posts the click, so nothing has changed until the messages are
    // delivered.
    tabs.getTabs().getTabbedButtonBar().getTabButton(2)->triggerClick();
    deliverMessages();
    EXPECT_EQ(tabs.getComponentValue(), 2.0);
    EXPECT_EQ(evalLua(panel, "seen"), "pages2");
    EXPECT_EQ(tabs.getOwner().getModulatorValue(), valueBefore) << "a click is no value change";

    tabs.setProperty(Ids::uiTabsCurrentTabChanged, "noSuchMethod");
    // If the earlier method were still bound, this click would add pages0 to the text.
    tabs.getTabs().getTabbedButtonBar().getTabButton(0)->triggerClick();
    deliverMessages();
    EXPECT_EQ(evalLua(panel, "seen"), "pages2") << "an unknown name calls nothing";
}

TEST_F(Tabs, RemovingTabsKeepsTheRightPagesAndTheirControls)
{
    auto& tabs = addTabs(3);
    const juce::StringArray names = {"a", "b", "c"};
    // Control a goes on page 0, b on page 1 and c on page 2, so the names that survive tell which
    // page was really removed.
    for (int i = 0; i < 3; ++i)
    {
        auto& control = add(Ids::uiLabel);
        control.getOwner().setProperty(Ids::name, names[i]);
        tabs.setOwned(&control, i, true);
    }
    // A name of its own keeps this tab recognisable once the indices have moved.
    juce::ValueTree(tabs.getObjectTree().getChild(2)).setProperty(Ids::uiTabsTabName, "third", nullptr);

    // The two ways out are tried apart: here a tab is chosen but the dialog cancelled, and next
    // the menu is dismissed although the dialog would say OK.
    answerRemoval(0, false);
    tabs.setProperty(Ids::uiTabsRemoveTab, true);
    EXPECT_EQ(tabs.getTabs().getNumTabs(), 3) << "Cancel keeps everything";
    answerRemoval(-1, true);
    tabs.setProperty(Ids::uiTabsRemoveTab, true);
    EXPECT_EQ(survivors(names), names) << "a dismissed menu keeps everything";
    EXPECT_FALSE((bool) tabs.getProperty(Ids::uiTabsRemoveTab));

    // Taking out the first tab shifts the others down: b is now shown at 0 and c at 1, although
    // they were added as 1 and 2.
    answerRemoval(0, true);
    tabs.setProperty(Ids::uiTabsRemoveTab, true);
    EXPECT_EQ(survivors(names), juce::StringArray({"b", "c"}));
    EXPECT_EQ(tabs.getTabs().getTabNames(), juce::StringArray({"Tab 1", "third"}));

    // The tab shown second is the third one added: it goes, with its own control.
    answerRemoval(1, true);
    // A removal that went by the index given when a tab was added would find b under 1 and delete
    // the wrong control.
    tabs.setProperty(Ids::uiTabsRemoveTab, true);
    EXPECT_EQ(survivors(names), juce::StringArray({"b"}));
    EXPECT_EQ(tabs.getTabs().getTabNames(), juce::StringArray({"Tab 1"}));

    // What is left is stored where it shows, so a reload puts it back on the same page.
    EXPECT_EQ((int) tabs.getObjectTree().getChild(0)[Ids::uiTabsTabIndex], 0);
    // The control's tab id has to follow its page from 1 down to 0; with the old id it would name
    // a page that no longer exists.
    auto* left = panel.getModulatorByName("b")->getComponent();
    EXPECT_EQ((int) left->getProperty(Ids::componentTabId), 0);
    EXPECT_EQ(left->getParentComponent(), tabs.getPage(0));
}

TEST_F(Tabs, ADroppedSelectionLandsOnTheCurrentPageBelowTheBar)
{
    auto& tabs = addTabs(2);
    // Page 1 is made current so that a drop which ignored the current tab and used the first page
    // would fail the checks below.
    tabs.setComponentValue(1, false);
    auto& first = add(Ids::uiButton, {200, 150});
    auto& second = add(Ids::uiButton, {260, 190});
    auto& locked = add(Ids::uiButton, {210, 160});
    locked.setProperty(Ids::componentIsLocked, true);
    for (auto* selected : {&first, &second, &locked})
        editor().getSelection().addToSelection(selected);

    // Only a drag with the selection's own description moves anything; this one has another and
    // must leave the page empty, even though three controls are selected.
    tabs.itemDropped({"another drag", nullptr, {40, 60}});
    EXPECT_TRUE(tabs.getOwnedChildren().isEmpty());

    const juce::DragAndDropTarget::SourceDetails drop(NuvraGrouppingComponent::selectionDragDescription, nullptr,
                                                      {40, 60});
    ASSERT_TRUE(tabs.isInterestedInDragSource(drop));
    tabs.itemDropped(drop);
    EXPECT_EQ(first.getParentComponent(), tabs.getPage(1));
    EXPECT_EQ(first.getPosition(), juce::Point<int>(40, 36)) << "the box starts at the drop, less the bar's depth";
    // The selection keeps its layout: second lay 60 right of and 40 below first, so it lands at
    // (40 + 60, 36 + 40) = (100, 76).
    EXPECT_EQ(second.getPosition(), juce::Point<int>(100, 76));
    EXPECT_EQ((int) second.getProperty(Ids::componentTabId), 1);
    EXPECT_TRUE((bool) second.getProperty(Ids::componentGroupped));
    // The locked button was part of the selection but stays on the canvas layer.
    EXPECT_TRUE(dynamic_cast<NuvraPanelCanvasLayer*>(locked.getParentComponent()) != nullptr);
    // Now the selection holds the drop target as well. Moving it along would make the component a
    // child of its own page, a loop in the component tree.
    editor().getSelection().addToSelection(&tabs);
    tabs.itemDropped(drop);
    EXPECT_NE(tabs.getParentComponent(), tabs.getPage(1)) << "never onto its own page";

    // Out again: the name goes only on panels of the older scheme.
    second.setProperty(Ids::componentGroupped, false);
    // Clearing the grouped flag alone is enough to send the control back to a canvas layer.
    EXPECT_TRUE(dynamic_cast<NuvraPanelCanvasLayer*>(second.getParentComponent()) != nullptr);
    EXPECT_EQ(second.getProperty(Ids::componentTabName), juce::var(""));
}

TEST_F(Tabs, RenamingTheTabsRenamesTheLinksWithoutUndoSteps)
{
    auto& tabs = addTabs(2);
    auto& first = add(Ids::uiLabel);
    auto& second = add(Ids::uiLabel);
    tabs.setOwned(&first, 0, true);
    tabs.setOwned(&second, 1, true);
    auto* undo = panel.getUndoManager();
    ASSERT_NE(undo, nullptr);
    // Adding the tabs and controls may have left steps of its own; with the history emptied,
    // canUndo() answers for the rename alone.
    undo->clearUndoHistory();

    // The links hold the tabs' name as text, so each owned control, on whichever page, has to be
    // given the new one or it would point to a name that is gone.
    tabs.modulatorNameChanged("T2");
    EXPECT_EQ(first.getProperty(Ids::componentTabName), juce::var("T2"));
    EXPECT_EQ(second.getProperty(Ids::componentTabName), juce::var("T2"));
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(Tabs, AColourChangeAppliesAllSixAndTheTabFontsAndOutlinesShow)
{
    auto& tabs = addTabs(2);
    tabs.setSize(240, 120);
    tabs.setProperty(Ids::componentLabelVisible, false);
    auto& inner = tabs.getTabs();
    // This goes past the properties, straight to the inner component. Changing the colour of
    // another property then has to overwrite it, which shows that the colours are applied together
    // and not one by one.
    inner.setColour(juce::TabbedButtonBar::frontTextColourId, juce::Colours::red);
    tabs.setProperty(Ids::uiTabsTextTabColour, "ff00ff00");
    EXPECT_EQ(inner.findColour(juce::TabbedButtonBar::tabTextColourId), juce::Colour(0xff00ff00));
    EXPECT_EQ(inner.findColour(juce::TabbedButtonBar::frontTextColourId),
              colourFromText(tabs.getProperty(Ids::uiTabsFrontTabTextColour)))
        << "all six come from their properties again";

    // The bar's colours, fonts and outline widths reach what the user sees.
    const auto bar = juce::Rectangle<int>(0, 0, 240, 24);
    // Each snapshot is the base for the next comparison, so a difference comes from the one
    // property changed in between. The order of these steps must stay as it is.
    const auto before = tabs.createComponentSnapshot(tabs.getLocalBounds());
    tabs.setProperty(Ids::uiTabsTabOutline, 4.0);
    const auto thicker = tabs.createComponentSnapshot(tabs.getLocalBounds());
    EXPECT_GT(Pictures::countChanged(before, thicker, bar, 30), 40) << "the outline width";
    tabs.setProperty(Ids::uiTabsFrontTabFont, tabs.getFontManager().fontToString(juce::Font(22.0f, 1)));
    const auto bolder = tabs.createComponentSnapshot(tabs.getLocalBounds());
    EXPECT_GT(Pictures::countChanged(thicker, bolder, bar, 30), 20) << "the front tab's font";
    tabs.setProperty(Ids::uiTabsFrontTabTextColour, "ffff00ff");
    const auto coloured = Pictures::save(tabs.createComponentSnapshot(tabs.getLocalBounds()), "tabs-front-colour");
    EXPECT_GT(Pictures::countNear(coloured, bar, juce::Colour(0xffff00ff), 60), 10) << "the front tab's text colour";
}

TEST_F(Tabs, TheLookLaysTextAlongTheBarAndDimsDisabledTabs)
{
    // The tab covers x 0 to 24 and y 10 to 90. On the left, text starts at the bottom corner (0,
    // 90) and runs upwards, so 80 along it ends at (0, 10). On the right it starts at the top
    // right corner, (24, 10). At the top it is only moved to the tab's corner.
    const auto area = juce::Rectangle<float>(0, 10, 24, 80);
    const auto left = NuvraTabsLF::textTransform(area, juce::TabbedButtonBar::TabsAtLeft);
    EXPECT_EQ(juce::Point<float>(0, 0).transformedBy(left), juce::Point<float>(0, 90));
    const auto along = juce::Point<float>(80, 0).transformedBy(left);
    EXPECT_NEAR(along.x, 0.0f, 1e-4f);
    EXPECT_NEAR(along.y, 10.0f, 1e-4f) << "rotated a quarter turn back";
    const auto right =
        juce::Point<float>(0, 0).transformedBy(NuvraTabsLF::textTransform(area, juce::TabbedButtonBar::TabsAtRight));
    EXPECT_EQ(right, juce::Point<float>(24, 10));
    EXPECT_EQ(
        juce::Point<float>(0, 0).transformedBy(NuvraTabsLF::textTransform(area, juce::TabbedButtonBar::TabsAtTop)),
        juce::Point<float>(0, 10));
    // The number of lines follows the bar's depth: the default depth of 24 has room for two, a
    // depth of 10 for one.
    for (const auto& [depth, lines] : {std::pair{30.0f, 2}, {10.0f, 1}, {24.0f, 2}})
        EXPECT_EQ(NuvraTabsLF::maximumLines(depth), lines) << depth;

    auto& tabs = addTabs(2);
    tabs.setSize(240, 120);
    tabs.setProperty(Ids::componentLabelVisible, false);
    // Front and other tabs get the same black text, so the count covers both and differs only
    // through the enabled state.
    tabs.setProperty(Ids::uiTabsTextTabColour, "ff000000");
    tabs.setProperty(Ids::uiTabsFrontTabTextColour, "ff000000");
    const auto bar = juce::Rectangle<int>(0, 0, 240, 24);
    const auto enabled = tabs.createComponentSnapshot(tabs.getLocalBounds());
    tabs.getTabs().setEnabled(false);
    const auto disabled = tabs.createComponentSnapshot(tabs.getLocalBounds());
    EXPECT_GT(Pictures::countNear(enabled, bar, juce::Colours::black, 90),
              Pictures::countNear(disabled, bar, juce::Colours::black, 90))
        << "a disabled tab's text is fainter";
}

TEST_F(Tabs, TheControlsComeBackOnTheirPagesAfterAPanelLoad)
{
    auto saved = makeSavedPanel("Paged", 3);
    juce::ValueTree component{Ids::component, {{Ids::uiType, "uiTabs"}, {Ids::componentRectangle, "0 0 300 300"}}};
    for (int i = 0; i < 2; ++i)
        component.appendChild({Ids::uiTabsTab, {{Ids::uiTabsTabIndex, i}, {Ids::uiTabsTabName, "P" + juce::String(i)}}},
                              nullptr);
    // The tabs are appended after the knobs that name them, so the controls must find their page
    // even though the tabs stand later in the saved tree.
    saved.appendChild({Ids::modulator, {{Ids::name, "pages"}}, {component}}, nullptr);
    // The knobs are crossed over, 0 on tab 1 and 1 on tab 0, so handing out pages in loading order
    // would give the wrong result. knob-2 gets no link and must stay outside.
    for (const auto& [index, tab] : {std::pair{0, 1}, {1, 0}})
        saved.getChildWithProperty(Ids::name, "knob-" + juce::String(index))
            .getChildWithName(Ids::component)
            .setProperty(Ids::componentTabName, "pages", nullptr)
            .setProperty(Ids::componentTabId, tab, nullptr)
            .setProperty(Ids::componentGroupped, true, nullptr);
    saved.setProperty(Ids::panelScheme, 1, nullptr);

    auto& loaded = addPanel();
    ASSERT_EQ(loaded.restoreState(saved), "");
    auto& tabs = dynamic_cast<NuvraTabsComponent&>(*loaded.getModulatorByName("pages")->getComponent());
    EXPECT_EQ(tabs.getTabs().getTabNames(), juce::StringArray({"P0", "P1"}));
    EXPECT_EQ(loaded.getModulatorByName("knob-0")->getComponent()->getParentComponent(), tabs.getPage(1));
    EXPECT_EQ(loaded.getModulatorByName("knob-1")->getComponent()->getParentComponent(), tabs.getPage(0));
    EXPECT_EQ(tabs.getOwnedChildren().size(), 2);
    EXPECT_FALSE(tabs.getOwnedChildren().contains(loaded.getModulatorByName("knob-2")->getComponent()));
}

TEST_F(Tabs, AReopenedPanelShowsTheSavedTabAndAddsNoCurrentTabToOneWithout)
{
    auto saved = makeSavedPanel("Paged", 1);
    // The saved current tab is 1 while the modulator's value below is 0. The two disagree on
    // purpose of the check: the tab shown after loading has to come from the property.
    juce::ValueTree paged{Ids::component,
                          {{Ids::uiType, "uiTabs"},
                           {Ids::componentRectangle, "0 0 240 160"},
                           {Ids::componentLabelVisible, false},
                           {Ids::uiTabsCurrentTab, 1}}};
    for (int i = 0; i < 2; ++i)
        paged.appendChild({Ids::uiTabsTab,
                           {{Ids::uiTabsTabIndex, i},
                            {Ids::uiTabsTabName, "P" + juce::String(i)},
                            {Ids::uiTabsTabBackgroundColour, i == 0 ? "ffc0c0c0" : "ffe0c040"},
                            {Ids::uiTabsTabContentBackgroundColour, i == 0 ? "ff40a040" : "ff2060c0"}}},
                          nullptr);
    // A click does not change the value: it stays 0 whichever tab was shown.
    saved.appendChild({Ids::modulator, {{Ids::name, "pages"}, {Ids::modulatorValue, 0}}, {paged}}, nullptr);
    // The second tabs component has neither tabs nor a current tab stored; loading must not write
    // that property into its tree.
    saved.appendChild({Ids::modulator,
                       {{Ids::name, "empty"}, {Ids::modulatorValue, 0}},
                       {{Ids::component, {{Ids::uiType, "uiTabs"}, {Ids::componentRectangle, "300 0 100 100"}}}}},
                      nullptr);
    saved.getChildWithProperty(Ids::name, "knob-0")
        .getChildWithName(Ids::component)
        .setProperty(Ids::componentRectangle, "120 70 80 40", nullptr)
        .setProperty(Ids::componentTabName, "pages", nullptr)
        .setProperty(Ids::componentTabId, 1, nullptr)
        .setProperty(Ids::componentGroupped, true, nullptr);
    saved.setProperty(Ids::panelScheme, 1, nullptr);

    auto& loaded = addPanel();
    ASSERT_EQ(loaded.restoreState(saved), "");
    auto& tabs = dynamic_cast<NuvraTabsComponent&>(*loaded.getModulatorByName("pages")->getComponent());
    EXPECT_EQ(tabs.getProperty(Ids::uiTabsCurrentTab).toString(), "1");
    EXPECT_EQ(tabs.getComponentValue(), 1.0);
    EXPECT_EQ(tabs.getTabs().getCurrentContentComponent(), tabs.getPage(1));
    EXPECT_EQ(loaded.getModulatorByName("knob-0")->getComponent()->getParentComponent(), tabs.getPage(1));
    const auto empty = loaded.getModulatorByName("empty")->getComponent()->getObjectTree();
    EXPECT_FALSE(empty.hasProperty(Ids::uiTabsCurrentTab)) << empty[Ids::uiTabsCurrentTab].toString();
    // Putting the tab and the controls in place during the load must not count as an edit by the
    // user.
    EXPECT_FALSE(loaded.hasUnsavedChanges());

    for (const auto& picture : Pictures::renderInSchemes(tabs, "tabs-reopened"))
    {
        SCOPED_TRACE(picture.scheme);
        // The point lies to the left of the knob, which starts at x = 120 on the page, so the
        // page's own fill is seen there.
        EXPECT_THAT(picture.image.getPixelAt(20, 120), IsNearColour(juce::Colour(0xff2060c0))) << "the second page";
        EXPECT_GT(Pictures::countNear(picture.image, {0, 0, 240, 24}, juce::Colour(0xffe0c040), 20), 100)
            << "the second tab in front";
        EXPECT_EQ(Pictures::countNear(picture.image, {0, 24, 240, 136}, juce::Colour(0xff40a040), 4), 0)
            << "no part of the first page";
    }
}

TEST_F(Tabs, PicturedInEachOrientation)
{
    auto& tabs = addTabs(3);
    tabs.setSize(240, 160);
    tabs.setProperty(Ids::componentLabelVisible, false);
    tabs.setProperty(Ids::uiTabsTextTabColour, "ff000000");
    tabs.setProperty(Ids::uiTabsFrontTabTextColour, "ff000000");
    // All pages share one fill and only tab 1 is yellow, so yellow in the bar always means the
    // current tab and blue always means a page.
    for (int i = 0; i < 3; ++i)
        juce::ValueTree(tabs.getObjectTree().getChild(i))
            .setProperty(Ids::uiTabsTabContentBackgroundColour, "ff2060c0", nullptr)
            .setProperty(Ids::uiTabsTabBackgroundColour, i == 1 ? "ffe0c040" : "ffc0c0c0", nullptr);
    tabs.setComponentValue(1, false);
    auto& member = add(Ids::uiButton);
    tabs.setOwned(&member, 1, true);
    member.setBounds(120, 70, 80, 40);

    // The component is 240 by 160 and the bar 24 deep, so the bottom bar starts at 160 - 24 = 136
    // and the right one at 240 - 24 = 216. Each point on the page avoids both the bar and the
    // button placed on page 1.
    const struct
    {
        const char* name;
        juce::Rectangle<int> bar;
        juce::Point<int> onPage;
    } sides[] = {
        {"top", {0, 0, 240, 24}, {20, 120}},
        {"bottom", {0, 136, 240, 24}, {20, 40}},
        {"left", {0, 0, 24, 160}, {200, 20}},
        {"right", {216, 0, 24, 160}, {40, 20}},
    };

    // The orientation is also the index into sides, so the rows must stay in the order top,
    // bottom, left, right.
    for (int orientation = 0; orientation < 4; ++orientation)
    {
        const auto& side = sides[orientation];
        tabs.setProperty(Ids::uiTabsOrientation, orientation);
        for (const auto& picture : Pictures::renderInSchemes(tabs, juce::String("tabs-") + side.name))
        {
            SCOPED_TRACE(juce::String(side.name) + " " + picture.scheme);
            EXPECT_THAT(picture.image.getPixelAt(side.onPage.x, side.onPage.y), IsNearColour(juce::Colour(0xff2060c0)))
                << "the current page's fill";
            EXPECT_GT(Pictures::countNear(picture.image, side.bar, juce::Colour(0xffe0c040), 20), 100)
                << "the current tab on its side";
            EXPECT_EQ(Pictures::countNear(picture.image, side.bar, juce::Colour(0xff2060c0), 4), 0)
                << "no page inside the bar";
        }
    }
    // isShowing() is true only inside a visible window, so without one the parent decides: the
    // button must still be on page 1 after all the turns.
    EXPECT_TRUE(member.isShowing() || member.getParentComponent() == tabs.getPage(1));
}

TEST_F(Tabs, ScriptsReachTabsAndGroupsAsControls)
{
    auto& tabs = addTabs(3);
    tabs.getOwner().setProperty(Ids::name, "pages");
    auto& group = add<NuvraGroup>(Ids::uiGroup);
    group.getOwner().setProperty(Ids::name, "box");

    // The scripts run in this order and share the panel: the second one reads the value 2 that the
    // first one set.
    const std::pair<const char*, const char*> cases[] = {
        {"local t = panel:getComponent('pages') t:setValue(2, false) return t:getValue()", "2"},
        {"return panel:getComponent('pages'):getComponentMidiValue()", "2"},
        {"local g = panel:getComponent('box') g:setComponentText('Filters') return g:getComponentText()", "Filters"},
        {"return panel:getComponent('box'):getValue()", "1"},
    };
    for (const auto& [script, expected] : cases)
        EXPECT_EQ(evalLua(panel, "(function() " + juce::String(script) + " end)()"), expected) << script;
    EXPECT_EQ(group.getProperty(Ids::uiGroupText), juce::var("Filters"));
    EXPECT_EQ(tabs.getComponentValue(), 2.0);

    // Without the word local, kept is a Lua global and still holds the component when the later
    // calls run.
    evalLua(panel, "(function() kept = panel:getComponent('pages') end)()");
    panel.removeModulator(&tabs.getOwner());
    deliverMessages();
    // The script's reference outlives the modulator, so using it must give an error text instead
    // of reaching a component that has been removed.
    EXPECT_TRUE(evalLua(panel, "kept:getValue()").startsWith("ERROR")) << evalLua(panel, "kept:getValue()");
}
