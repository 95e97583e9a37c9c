/*
 * Tests the area around the code editors: the output below them, the method tabs and the lower
 * tabs. Output text, whether logged or sent from another thread, passes through the message queue,
 * so the tests deliver messages before they look for it. The tab tests check which tab is current
 * after each close, menu item or key.
 */
#include "method_editor/MethodEditorTest.h"

using EditAreaTest = MethodEditorTest;

TEST_F(EditAreaTest, TheOutputShowsLuaLinesAndRuntimeErrorsAtItsEndAndNothingElse)
{
    auto& area = editor.getEditArea();
    area.appendToOutput("first line\n", juce::Colours::black);

    // Log text goes to the end and replaces nothing the user selected.
    area.getOutput().setHighlightedRegion({0, 5});

    // Of the four levels, Lua and LuaRuntimeError reach the output, each with its own prefix; Info
    // and LuaError must leave no trace there.
    logAt(NuvraLog::Lua, "printed");
    logAt(NuvraLog::Info, "not shown");
    logAt(NuvraLog::LuaError, "not shown either");
    logAt(NuvraLog::LuaRuntimeError, "went wrong");
    deliverMessages();

    EXPECT_EQ(editor.getOutputText(), "first line\nLUA>> printed\nRUNTIME ERROR>> went wrong\n");
}

TEST_F(EditAreaTest, TextFromAnotherThreadArrivesOnTheMessageThread)
{
    runOnOtherThread([&] { editor.getEditArea().appendToOutput("from a MIDI thread\n", juce::Colours::red); });
    // Checked before the messages are delivered: text already present here would have been
    // inserted on the calling thread.
    EXPECT_FALSE(editor.getOutputText().contains("from a MIDI thread"));
    deliverMessages();
    EXPECT_TRUE(editor.getOutputText().contains("from a MIDI thread"));
}

TEST_F(EditAreaTest, ClosingAMethodsTabMakesTheOneBeforeItCurrent)
{
    auto& b = addLuaMethod(panel, "b", "function b() end");
    auto& c = addLuaMethod(panel, "c", "function c() end");
    open(b);
    open(c);
    auto& area = editor.getEditArea();

    // Tabs m, b, c.
    area.closeMethodTab(c.getMethodTree());
    EXPECT_EQ(tabNames(), juce::StringArray("m", "b"));
    // c was current at index 2, so the tab before it, b at index 1, takes over.
    EXPECT_EQ(editor.getMethodTabs().getCurrentTabIndex(), 1);

    // The first tab has none before it, so index 0 stays current and now means b.
    area.closeMethodTab(method.getMethodTree());
    EXPECT_EQ(tabNames(), juce::StringArray("b"));
    EXPECT_EQ(editor.getMethodTabs().getCurrentTabIndex(), 0) << "the former second tab";

    area.closeMethodTab(c.getMethodTree());
    EXPECT_EQ(tabNames(), juce::StringArray("b")) << "no tab of its own: nothing happens";

    area.closeMethodTab(b.getMethodTree());
    EXPECT_EQ(editor.getMethodTabs().getNumTabs(), 0);
    // -1 stands for no current tab.
    EXPECT_EQ(editor.getMethodTabs().getCurrentTabIndex(), -1);
}

TEST_F(EditAreaTest, TheMenusAndKeysBringEachLowerTabForward)
{
    auto& lower = editor.getEditArea().getLowerTabs();
    EXPECT_EQ(lower.getTabNames(), juce::StringArray("Output", "Find and replace", "Debugger output", "Console"));
    EXPECT_EQ(lower.getCurrentTabIndex(), 0);

    // Each pair is a menu item and the index of the lower tab it must bring forward, in the order
    // of the names above.
    const std::pair<int, int> menuItems[] = {{4, 1}, {7, 2}, {8, 3}};
    for (const auto& [item, tab] : menuItems)
    {
        editor.menuItemSelected(item, 1);
        EXPECT_EQ(lower.getCurrentTabIndex(), tab) << item;
    }

    EXPECT_TRUE(editor.keyPressed(juce::KeyPress('d', juce::ModifierKeys::altModifier, 0), &editor));
    EXPECT_EQ(lower.getCurrentTabIndex(), 2);
    EXPECT_TRUE(editor.keyPressed(juce::KeyPress('c', juce::ModifierKeys::altModifier, 0), &editor));
    EXPECT_EQ(lower.getCurrentTabIndex(), 3);

    // Gives Control+Delete something to clear.
    editor.getEditArea().appendToOutput("something", juce::Colours::black);
    EXPECT_TRUE(
        editor.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey, juce::ModifierKeys::ctrlModifier, 0), &editor));
    EXPECT_EQ(editor.getOutputText(), "");
}
