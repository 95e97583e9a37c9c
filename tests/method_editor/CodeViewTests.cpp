/*
 * Checks the Lua tokeniser and the text editor used for output, with no panel behind them. For the
 * tokeniser, a helper turns a piece of code into the list of its token types; the colour scheme is
 * then held to an exact order, since its entries are looked up by index. For the text editor,
 * styled or attributed text is inserted and the text, font and text colour are read back: one kind
 * of insertion leaves the editor's settings alone, the other moves them on. The last test reads
 * lines by character position.
 */
#include "method_editor/NuvraLuaCodeTokeniser.h"
#include "method_editor/NuvraTextEditor.h"
#include "support/TestSupport.h"

namespace
{
using Type = NuvraLuaCodeTokeniser::TokenType;

std::vector<int> tokenTypes(const juce::String& code)
{
    // The iterator reads out of this document, so the document has to stay alive until the last
    // token is read.
    juce::CodeDocument document;
    document.replaceAllContent(code);
    juce::CodeDocument::Iterator source(document);
    NuvraLuaCodeTokeniser tokeniser;

    std::vector<int> types;
    // White space is skipped before the first token and again before each end test, so blanks at
    // the end of the code give no extra token.
    for (source.skipWhitespace(); !source.isEOF(); source.skipWhitespace())
        types.push_back(tokeniser.readNextToken(source));
    return types;
}
} // namespace

TEST(LuaCodeTokeniser, SplitsLuaIntoTypesThatTheSchemeNamesAndColours)
{
    // One entry per token: print('hi', 42) gives six, with the quoted text as a single string and
    // each parenthesis as a bracket.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"-- a comment", {Type::comment}},
        {"local x = 1.5", {Type::keyword, Type::identifier, Type::operator_, Type::float_}},
        {"print('hi', 42)",
         {Type::identifier, Type::bracket, Type::string, Type::punctuation, Type::integer, Type::bracket}},
        {"if a == b then end",
         {Type::keyword, Type::identifier, Type::operator_, Type::identifier, Type::keyword, Type::keyword}},
        {"$", {Type::error}},
    };

    for (const auto& [code, expected] : cases)
        EXPECT_EQ(tokenTypes(code), expected) << code;

    const auto scheme = NuvraLuaCodeTokeniser().getDefaultColourScheme();
    // The rows follow the order of the scheme's entries, so entry 2 must be "Keyword". The first
    // byte of each colour is its alpha.
    const std::pair<const char*, juce::uint32> colours[] = {
        {"Error", 0xffcc0000},      {"Comment", 0xff3c3c3c},    {"Keyword", 0xff0000cc}, {"Operator", 0xff225500},
        {"Identifier", 0xff000000}, {"Integer", 0xff880000},    {"Float", 0xff885500},   {"String", 0xff990099},
        {"Bracket", 0xff000055},    {"Punctuation", 0xff004400}};

    // Asserted before the loop, which runs to the scheme's size and would read past the end of
    // colours if the scheme were longer.
    ASSERT_EQ(scheme.types.size(), (int) std::size(colours));
    for (int type = 0; type < scheme.types.size(); ++type)
    {
        EXPECT_EQ(scheme.types[type].name, colours[type].first);
        EXPECT_EQ(scheme.types[type].colour.getARGB(), colours[type].second) << colours[type].first;
    }
}

TEST(OutputTextEditor, StyledTextLeavesTheEditorsOwnFontAndColourForLaterText)
{
    NuvraTextEditor output("Output");
    output.setMultiLine(true);
    const juce::Font plain(14.0f);
    output.setFont(plain);

    output.insertStyledText("red", juce::Font(20.0f, juce::Font::bold), juce::Colours::red);
    output.insertTextAtCaret(" typed");

    EXPECT_EQ(output.getText(), "red typed");
    EXPECT_EQ(output.getFont(), plain);
    // Putting back an equal colour would not be enough: no colour may remain set on the editor
    // itself.
    EXPECT_FALSE(output.isColourSpecified(juce::TextEditor::textColourId));

    // With a colour of its own, the editor must come out of the insertion with that same colour.
    output.setColour(juce::TextEditor::textColourId, juce::Colours::green);
    output.insertStyledText("!", plain, juce::Colours::blue);
    EXPECT_EQ(output.findColour(juce::TextEditor::textColourId), juce::Colours::green);
}

TEST(OutputTextEditor, AttributedTextStartsOnALineOfItsOwn)
{
    juce::AttributedString runs;
    runs.append("Compile: m - ", juce::Font(12.0f), juce::Colours::black);
    runs.append("OK\n", juce::Font(12.0f, juce::Font::bold), juce::Colours::darkred);

    // A break is added unless the text already ends in one. Empty text does not, so it gains a
    // leading break.
    const std::pair<const char*, const char*> cases[] = {
        {"", "\nCompile: m - OK\n"},
        {"before\n", "before\nCompile: m - OK\n"},
        {"before", "before\nCompile: m - OK\n"},
    };

    for (const auto& [before, after] : cases)
    {
        NuvraTextEditor output;
        output.setMultiLine(true);
        output.setText(before);
        output.moveCaretToEnd();
        output.insertAttributedText(runs);
        EXPECT_EQ(output.getText(), after) << before;
        // Unlike styled text, attributed text leaves its last run's look on the editor: dark red
        // and bold from "OK", not the black of the first run.
        EXPECT_EQ(output.findColour(juce::TextEditor::textColourId), juce::Colours::darkred);
        EXPECT_TRUE(output.getFont().isBold());

        NuvraTextEditor empty;
        empty.setMultiLine(true);
        empty.setText(before);
        empty.moveCaretToEnd();
        // Even without runs the line is ended: "before" becomes "before\n", and "" becomes "\n".
        empty.insertAttributedText({});
        EXPECT_EQ(empty.getText(), juce::String(before).endsWith("\n") ? before : juce::String(before) + "\n");
    }
}

TEST(OutputTextEditor, TheLineAroundAPositionKeepsTheBreakBeforeIt)
{
    NuvraTextEditor output;
    output.setMultiLine(true);
    output.setText("one\ntwo\nthree");

    // The breaks sit at positions 3 and 7. Position 3 is a break itself and gives an empty line, 5
    // lies in "two", 13 is the end of the text, and 99 is past it and counts as the last line.
    const std::pair<int, const char*> cases[] = {{0, "one"},     {2, "one"},      {3, ""},        {5, "\ntwo"},
                                                 {9, "\nthree"}, {13, "\nthree"}, {99, "\nthree"}};
    for (const auto& [position, line] : cases)
        EXPECT_EQ(output.getLineAt(position), line) << position;

    output.setText("single");
    EXPECT_EQ(output.getLineAt(0), "single");
}
