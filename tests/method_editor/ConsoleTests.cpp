/*
 * Drives the Lua console as a user would, through keys, menu items and the input document, and
 * reads the results from its output, its history and the panel. The input runs in the panel's Lua
 * state, so a test can check a global with evalLua after a run. Snips and the option that clears
 * the input are kept as panel properties, which lets a test set them before it builds a console or
 * read them after a menu choice. The last test opens the console through the panel's window
 * manager.
 */
#include "method_editor/NuvraLuaConsole.h"

#include "dialogs/NuvraChildWindow.h"
#include "panel/NuvraPanelWindowManager.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

namespace
{
struct ConsoleTest : PanelTest
{
    std::unique_ptr<NuvraLuaConsole> console = std::make_unique<NuvraLuaConsole>(panel);

    // Passes the key straight to the console with the input view as its origin, so no keyboard
    // focus is needed. The result tells whether the console took the key.
    bool press(const juce::KeyPress& key) { return console->keyPressed(key, &console->getInputView()); }

    void type(const juce::String& text) { console->getInputDocument().replaceAllContent(text); }

    // Replaces the whole input, presses Return and then delivers the waiting messages, so that a
    // test reads the output after they have been handled.
    void enter(const juce::String& text)
    {
        type(text);
        press(juce::KeyPress(juce::KeyPress::returnKey));
        deliverMessages();
    }

    juce::String input() { return console->getInputDocument().getAllContent(); }

    static juce::KeyPress control(int key) { return juce::KeyPress(key, juce::ModifierKeys::ctrlModifier, 0); }
};
} // namespace

TEST_F(ConsoleTest, ReturnRunsTheInputInThePanelsStateAndShowsWhatItPrintsAndItsErrors)
{
    // The chunk sets a global and prints it, so one run shows both that the panel's state was used
    // (6 * 7 reads back as 42) and that the print follows the echo.
    enter("consoleValue = 6 * 7 console(tostring(consoleValue))");
    enter("error('broken')");
    enter("");

    EXPECT_EQ(evalLua(panel, "consoleValue"), "42");
    const auto output = console->getOutputText();
    EXPECT_TRUE(output.startsWith("\n>>> consoleValue = 6 * 7 console(tostring(consoleValue))\n42\n")) << output;
    EXPECT_TRUE(output.contains("\n>>> error('broken')\nERROR: ")) << output;
    EXPECT_TRUE(output.contains("broken")) << output;
    EXPECT_TRUE(output.endsWith("\n>>> \n")) << "an empty run is echoed too";
    // The third run was empty: it is echoed but adds nothing to the history.
    EXPECT_EQ(console->getHistory(),
              juce::StringArray("consoleValue = 6 * 7 console(tostring(consoleValue))", "error('broken')"));

    // Log text lands at the end, wherever the user clicked in the output.
    console->getOutputView().moveCaretTo({console->getOutputView().getDocument(), 0}, false);
    enter("console('last')");
    EXPECT_TRUE(console->getOutputText().endsWith(">>> console('last')\nlast\n"));
}

TEST_F(ConsoleTest, ControlUpAndDownWalkTheHistoryAndBringBackWhatTheUserHadTyped)
{
    EXPECT_TRUE(press(control(juce::KeyPress::upKey))) << "an empty history still takes the key";

    enter("a = 1");
    enter("b = 2");
    enter("a = 1"); // kept once, where it was first added
    EXPECT_EQ(console->getHistory(), juce::StringArray("a = 1", "b = 2"));

    type("my own");
    // "a = 1" ran last but kept its first place, so the first Up gives "b = 2". A third Up stays
    // on the oldest entry; going Down past the newest brings back "my own", and a further Down
    // stays there.
    const std::pair<int, const char*> steps[] = {
        {juce::KeyPress::upKey, "b = 2"},   {juce::KeyPress::upKey, "a = 1"},    {juce::KeyPress::upKey, "a = 1"},
        {juce::KeyPress::downKey, "b = 2"}, {juce::KeyPress::downKey, "my own"}, {juce::KeyPress::downKey, "my own"},
    };
    for (const auto& [key, expected] : steps)
    {
        EXPECT_TRUE(press(control(key)));
        EXPECT_EQ(input(), expected);
    }

    // Up and Down alone move in the text; keys from the output view are not the console's.
    EXPECT_FALSE(press(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_FALSE(console->keyPressed(juce::KeyPress(juce::KeyPress::returnKey), &console->getOutputView()));
}

TEST_F(ConsoleTest, ControlReturnStartsANewLineAndTheInputIsClearedAfterARunOnlyWhenAsked)
{
    type("x = 1");
    // The new line goes in at the caret, so the caret is first put behind "x = 1".
    console->getInputView().moveCaretToEnd(false);
    EXPECT_TRUE(press(control(juce::KeyPress::returnKey)));
    EXPECT_EQ(input(), "x = 1\n");

    enter("y = 2");
    EXPECT_EQ(input(), "y = 2");

    // Item 3 of menu 1 switches the option on and stores it in the panel.
    console->menuItemSelected(3, 1);
    EXPECT_TRUE((bool) panel.getProperty(Ids::uiLuaConsoleInputRemoveAfterRun));
    enter("y = 3");
    EXPECT_EQ(input(), "");
    // The text was run before it was cleared, as the new value of y shows.
    EXPECT_EQ(evalLua(panel, "y"), "3");
}

TEST_F(ConsoleTest, SnipsAreReadFromThePanelRunRemovedAndStoredBack)
{
    struct Case
    {
        const char* stored;
        juce::StringArray snips;
    };
    // A "$" outside quotes parts two snips. An empty property gives no snips at all, while a "$"
    // at the end gives an empty last one.
    const Case cases[] = {
        {"", {}},
        {"a()$b()", {"a()", "b()"}},
        {"print('$')$c()", {"print('$')", "c()"}}, // a "$" inside quotes is the snip's own
        {"a()$", {"a()", ""}},
    };
    for (const auto& c : cases)
    {
        panel.setProperty(Ids::uiLuaConsoleSnips, c.stored);
        EXPECT_EQ(NuvraLuaConsole(panel).getSnips(), c.snips) << c.stored;
    }

    panel.setProperty(Ids::uiLuaConsoleSnips, "snipValue = 5");
    console = std::make_unique<NuvraLuaConsole>(panel);

    const auto menu = console->getMenuForIndex(0, "File");
    juce::StringArray texts;
    // The iterator stays on the top level of the menu and hands out the separator as an item with
    // empty text, hence the "" before "Close".
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        texts.add(it.getItem().text);
    EXPECT_EQ(texts, juce::StringArray("Add input to snips", "Run snip", "Remove snip", "", "Close"));

    // Item ids carry the snip's index: 1024 + i runs snip i and 4096 + i removes it.
    console->menuItemSelected(1024, 0);
    EXPECT_EQ(evalLua(panel, "snipValue"), "5");

    // Item 2 adds the current input as a further snip, joined to the stored ones with "$".
    type("other()");
    console->menuItemSelected(2, 0);
    EXPECT_EQ(panel.getProperty(Ids::uiLuaConsoleSnips).toString(), "snipValue = 5$other()");

    // Index 7 is past the two snips and must change nothing; the next call takes away the first,
    // which leaves "other()".
    console->menuItemSelected(4096 + 7, 0); // no such snip
    console->menuItemSelected(4096, 0);
    EXPECT_EQ(panel.getProperty(Ids::uiLuaConsoleSnips).toString(), "other()");
}

TEST_F(ConsoleTest, ThePanelsConsoleWindowOpensWithTheConsole)
{
    auto& windows = panel.getWindowManager();
    windows.showWindow(NuvraPanelWindowManager::LuaConsole);
    auto* window = windows.getWindow(NuvraPanelWindowManager::LuaConsole);
    // Asserted, since the lines below go through the pointer.
    ASSERT_NE(window, nullptr);
    EXPECT_NE(dynamic_cast<NuvraLuaConsole*>(window->getContent()), nullptr);
    EXPECT_EQ(window->getName(), panel.getPanelName() + "/LUA Console");

    windows.toggleWindow(NuvraPanelWindowManager::LuaConsole, false);
    EXPECT_FALSE(windows.isWindowOpen(NuvraPanelWindowManager::LuaConsole));
}
