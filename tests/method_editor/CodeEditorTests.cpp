/*
 * Works the editor of Lua methods through its document, its find bar, key presses and real mouse
 * clicks, and checks the text, the selection, the tabs, the output and the files that result. An
 * edit stays in the document and marks the tab with an asterisk until a save writes it to the
 * method tree or, for a method from a file, to that file. Questions to the user are answered from
 * dialogs(), so an answer has to be queued before the action that asks. Positions and selections
 * count characters from the start of the document, line breaks included.
 */
#include "method_editor/MethodEditorTest.h"

#include "support/OpenerRecorder.h"
#include "support/UserActions.h"
#include "support/XInput.h"

using CodeEditorTest = MethodEditorTest;

TEST_F(CodeEditorTest, OpeningLeavesNothingToUndoAndNoMarkOnTheTab)
{
    EXPECT_EQ(code.getText(), "function m()\n\treturn 1\nend");
    EXPECT_FALSE(code.getDocument().getUndoManager().canUndo());

    // If loading the code counted as an edit, this would take it away and leave the editor empty.
    code.getDocument().undo();
    EXPECT_EQ(code.getText(), "function m()\n\treturn 1\nend");
    EXPECT_EQ(tabNames(), juce::StringArray("m"));
}

TEST_F(CodeEditorTest, ChangesMarkTheTabAndOnlyAChangedSavedMethodMarksThePanel)
{
    panel.setProperty(Ids::panelIsDirty, false, false);

    code.save();
    EXPECT_FALSE(panel.isPanelDirty()) << "nothing had changed";

    code.getDocument().insertText(0, "-- x\n");
    EXPECT_EQ(tabNames(), juce::StringArray("m*"));
    code.getDocument().insertText(0, "-- y\n");
    EXPECT_EQ(tabNames(), juce::StringArray("m*"));

    code.save();
    EXPECT_EQ(tabNames(), juce::StringArray("m"));
    EXPECT_TRUE(panel.isPanelDirty());
    EXPECT_EQ(method.getMethodTree()[Ids::luaMethodCode].toString(), code.getText());
    EXPECT_TRUE(editor.getOutputText().contains("m saved at "));

    // Each edit is its own step.
    code.getDocument().undo();
    // The y line went in last and above the x line, so one undo takes it alone.
    EXPECT_TRUE(code.getText().startsWith("-- x\n"));
}

TEST_F(CodeEditorTest, CompilingShowsTheResultAndColoursTheTab)
{
    code.getDocument().replaceAllContent("function m(");
    code.saveAndCompile();

    EXPECT_FALSE(method.isValid());
    EXPECT_TRUE(editor.getOutputText().contains("Compile: m - FAILED\n"));
    EXPECT_EQ(editor.getMethodTabs().getTabBackgroundColour(0), juce::Colour(0xffff5f5f));

    code.getDocument().replaceAllContent("function m() return 7 end");
    code.saveAndCompile();
    EXPECT_TRUE(method.isValid());
    EXPECT_TRUE(editor.getOutputText().endsWith("Compile: m - OK\n"));
    EXPECT_EQ(editor.getMethodTabs().getTabBackgroundColour(0), juce::Colour(0xffffffff));
    // Runs the method in the panel's Lua state, which shows that the new code is loaded and not
    // just checked.
    EXPECT_EQ(evalLua(panel, "m()"), "7");
}

TEST_F(CodeEditorTest, AFileOutsideTheLuaFolderIsWrittenOnlyWhenTheUserAgrees)
{
    const auto outside = tempFolder().getChildFile("elsewhere/outside.lua");
    ASSERT_TRUE(outside.create());
    ASSERT_TRUE(outside.replaceWithText("-- theirs\n", false, false, "\n"));
    methods.addMethodFromFile({}, outside);
    auto& fileMethod = open(*methods.getMethodByName("outside"));

    fileMethod.getDocument().replaceAllContent("-- ours\n");
    // No answer is queued, which must count as a refusal: the file keeps its text and the document
    // stays changed.
    fileMethod.save();
    ASSERT_EQ(dialogs().questions.size(), 1u);
    EXPECT_TRUE(dialogs().questions[0].text.contains(outside.getFullPathName()));
    EXPECT_EQ(outside.loadFileAsString(), "-- theirs\n");
    EXPECT_TRUE(fileMethod.getDocument().hasChangedSinceSavePoint());

    panel.setProperty(Ids::panelIsDirty, false, false);
    dialogs().answers = {"Overwrite"};
    fileMethod.save();
    EXPECT_EQ(outside.loadFileAsString(), "-- ours\r\n");
    EXPECT_FALSE(fileMethod.getDocument().hasChangedSinceSavePoint());
    EXPECT_FALSE(panel.isPanelDirty()) << "the code is not in the panel";
}

TEST_F(CodeEditorTest, SaveOnClosingWaitsForTheAnswerAboutAFileElsewhere)
{
    const auto outside = tempFolder().getChildFile("elsewhere/outside.lua");
    ASSERT_TRUE(outside.create());
    methods.addMethodFromFile({}, outside);
    open(*methods.getMethodByName("outside")).getDocument().replaceAllContent("-- ours\n");

    // The user answers each question some time after it shows.
    dialogs().holdAnswers = true;
    dialogs().answers = {"Save", "Overwrite"};
    std::optional<bool> mayClose;
    editor.canCloseWindow([&](bool answer) { mayClose = answer; });
    // Agreeing to save only brings up the question about the file, so the decision on closing is
    // still open.
    EXPECT_EQ(dialogs().answerHeld(), 1);
    EXPECT_FALSE(mayClose.has_value()) << "the window would close before the file is written";
    EXPECT_EQ(dialogs().questions.back().title, "Save changes (" + panel.getPanelName() + ")");

    EXPECT_EQ(dialogs().answerHeld(), 1);
    EXPECT_EQ(dialogs().questions.back().title, "Save outside the panel's lua folder?");
    EXPECT_EQ(mayClose, true);
    EXPECT_EQ(outside.loadFileAsString(), "-- ours\r\n");
}

TEST_F(CodeEditorTest, GoingToALineKeepsItInTheDocument)
{
    code.getDocument().replaceAllContent("one\ntwo\r\n" + juce::String::repeatedString("x", 3000) + "\nlast");

    // The lines start at 0, 4, 9 and 3010 and the text ends at 3014. Line numbers count from 1; 0
    // goes to the start and 99 to the end. A selection leaves out the line break, as 4 to 7 for
    // the second line, and stops after 1024 characters, as 9 to 1033 for the long one.
    const std::tuple<int, bool, int, int> cases[] = {
        // line, select, selection start and end
        {0, false, 0, 0},   {1, false, 0, 0},        {2, false, 4, 4},       {2, true, 4, 7},
        {3, true, 9, 1033}, {99, false, 3014, 3014}, {99, true, 3014, 3014},
    };

    for (const auto& [line, select, start, end] : cases)
    {
        code.goToLine(line, select);
        EXPECT_EQ(selection(code), juce::Range<int>(start, end)) << line << " " << select;
    }

    code.highlightLine(2);
    EXPECT_EQ(selected(code), "two");
}

TEST_F(CodeEditorTest, FindingWrapsByLineAndNeverComesBackToTheStartLine)
{
    auto& view = codeOf(code);
    code.getDocument().replaceAllContent("alpha beta\ngamma Beta\nbeta");
    view.showFindPanel(false);
    view.getFindPanel()->findBox.setText("beta", false);
    view.getFindPanel()->matchCase.setToggleState(false, juce::dontSendNotification);

    struct Case
    {
        int caret;
        bool forward;
        int expectedStart; // -1: nothing new is selected
    };
    // The matches start at 6, 17 and 22, one on each line. Forwards, the rest of the caret's line
    // comes first, so 0 gives 6 and 7 gives 17; past the last line it wraps, so 23 gives 6.
    // Backwards, 23 gives 17 rather than the match at 22 that the caret is in, and 0 and 6 wrap to
    // 22.
    const Case cases[] = {{0, true, 6},    {7, true, 17},  {18, true, 22}, {23, true, 6},
                          {23, false, 17}, {0, false, 22}, {6, false, 22}};

    for (const auto& [caret, forward, expectedStart] : cases)
    {
        view.moveCaretTo({code.getDocument(), caret}, false);
        view.findNext(forward, false);
        EXPECT_EQ(selection(code).getStart(), expectedStart) << caret << (forward ? " forwards" : " backwards");
    }

    view.getFindPanel()->matchCase.setToggleState(true, juce::dontSendNotification);
    // Position 12 is on the second line, whose Beta at 17 would come first if case did not matter.
    view.moveCaretTo({code.getDocument(), 12}, false);
    view.findNext(true, false);
    EXPECT_EQ(selection(code).getStart(), 22) << "Beta no longer matches";

    // One line, one occurrence behind the caret: a forward search finds nothing.
    code.getDocument().replaceAllContent("beta x");
    view.moveCaretTo({code.getDocument(), 3}, false);
    view.findNext(true, false);
    EXPECT_EQ(selection(code), juce::Range<int>(3, 3));
}

TEST_F(CodeEditorTest, SearchesOverMethodsListEveryHitAndAlwaysTheHeader)
{
    auto& other = open(addLuaMethod(panel, "other", "aaa"));
    auto& view = codeOf(other);
    view.showFindPanel(false);

    // The search moves on by one character after a hit, so aaa holds aa at 0 and at 1.
    const auto hits = other.searchDocument(other.getDocument(), "aa");
    EXPECT_EQ(hits, juce::Array<juce::Range<int>>(juce::Range<int>(0, 2), juce::Range<int>(1, 3)));
    // Listing hits must not move the place where replaceNext goes on.
    EXPECT_EQ(other.getReplacePosition(), -1);

    editor.getEditArea().clearOutput();
    other.findInOpenMethods("aa");
    EXPECT_EQ(editor.getOutputText(), "\n\nSearching for: \"aa\" in all opened methods (double click line to jump)\n"
                                      "Method: other\tline: 1\tstart: 0\tend: 2\n"
                                      "Method: other\tline: 1\tstart: 1\tend: 3");

    editor.getEditArea().clearOutput();
    other.findInAllMethods("return");
    const auto all = editor.getOutputText();
    EXPECT_TRUE(all.startsWith("\n\nSearching for: \"return\" in all methods (double click line to jump)\n"));
    // The first line and its line break take 0 to 12 and the tab is 13, so return starts at 14.
    EXPECT_TRUE(all.contains("Method: m\tline: 2\tstart: 14\tend: 20")) << "also methods that no tab shows";

    editor.getEditArea().clearOutput();
    // Without a hit the header still appears, so the user sees that a search ran.
    other.findInAllMethods("absent");
    EXPECT_EQ(editor.getOutputText(), "\n\nSearching for: \"absent\" in all methods (double click line to jump)\n");
}

TEST_F(CodeEditorTest, ReplacingAllEndsEvenWhenTheReplacementHoldsTheSearch)
{
    struct Case
    {
        const char *before, *search, *replacement, *after;
        bool matchCase;
    };
    // Each replacement goes on behind the text just put in. Replacing a with aa in "a b a"
    // therefore gives "aa b aa"; looking again from the start would find the new a for ever.
    const Case cases[] = {
        {"a b a", "a", "aa", "aa b aa", true}, {"ab ab", "ab", "xab", "xab xab", true},
        {"ab", "ab", "abab", "abab", true},    {"aaa", "a", "", "", true},
        {"A a", "a", "b", "A b", true},        {"A a", "a", "b", "b b", false},
        {"none", "x", "y", "none", true},      {"x", "", "y", "x", true},
    };

    for (const auto& [before, search, replacement, after, matchCase] : cases)
    {
        code.getDocument().replaceAllContent(before);
        code.replaceAll(search, replacement, matchCase);
        EXPECT_EQ(code.getText(), after) << before << " / " << search << " -> " << replacement;
        EXPECT_EQ(code.getReplacePosition(), -1);
    }

    // The find bar's button does the same.
    code.getDocument().replaceAllContent("a a");
    codeOf(code).showFindPanel(true);
    auto& bar = *codeOf(code).getFindPanel();
    bar.findBox.setText("a", false);
    bar.replaceBox->setText("aa", false);
    // triggerClick only posts the click, so the text changes when the messages are delivered.
    bar.replaceAllButton->triggerClick();
    deliverMessages();
    EXPECT_EQ(code.getText(), "aa aa");
}

TEST_F(CodeEditorTest, ReplacingOneAtATimeGoesOnAfterTheLast)
{
    code.getDocument().replaceAllContent("x = x + x");

    code.replaceNext("x", "y", true);
    EXPECT_EQ(code.getText(), "y = x + x");
    // The editor keeps the place after the last replacement, so this call takes the x at 4 and
    // leaves the one at 8.
    code.replaceNext("x", "y", true);
    EXPECT_EQ(code.getText(), "y = y + x");
}

TEST_F(CodeEditorTest, AWordIsALinkOnlyWhenItStartsWithHttp)
{
    // In the first text the link covers positions 2 to 11, so 1 and 12 lie just outside it. The
    // word has to begin with the http scheme in lower case, which rules out https, HTTP and a
    // leading quote.
    const struct
    {
        const char* code;
        int position;
        const char* link; // none when it is no link
    } cases[] = {
        {"x http://a.b y", 5, "http://a.b"}, {"x http://a.b y", 2, "http://a.b"},
        {"http://a.b", 0, "http://a.b"},     {"-- http://a.b\r\nend", 7, "http://a.b"},
        {"x http://a.b y", 1, nullptr},  // on the blank before it
        {"x http://a.b y", 12, nullptr}, // on the blank after it
        {"x http://a.b y", 14, nullptr}, // the end of the code
        {"x https://a.b y", 5, nullptr},     {"x HTTP://a.b y", 5, nullptr},
        {"x ftp://a.b y", 5, nullptr},       {"x \"http://a.b\" y", 5, nullptr}, // the word starts with the quote
        {"x http:/a.b y", 5, nullptr},
    };

    for (const auto& [text, position, link] : cases)
    {
        SCOPED_TRACE(juce::String(text) + " @" + juce::String(position));
        code.getDocument().replaceAllContent(text);
        // Stays as it is when there is no link, so the caller's string is written only on success.
        juce::String address = "unchanged";
        EXPECT_EQ(code.getUrlAtCaret({code.getDocument(), position}, &address), link != nullptr);
        EXPECT_EQ(address, link != nullptr ? link : "unchanged");
    }
}

TEST_F(CodeEditorTest, APlainPressOpensTheHttpLinkAtTheCaretAndTheHandShowsOverIt)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "no display";

    OpenerRecorder opener;
    editor.setBounds(100, 100, 900, 600);
    editor.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    editor.setVisible(true);
    XInput mouse;
    ASSERT_TRUE(mouse.waitForWindow(editor));
    settledCentre(mouse, editor);

    // Long enough for a scroll bar.
    juce::String text = "-- see https://example.org/doc here\n-- see http://example.org/a?b=1 here\n"
                        "-- see http://exa$(touch p)mple here\n";
    for (int i = 0; i < 100; ++i)
        text << "x = " << i << "\n";
    code.getDocument().replaceAllContent(text);
    auto& view = codeOf(code);
    deliverMessages();
    // Column 12 lies inside the address on each of the three lines. The mouse works in screen
    // coordinates, hence the conversion from the view's own.
    const auto onWord = [&](int line)
    {
        const auto local = view.getCharacterBounds({code.getDocument(), line, 12}).getCentre();
        return view.localPointToGlobal(local);
    };

    mouse.click(onWord(0));
    EXPECT_EQ(code.getCodeComponent().getCaretPos().getLineNumber(), 0);
    EXPECT_NE(view.getMouseCursor(), juce::MouseCursor::PointingHandCursor) << "https is no link here";
    mouse.click(onWord(2));
    EXPECT_EQ(code.getCodeComponent().getCaretPos().getLineNumber(), 2);

    mouse.moveTo(onWord(1));
    mouse.settle();
    EXPECT_EQ(view.getMouseCursor(), juce::MouseCursor::PointingHandCursor);
    mouse.click(onWord(1));
    EXPECT_EQ(opener.arguments(1), juce::StringArray("http://example.org/a?b=1"));

    // Any press counts, also one on the scroll bar, while the caret is in the link.
    juce::ScrollBar* scrollBar = nullptr;
    for (auto* child : view.getChildren())
        if (auto* bar = dynamic_cast<juce::ScrollBar*>(child); bar != nullptr && bar->isVertical() && bar->isVisible())
            scrollBar = bar;
    ASSERT_NE(scrollBar, nullptr);
    // The caret still stands in the link from the click before, so this press opens it a second
    // time.
    mouse.click(scrollBar->localPointToGlobal(scrollBar->getLocalBounds().getCentre()));
    EXPECT_EQ(opener.arguments(2), juce::StringArray("http://example.org/a?b=1", "http://example.org/a?b=1"));

    editor.removeFromDesktop();
    // A shell given the third address would have run touch p and left this file behind.
    EXPECT_FALSE(juce::File::getCurrentWorkingDirectory().getChildFile("p").exists()) << "nothing ran";
}

TEST_F(CodeEditorTest, TheKeysOfTheCodeReachTheirActions)
{
    auto& view = codeOf(code);
    // Hands the key straight to the editor with the view as its origin, so no focus or display is
    // needed.
    const auto key = [&](int keyCode, int mods = 0)
    { return code.keyPressed(juce::KeyPress(keyCode, juce::ModifierKeys(mods), 0), &view); };
    const int control = juce::ModifierKeys::ctrlModifier, shift = juce::ModifierKeys::shiftModifier;

    EXPECT_TRUE(key('f', control));
    ASSERT_NE(view.getFindPanel(), nullptr);
    EXPECT_EQ(view.getFindPanel()->replaceBox, nullptr);
    EXPECT_TRUE(editor.findPanelOpen);

    // A capital H works like the small letters, and the bar now comes with the replace box.
    EXPECT_TRUE(key('H', control));
    EXPECT_NE(view.getFindPanel()->replaceBox, nullptr);

    EXPECT_TRUE(key('g', control));
    EXPECT_NE(view.getGoToPanel(), nullptr);

    view.hideFindPanel();
    view.moveCaretTo({code.getDocument(), 0}, false);
    EXPECT_TRUE(key(juce::KeyPress::F3Key, shift)) << "nothing selected, nothing to find";
    EXPECT_EQ(selection(code), juce::Range<int>(0, 0));

    code.getDocument().insertText(0, "-- c\n");
    EXPECT_TRUE(key(juce::KeyPress::F7Key, control));
    EXPECT_EQ(tabNames(), juce::StringArray("m"));
    EXPECT_TRUE(editor.getOutputText().endsWith("Compile: m - OK\n"));

    code.getDocument().insertText(0, "-- c\n");
    EXPECT_TRUE(key('s', control));
    EXPECT_EQ(tabNames(), juce::StringArray("m"));

    EXPECT_TRUE(key(juce::KeyPress::deleteKey, control));
    EXPECT_EQ(editor.getOutputText(), "");
    // Without control these are not taken, so a plain s can still be typed into the code.
    EXPECT_FALSE(key('s'));
    EXPECT_FALSE(key(juce::KeyPress::F3Key));
}

TEST_F(CodeEditorTest, ASaveOfAMethodDeletedWhileOpenIsReportedAsAFailureAndKeepsTheMark)
{
    // Read before the removal, since the method behind the reference is gone afterwards.
    const auto uuid = method.getUuid();
    code.getDocument().insertText(0, "-- x");
    methods.removeMethod(uuid);

    EXPECT_EQ(code.getMethod(), nullptr);
    // The method to save to no longer exists, so the edit lives on in the document alone. Setting
    // the save point here would drop the mark and hide that.
    code.saveAndCompile();
    EXPECT_TRUE(code.getDocument().hasChangedSinceSavePoint());
    EXPECT_EQ(tabNames(), juce::StringArray("m*"));
    EXPECT_TRUE(editor.getOutputText().contains("Not saved: the method \"m\" no longer exists"));
    EXPECT_FALSE(editor.getOutputText().contains("saved at"));
}
