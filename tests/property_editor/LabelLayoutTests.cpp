/*
 * Lays out label texts in a box of given width, 36 high with at most two lines, and checks the
 * line breaks, the ellipsis and the flag that tells whether anything was shortened.
 */
#include "property_editor/LabelLayout.h"
#include "support/TestSupport.h"

namespace
{
const juce::String ellipsis = juce::String::charToString((juce::juce_wchar) 0x2026);

// Takes each line's range out of the label's own text, which includes an added ellipsis, and trims
// the space left at a break.
juce::StringArray linesOf(const LabelLayout& label)
{
    juce::StringArray lines;
    for (int i = 0; i < label.layout.getNumLines(); ++i)
    {
        const auto range = label.layout.getLine(i).stringRange;
        lines.add(label.text.substring(range.getStart(), range.getEnd()).trim());
    }
    return lines;
}
} // namespace

TEST(LabelLayout, LinesBreakBetweenWordsAndWhatDoesNotFitEndsInAnEllipsis)
{
    const juce::Font font(14.0f);
    const auto width = [&](const juce::String& text) { return font.getStringWidthFloat(text); };

    struct Case
    {
        const char* text;
        float boxWidth;
        juce::StringArray lines;
        bool shortened;
    };
    // Widths are measured with the same font, so the cases hold whatever typeface is installed. In
    // the e-mail case there is room for "e-mail addr", but the cut falls back to the whole word.
    // "modulator" is wider than its box, yet stays one unbroken line and counts as shortened.
    const Case cases[] = {
        {"Name", 100.0f, {"Name"}, false},
        {"Global variable", width("Global variable") + 1, {"Global variable"}, false},
        {"Global variable", width("variable") + 1, {"Global", "variable"}, false},
        {"Author's e-mail address", width("e-mail addr"), {"Author's", "e-mail" + ellipsis}, true},
        {"Static modulator", width("Static") + 1, {"Static", "modulator"}, true},
        {"", 50.0f, {}, false},
    };

    for (const auto& [text, boxWidth, lines, shortened] : cases)
    {
        SCOPED_TRACE(text);
        const auto label = layOutLabel(text, font, juce::Colours::black, boxWidth, 36.0f, 2);
        EXPECT_EQ(linesOf(label), lines);
        EXPECT_EQ(label.shortened, shortened);
        // Half a pixel of tolerance absorbs rounding in the glyph widths.
        for (int i = 0; i < label.layout.getNumLines(); ++i)
            EXPECT_LE(label.layout.getLine(i).getLineBoundsX().getLength(), boxWidth + 0.5f) << "line " << i;
    }
}
