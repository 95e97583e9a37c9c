#include "property_editor/LabelLayout.h"

namespace
{
const juce::String ellipsis = juce::String::charToString((juce::juce_wchar) 0x2026);

struct Line
{
    juce::String text;
    float horizontalScale = 1.0f;
};

/** How many of the words from the first fit on one line, followed by the tail (an ellipsis, or nothing). */
int wordsThatFit(const juce::StringArray& words, int first, const juce::Font& font, float width,
                 const juce::String& tail)
{
    int count = 0;
    juce::String line;
    for (int i = first; i < words.size(); ++i)
    {
        const auto longer = line.isEmpty() ? words[i] : line + " " + words[i];
        if (font.getStringWidthFloat(longer + tail) > width)
            break;
        line = longer;
        ++count;
    }
    return count;
}

juce::String joined(const juce::StringArray& words, int first, int count)
{
    juce::StringArray part;
    for (int i = first; i < first + count; ++i)
        part.add(words[i]);
    return part.joinIntoString(" ");
}

/** One word alone on its line, narrowed so that it (and the tail) fits. */
Line narrowed(const juce::String& word, const juce::String& tail, const juce::Font& font, float width)
{
    const auto natural = font.getStringWidthFloat(word + tail);
    return {word + tail, natural > width ? width / natural : 1.0f};
}
} // namespace

LabelLayout layOutLabel(const juce::String& text, const juce::Font& font, juce::Colour colour, float width,
                        float height, int maximumLines)
{
    LabelLayout result;
    auto words = juce::StringArray::fromTokens(text, " \t\r\n", "");
    words.removeEmptyStrings();
    if (words.isEmpty() || width <= 0)
        return result;

    std::vector<Line> lines;
    auto lineFont = font;

    if (font.getStringWidthFloat(words.joinIntoString(" ")) <= width || maximumLines <= 1)
    {
        const int count = wordsThatFit(words, 0, font, width, {});
        if (count == words.size())
            lines.push_back({words.joinIntoString(" ")});
        else if (count > 0 && wordsThatFit(words, 0, font, width, ellipsis) > 0)
            lines.push_back({joined(words, 0, wordsThatFit(words, 0, font, width, ellipsis)) + ellipsis});
        else
            lines.push_back(narrowed(words[0], words.size() > 1 ? ellipsis : juce::String(), font, width));
    }
    else
    {
        lineFont.setHeight(juce::jmin(font.getHeight(), juce::jmax(8.0f, height / (float) maximumLines)));

        for (int first = 0, line = 0; first < words.size() && line < maximumLines; ++line)
        {
            const bool last = line == maximumLines - 1;
            const int count = wordsThatFit(words, first, lineFont, width, {});

            if (!last || first + count == words.size())
            {
                if (count > 0)
                    lines.push_back({joined(words, first, count)});
                else
                    lines.push_back(narrowed(words[first], {}, lineFont, width));
                first += juce::jmax(1, count);
                continue;
            }

            // The last line, and words left over: the last word alone narrowed, as many as fit with the ellipsis,
            // or the first one narrowed with it.
            if (count == 0 && first + 1 == words.size())
            {
                lines.push_back(narrowed(words[first], {}, lineFont, width));
                break;
            }

            if (const int shown = wordsThatFit(words, first, lineFont, width, ellipsis); shown > 0)
                lines.push_back({joined(words, first, shown) + ellipsis});
            else
                lines.push_back(narrowed(words[first], ellipsis, lineFont, width));
            break;
        }
    }

    juce::AttributedString attributed;
    attributed.setJustification(juce::Justification::centredLeft);
    attributed.setWordWrap(juce::AttributedString::none);

    juce::StringArray drawn;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        auto shownFont = lineFont;
        shownFont.setHorizontalScale(lineFont.getHorizontalScale() * lines[i].horizontalScale);
        attributed.append(lines[i].text + (i + 1 < lines.size() ? "\n" : ""), shownFont, colour);
        drawn.add(lines[i].text);
        result.shortened = result.shortened || lines[i].horizontalScale < 1.0f;
    }

    result.text = drawn.joinIntoString("\n");
    result.shortened = result.shortened || drawn.joinIntoString(" ") != words.joinIntoString(" ");
    result.layout.createLayout(attributed, width);
    return result;
}
