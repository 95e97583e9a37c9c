/*
 * Logs entries and checks the text that the log viewer's code editor ends up with, then runs the
 * tokeniser that colours such lines on plain strings, without a window. The window tests deliver
 * pending messages before they read the text, since an entry need not be in the view when the log
 * call returns.
 */
#include "windows/WindowTestSupport.h"

#include "plugin/NuvraLogViewerTokeniser.h"

namespace
{
struct LogViewerTest : WindowTest
{
    juce::CodeEditorComponent& view()
    {
        return childOf<juce::CodeEditorComponent>(*windows.getWindow(Kind::LogViewer), "logEditor");
    }

    std::string shownText()
    {
        deliverMessages();
        return view().getDocument().getAllContent().toStdString();
    }
};

// Gives one type per token, so the length of the result also shows where tokens end.
std::vector<int> tokenTypes(const juce::String& text)
{
    juce::CodeDocument document;
    document.replaceAllContent(text);

    NuvraLogViewerTokeniser tokeniser;
    std::vector<int> types;

    for (juce::CodeDocument::Iterator source(document); !source.isEOF();)
        types.push_back(tokeniser.readNextToken(source));

    return types;
}

using testing::MatchesRegex;
} // namespace

TEST_F(LogViewerTest, ShowsEntriesWhileVisibleButNotLuaAndMidi)
{
    // Looking up the editor first makes sure that the viewer exists, still unshown, when the entry
    // is logged.
    view();
    logInfo("while hidden");
    EXPECT_EQ(shownText(), "");

    show(Kind::LogViewer);
    logInfo("abc");

    for (const int level : {NuvraLog::Lua, NuvraLog::MidiIn, NuvraLog::MidiOut})
        logAt(level, "skipped");

    logAt(NuvraLog::LuaError, "def");

    // Tags are padded to eight characters, and the time takes fifteen, as in 14:03:27:000042.
    EXPECT_THAT(shownText(), MatchesRegex("\\[INFO    ]\\[[0-9:]{15}]: abc\n\\[LUA ERR ]\\[[0-9:]{15}]: def\n"));
}

TEST_F(LogViewerTest, FollowsTheNewestLineAndKeepsSelectedText)
{
    show(Kind::LogViewer);

    for (int line = 0; line < 100; ++line)
        logInfo("line");

    const auto before = shownText();
    // The sum reaches 100 only if the view has scrolled along with the new lines.
    EXPECT_GE(view().getFirstLineOnScreen() + view().getNumLinesOnScreen(), 100);

    // With everything selected, an insert that replaced the selection would lose the earlier text.
    view().selectAll();
    logInfo("more");
    EXPECT_THAT(shownText(), testing::AllOf(testing::HasSubstr(before), testing::HasSubstr("more")));
}

TEST_F(LogViewerTest, TheMenusClearAndClose)
{
    auto& window = show(Kind::LogViewer);
    logInfo("old");
    ASSERT_NE(shownText(), "");

    chooseMenuItem(window, "View", "Clear window");
    logInfo("new");
    EXPECT_THAT(shownText(), MatchesRegex("[^\n]*: new\n"));

    // This entry is still undelivered when the window closes, so the delivery below has to cope
    // without a viewer.
    logInfo("delivered after the viewer has gone");
    chooseMenuItem(window, "File", "Close");
    deliverMessages();
    EXPECT_FALSE(windows.isWindowOpen(Kind::LogViewer));
}

TEST(LogViewerTokeniser, EveryLevelsLineIsOneTokenInItsColour)
{
    const auto scheme = NuvraLogViewerTokeniser().getDefaultColourScheme();
    ASSERT_EQ(scheme.types.size(), 10);

    // A level serves both as token type and as index into the colour scheme, so the two must stay
    // in the same order.
    for (int level = 0; level < 10; ++level)
    {
        EXPECT_EQ(tokenTypes(NuvraLog::formatLogLine({"some [text]", level, {}})), std::vector<int>{level});
        EXPECT_EQ(scheme.types[level].colour, NuvraLog::levelToColour(level));
    }
}

TEST(LogViewerTokeniser, OtherTextIsPlain)
{
    // Tokens end at a line break, and text without a bracket gives one token per character. An
    // eight-character tag that names no level yields 10, one past the levels 0 to 9.
    const std::pair<const char*, std::vector<int>> cases[] = {{"  [ERROR   ] typed", {2}},
                                                              {"[whatever] x", {10}},
                                                              {"[14:03:27:000042]: no tag", {0}},
                                                              {"[ERROR] too short a tag", {0}},
                                                              {"ab", {0, 0}},
                                                              {"[", {0}},
                                                              {"[ERROR]\n[WARN    ] next", {0, 1}},
                                                              {"[x\r\n[WARN    ] next", {0, 1}}};

    for (const auto& [text, types] : cases)
        EXPECT_EQ(tokenTypes(text), types) << text;
}
