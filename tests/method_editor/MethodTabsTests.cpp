/*
 * Checks the method tabs of an editor without a window: drawing and pressing the closing cross,
 * which tab becomes current after a close, the find bar that moves along with the tabs, and saving
 * and restoring the list of open tabs. The fixture starts with m, second and third open in that
 * order, and tests refer to tabs by index. Indexes shift when a tab closes, so the same number can
 * mean another method later in a test. Questions are answered from a list that has to be filled
 * before the call that asks.
 */
#include "method_editor/MethodEditorTest.h"

#include "method_editor/NuvraMethodEditorTabCloseButton.h"

namespace
{
struct MethodTabsTest : MethodEditorTest
{
    // Runs after the fields below are made, so both methods exist. The one opened last is current,
    // so tests start on index 2.
    MethodTabsTest()
    {
        open(second);
        open(third);
    }

    // The index must be that of an existing tab, as neither the button nor the cast is checked.
    NuvraMethodEditorTabCloseButton& crossOf(int tab)
    {
        auto* button = editor.getMethodTabs().getTabbedButtonBar().getTabButton(tab);
        return *dynamic_cast<NuvraMethodEditorTabCloseButton*>(button->getExtraComponent());
    }

    void press(NuvraMethodEditorTabCloseButton& cross)
    {
        // The event is built by hand and given straight to mouseDown. No mouse-up follows, so the
        // cross has to act on the press alone.
        const juce::Point<float> at(5.0f, 5.0f);
        const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), at,
                                     juce::ModifierKeys::leftButtonModifier, 1.0f, 0, 0, 0, 0, &cross, &cross,
                                     juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
        cross.mouseDown(event);
    }

    int current() { return editor.getMethodTabs().getCurrentTabIndex(); }

    NuvraLuaMethod& second = addLuaMethod(panel, "second", "function second() end");
    NuvraLuaMethod& third = addLuaMethod(panel, "third", "function third() end");
};

// Lists where a path starts and where its lines end. Closing a shape adds no point, so a closed
// bar with four corners gives four.
juce::Array<juce::Point<float>> pointsOf(const juce::Path& path)
{
    juce::Array<juce::Point<float>> points;
    for (juce::Path::Iterator i(path); i.next();)
        if (i.elementType == juce::Path::Iterator::startNewSubPath || i.elementType == juce::Path::Iterator::lineTo)
            points.add({i.x1, i.y1});
    return points;
}
} // namespace

TEST_F(MethodTabsTest, TheCrossIsDrawnOnWholePixels)
{
    EXPECT_EQ(crossOf(0).getWidth(), 22);
    EXPECT_EQ(crossOf(0).getMouseCursor(), juce::MouseCursor::PointingHandCursor);

    // This cross sits in no tab, so nothing lays it out and its size is set by hand.
    NuvraMethodEditorTabCloseButton cross(editor);
    cross.setSize(22, 20);

    using P = juce::Point<float>;
    for (int look = 0; look < 3; ++look)
    {
        // A bar runs diagonally between whole coordinates. The first goes from (15, 5) and (16, 6)
        // at the top right to (7, 15) and (6, 14) at the bottom left, and the second mirrors it.
        // The corners are the same in the three looks.
        EXPECT_EQ(pointsOf(cross.getBar(look, 0)), juce::Array<P>(P(15, 5), P(16, 6), P(7, 15), P(6, 14)));
        EXPECT_EQ(pointsOf(cross.getBar(look, 1)), juce::Array<P>(P(7, 5), P(16, 14), P(15, 15), P(6, 6)));
    }

    // Only the highlighted and pressed looks have a background, at (1, 1, 20, 18).
    juce::Image normal(juce::Image::ARGB, 22, 20, true), pressed(juce::Image::ARGB, 22, 20, true);
    {
        // The inner block ends the Graphics object before the pixels are read.
        juce::Graphics g(normal);
        cross.paintButton(g, false, false);
    }
    {
        juce::Graphics g(pressed);
        cross.paintButton(g, true, true);
    }
    EXPECT_EQ(normal.getPixelAt(2, 17).getAlpha(), 0);
    EXPECT_GT(pressed.getPixelAt(2, 17).getAlpha(), 200);
    EXPECT_EQ(pressed.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_GT(normal.getPixelAt(11, 10).getAlpha(), 200) << "the crossing of the bars";
}

TEST_F(MethodTabsTest, TheCrossClosesItsOwnTabOnceThePressIsOver)
{
    ASSERT_EQ(tabNames(), juce::StringArray("m", "second", "third"));
    ASSERT_EQ(current(), 2);

    // The cross belongs to the tab it closes. Removing the tab inside mouseDown would delete the
    // cross while its own method is still running, so the tab goes only when the messages are
    // delivered.
    press(crossOf(0));
    EXPECT_EQ(tabNames().size(), 3) << "not from inside the press";
    deliverMessages();
    EXPECT_EQ(tabNames(), juce::StringArray("second", "third"));
    EXPECT_EQ(editor.getCurrentCodeEditor(), third.getCodeEditor()) << "the current tab stays current";

    // Unsaved code asks first; No keeps the tab and its mark.
    second.getCodeEditor()->getDocument().insertText(0, "-- ");
    dialogs().answers = {"No"};
    // With m gone, index 0 is now second.
    press(crossOf(0));
    deliverMessages();
    EXPECT_EQ(tabNames(), juce::StringArray("second*", "third"));
    // One question in total: closing the unchanged m asked nothing.
    ASSERT_EQ(dialogs().questions.size(), 1u);
    EXPECT_EQ(dialogs().questions[0].title, "Are you sure?");

    // Indexes below zero or past the last tab are ignored.
    editor.closeTab(-1);
    editor.closeTab(7);
    EXPECT_EQ(tabNames(), juce::StringArray("second*", "third"));
}

TEST_F(MethodTabsTest, ClosingATabSelectsTheOneBeforeIt)
{
    auto& fourth = addLuaMethod(panel, "fourth", "");
    open(fourth);

    struct Case
    {
        int currentBefore, closed;
        const char* currentAfter;
    };
    // Closing the current tab 2 selects second, the tab before it. Closing tab 0 while it is
    // current has nothing before it, so the next tab, second, takes over. In the other cases a
    // different tab closes and the current method stays current, even when its index moves, as
    // third does from 2 to 1.
    const Case cases[] = {{2, 2, "second"}, {2, 0, "third"}, {0, 1, "m"}, {0, 0, "second"}, {1, 3, "second"}};

    for (const auto& [currentBefore, closed, currentAfter] : cases)
    {
        // The tabs are rebuilt for each case, so indexes 0 to 3 again mean m, second, third and
        // fourth.
        editor.closeAllTabs();
        for (auto* method : {&this->method, &second, &third, &fourth})
            open(*method);

        editor.getMethodTabs().setCurrentTabIndex(currentBefore);
        const auto before = tabNames();
        editor.closeTab(closed);
        EXPECT_EQ(editor.getMethodTabs().getTabNames()[current()], currentAfter)
            << before.joinIntoString(",") << " closing " << closed;
    }
}

TEST_F(MethodTabsTest, TabsKeepTheirWidthAndTheRestAreOfferedApart)
{
    // Makes fifteen tabs with the fixture's three, too many for a width of 900 unless some are
    // hidden or squeezed.
    for (int i = 0; i < 12; ++i)
        open(addLuaMethod(panel, "aFairlyLongMethodName" + juce::String(i), ""));

    auto& bar = editor.getMethodTabs().getTabbedButtonBar();
    int hidden = 0;
    for (int i = 0; i < bar.getNumTabs(); ++i)
    {
        auto* button = bar.getTabButton(i);
        if (!button->isVisible())
            ++hidden;
        else
            EXPECT_GE(button->getWidth(), button->getBestTabLength(editor.getMethodTabs().getTabBarDepth()) - 1);
    }
    EXPECT_GT(hidden, 0);
}

TEST_F(MethodTabsTest, TheFindBarFollowsTheCurrentTab)
{
    auto& first = *method.getCodeEditor();
    editor.getMethodTabs().setCurrentTabIndex(0);
    first.getCodeComponent().showFindPanel(true);
    // The second argument asks for a change message. It is delivered before the tab changes, so
    // that the editor knows the last search by then.
    first.getCodeComponent().getFindPanel()->findBox.setText("end", true);
    deliverMessages();

    editor.getMethodTabs().setCurrentTabIndex(1);
    auto* carried = second.getCodeEditor()->getCodeComponent().getFindPanel();
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->replaceBox, nullptr) << "without the replace row";
    EXPECT_EQ(carried->findBox.getText(), "end") << "the last search";

    // Escape in the replace box closed the bar in the first tab; moving there again closes it.
    second.getCodeEditor()->getCodeComponent().hideFindPanel();
    // The flag belongs to the editor and is shared by its tabs. The first tab's own bar is brought
    // into line only when that tab becomes current again.
    EXPECT_FALSE(editor.findPanelOpen);
    editor.getMethodTabs().setCurrentTabIndex(0);
    EXPECT_EQ(first.getCodeComponent().getFindPanel(), nullptr);
}

TEST_F(MethodTabsTest, EscapeInTheReplaceBoxClosesTheWholeBar)
{
    auto& view = third.getCodeEditor()->getCodeComponent();
    view.showFindPanel(true);
    ASSERT_TRUE(editor.findPanelOpen);

    // The key goes to a child of the bar that it closes, so the bar is checked after the messages
    // are delivered.
    view.getFindPanel()->replaceBox->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    deliverMessages();
    EXPECT_EQ(view.getFindPanel(), nullptr);
    EXPECT_FALSE(editor.findPanelOpen);
}

TEST_F(MethodTabsTest, TheOpenTabsAreRememberedAndReopenInTheirOrder)
{
    const auto text = editor.getContentState()[Ids::luaMethodEditor].toString();
    // The open tabs are listed after the last semicolon, as uuids of 32 hex digits with colons
    // between them.
    const auto uuids = text.fromLastOccurrenceOf(";", false, false);
    EXPECT_TRUE(text.startsWith("<?xml")) << text;
    EXPECT_THAT(uuids.toStdString(), testing::MatchesRegex("[0-9a-f]{32}:[0-9a-f]{32}:[0-9a-f]{32}"));

    // A copy, because closing the tabs below changes the editor's own state.
    auto saved = editor.getContentState().createCopy();
    // Moves the first uuid to the end and adds junk: "m:second:third" becomes
    // "second:third:m::nonsense". As second is removed before restoring, only third and m can
    // reopen, in that order; the empty and unreadable entries are passed over.
    saved.setProperty(Ids::luaMethodEditor,
                      text.upToLastOccurrenceOf(";", true, false) + uuids.fromFirstOccurrenceOf(":", false, false) +
                          ":" + uuids.upToFirstOccurrenceOf(":", false, false) + "::nonsense",
                      nullptr);
    editor.closeAllTabs();
    EXPECT_TRUE(editor.getContentState()[Ids::luaMethodEditor].toString().endsWith(";"));

    methods.removeMethod(second.getUuid());
    NuvraLuaMethodEditor reopened(panel);
    reopened.restoreState(saved);
    EXPECT_EQ(reopened.getMethodTabs().getTabNames(), juce::StringArray("third", "m"));
}

TEST_F(MethodTabsTest, ClosingTheWindowAsksOnceAboutUnsavedCode)
{
    // Returns the answer given during the call. If the callback has not run by then, the optional
    // is empty and equals neither true nor false, so the check fails.
    const auto canCloseWindow = [this]
    {
        std::optional<bool> answer;
        editor.canCloseWindow([&answer](bool mayClose) { answer = mayClose; });
        return answer;
    };
    EXPECT_EQ(canCloseWindow(), true) << "nothing changed, nothing asked";
    EXPECT_TRUE(dialogs().questions.empty());

    second.getCodeEditor()->getDocument().insertText(0, "x = 1\n");
    third.getCodeEditor()->getDocument().insertText(0, "y = 1\n");

    dialogs().answers = {"Cancel"};
    EXPECT_EQ(canCloseWindow(), false);
    dialogs().answers = {"Save"};
    EXPECT_EQ(canCloseWindow(), true);
    // Two methods had changes, yet each of the two attempts asked just once.
    EXPECT_EQ(dialogs().questions.size(), 2u);
    EXPECT_EQ(dialogs().questions[1].title, "Save changes (" + panel.getPanelName() + ")");
    EXPECT_EQ(tabNames(), juce::StringArray("m", "second", "third"));
    // Save also ran the inserted line, so the global x now exists in Lua.
    EXPECT_EQ(evalLua(panel, "x"), "1");

    // Close all tabs stops at the first No.
    second.getCodeEditor()->getDocument().insertText(0, "-- ");
    dialogs().answers = {"No"};
    editor.getMethodTabs().setCurrentTabIndex(0);
    // The unchanged m closes without a question. The No for second then ends the run, so third is
    // not reached.
    editor.closeAllTabs();
    EXPECT_EQ(tabNames(), juce::StringArray("second*", "third"));
}

TEST_F(MethodTabsTest, ControlTabGoesRoundTheTabs)
{
    const juce::KeyPress controlTab(juce::KeyPress::tabKey, juce::ModifierKeys::ctrlModifier, 0);
    // The fixture leaves the last tab current, so the first press wraps round from index 2 to 0.
    EXPECT_TRUE(editor.keyPressed(controlTab, &editor));
    EXPECT_EQ(current(), 0);
    EXPECT_TRUE(editor.keyPressed(controlTab, &editor));
    EXPECT_EQ(current(), 1);
}
