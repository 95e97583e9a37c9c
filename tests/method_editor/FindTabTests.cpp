/*
 * Tests searching and replacing in the methods' code and jumping from a line of the output to the
 * place it names. A search has two forms: stepping through the current method, where the search
 * position is kept between calls and -1 means a miss, and listing the hits of several methods in
 * the output. The listed positions count characters from the start of a method's code, and a jump
 * turns them back into a selection, opening the method if no tab shows it.
 */
#include "method_editor/MethodEditorTest.h"
#include "method_editor/NuvraLuaMethodFind.h"

namespace
{
struct FindTabTest : MethodEditorTest
{
    NuvraLuaMethodFind& find = editor.getEditArea().getFindTab();

    // Fills in the search fields without starting a search. The toggle is set without
    // notification, so no listener hears of it.
    void look(const juce::String& text, bool matchCase = false)
    {
        find.getFindInput().setText(text);
        find.getMatchCase().setToggleState(matchCase, juce::dontSendNotification);
    }

    void replaceWith(const juce::String& text) { find.getReplaceInput().setText(text); }
};
} // namespace

TEST_F(FindTabTest, FindsOneHitAfterAnotherThenMissesOnceAndStartsAgainAtTheTop)
{
    code.getDocument().replaceAllContent("aaa Foo foo");

    struct Case
    {
        const char* text;
        bool matchCase;
        std::vector<int> positions; // of successive finds; -1 is a miss
    };
    // In "aaa Foo foo" the words start at 4 and 8, so "foo" finds both unless case must match,
    // which leaves 8. Each list goes one step beyond the miss where there are hits, to show the
    // new start at the top. An empty text is a miss every time.
    const Case cases[] = {
        {"aa", false, {0, 1, -1, 0}}, // overlapping hits, one at a time
        {"foo", false, {4, 8, -1, 4}}, {"foo", true, {8, -1, 8}}, {"", false, {-1, -1}}, {"zzz", false, {-1}},
    };

    for (const auto& c : cases)
    {
        look(c.text, c.matchCase);
        for (const int expected : c.positions)
        {
            // Kept for the misses. A hit selects exactly the found text, such as 4 to 7 for "Foo".
            const auto before = selection(code);
            find.findNext();
            EXPECT_EQ(find.getSearchPosition(), expected) << c.text;
            if (expected >= 0)
                EXPECT_EQ(selection(code), juce::Range<int>(expected, expected + juce::String(c.text).length()));
            else
                EXPECT_EQ(selection(code), before) << "a miss leaves the selection";
        }
    }
}

TEST_F(FindTabTest, ReplaceNextGoesOnOneCharacterAfterTheInsertedTextAndEachIsOneUndoStep)
{
    code.getDocument().replaceAllContent("x-x-x");
    look("x");
    replaceWith("yx");

    find.replaceNext();
    EXPECT_EQ(code.getText(), "yx-x-x");
    EXPECT_EQ(find.getSearchPosition(), 0);

    // The next search starts at 1, inside the inserted text, which holds the searched text.
    find.replaceNext();
    EXPECT_EQ(code.getText(), "yyx-x-x");

    // The second replacement took out an x and put in "yx". One undo takes back both, without
    // stopping at "y-x-x".
    code.getDocument().undo();
    EXPECT_EQ(code.getText(), "yx-x-x");
}

TEST_F(FindTabTest, ReplaceAllEndsEvenWhenTheReplacementHoldsTheSearchedText)
{
    struct Case
    {
        const char* code;
        const char* find;
        const char* replacement;
        const char* expected;
    };
    // Inserted text is not searched again: "aaaa" holds two separate hits of "aa", which give "aa"
    // and not a further "a". An empty search text changes nothing, while an empty replacement
    // deletes the hits.
    const Case cases[] = {
        {"a-a-a", "a", "ba", "ba-ba-ba"}, // found again inside every replacement
        {"a-a", "a", "aa", "aa-aa"},
        {"aaaa", "aa", "a", "aa"},
        {"Foo foo", "foo", "bar", "bar bar"}, // case ignored
        {"nothing here", "zz", "y", "nothing here"},
        {"abc", "", "y", "abc"},
        {"a.a", "a", "", "."},
    };

    for (const auto& c : cases)
    {
        code.getDocument().replaceAllContent(c.code);
        look(c.find);
        replaceWith(c.replacement);
        find.replaceAll();
        EXPECT_EQ(code.getText(), c.expected) << c.code << " / " << c.find << " -> " << c.replacement;
    }
}

TEST_F(FindTabTest, TheScopeListsHitsInTheOutputAndADoubleClickedHitSelectsThem)
{
    auto& other = addLuaMethod(panel, "other", "function other() return value end");
    // Opening other makes it the current method, so the first search runs there and not in m.
    open(other);
    code.getDocument().replaceAllContent("local value = 1");

    // Nothing chosen counts as "Current": Return searches the current method (now "other").
    look("value");
    find.getFindButton().triggerClick();
    deliverMessages();
    EXPECT_EQ(find.getSearchPosition(), 24);

    // Id 2 stands for all opened methods and id 3, further down, for all methods.
    find.getScope().setSelectedId(2);
    find.getFindButton().triggerClick();
    deliverMessages();
    const auto output = editor.getOutputText();
    EXPECT_TRUE(output.contains("Searching for: \"value\" in all opened methods (double click line to jump)\n"));
    // "local " is 6 characters long, so the hit runs from 6 to 11.
    EXPECT_TRUE(output.contains("Method: m\tline: 1\tstart: 6\tend: 11"));
    EXPECT_TRUE(output.contains("Method: other\tline: 1\tstart: 24\tend: 29"));
    // Listing hits leaves no place to go on from in the current method.
    EXPECT_EQ(find.getSearchPosition(), -1);

    // "All" searches the methods that no tab shows in their stored code.
    addLuaMethod(panel, "closed", "-- one\nreturn value");
    find.getScope().setSelectedId(3);
    find.getFindButton().triggerClick();
    deliverMessages();
    EXPECT_TRUE(editor.getOutputText().contains("in all methods (double click line to jump)\n"));
    // The positions count from the start of the code, not of the line: 7 characters for "-- one"
    // and its break, then 7 for "return ", make 14.
    EXPECT_TRUE(editor.getOutputText().contains("Method: closed\tline: 2\tstart: 14\tend: 19"));

    auto& area = editor.getEditArea();
    area.jumpToOutputLine("Method: closed\tline: 2\tstart: 14\tend: 19");
    // The jump must have opened the method, which had no code editor before.
    ASSERT_NE(methods.getMethodByName("closed")->getCodeEditor(), nullptr);
    EXPECT_EQ(selection(*methods.getMethodByName("closed")->getCodeEditor()), juce::Range<int>(14, 19));

    // m is already open but not current, so this jump has to change tabs as well as select.
    area.jumpToOutputLine("Method: m\tline: 1\tstart: 6\tend: 11");
    EXPECT_EQ(editor.getCurrentCodeEditor(), &code);
    EXPECT_EQ(selection(code), juce::Range<int>(6, 11));

    // Lines that are neither hits nor errors with a line, and hits of methods that are gone, do nothing.
    for (const auto* line :
         {"Searching for: \"value\"", "ERROR: [string \"m\"]:0: bad", "Method: gone\tstart: 1\tend: 2"})
    {
        area.jumpToOutputLine(line);
        EXPECT_EQ(selection(code), juce::Range<int>(6, 11)) << line;
    }
}

TEST_F(FindTabTest, AnErrorLineHighlightsItsLineInTheCurrentMethod)
{
    code.getDocument().replaceAllContent("a = 1\nb = 2\nc = 3");
    // Leading blanks and a lower-case "error" are accepted; the 2 behind the name is the line to
    // select.
    editor.getEditArea().jumpToOutputLine("  error: [string \"m\"]:2: unexpected symbol");
    EXPECT_EQ(selected(code), "b = 2");
}

TEST_F(FindTabTest, WithoutAMethodTabNothingIsSearchedOrReplaced)
{
    // With no tab there is no current code editor, so each of the three calls below must return
    // without one and leave the position at -1.
    editor.closeAllTabs();
    look("x");
    replaceWith("y");
    find.findNext();
    find.replaceNext();
    find.replaceAll();
    EXPECT_EQ(find.getSearchPosition(), -1);

    // Control+H and F3 reach the find tab when no code editor is current.
    EXPECT_TRUE(
        editor.keyPressed(juce::KeyPress(juce::KeyPress::F3Key, juce::ModifierKeys::shiftModifier, 0), &editor));
    EXPECT_TRUE(editor.keyPressed(juce::KeyPress('h', juce::ModifierKeys::ctrlModifier, 0), &editor));
    EXPECT_TRUE(editor.keyPressed(juce::KeyPress('f', juce::ModifierKeys::ctrlModifier, 0), &editor));
    EXPECT_EQ(editor.getEditArea().getLowerTabs().getCurrentTabIndex(), 1);
}
