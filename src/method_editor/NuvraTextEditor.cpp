/*
 * Adds styled text to a juce::TextEditor, which gives inserted text the font and colour set at
 * that moment. Both insert methods therefore set these first and then insert at the caret;
 * insertStyledText puts the old ones back, while insertAttributedText leaves those of its last
 * run.
 */
#include "method_editor/NuvraTextEditor.h"

NuvraTextEditor::NuvraTextEditor(const juce::String& componentName) : juce::TextEditor(componentName) {}

void NuvraTextEditor::insertStyledText(const juce::String& text, const juce::Font& font, juce::Colour colour)
{
    // All three are read before anything is set: after setColour the editor would always seem to
    // have a colour of its own.
    const auto oldColour = findColour(textColourId);
    const bool hadOwnColour = isColourSpecified(textColourId);
    const auto oldFont = getFont();

    setFont(font);
    setColour(textColourId, colour);
    insertTextAtCaret(text);

    setFont(oldFont);
    // Puts back the look's colour rather than fixing it, so that a change of look still reaches the editor.
    if (hadOwnColour)
        setColour(textColourId, oldColour);
    else
        removeColour(textColourId);
}

void NuvraTextEditor::insertAttributedText(const juce::AttributedString& text)
{
    const auto current = getText();

    if (current.isEmpty() || !current.endsWithChar('\n'))
    {
        moveCaretToEnd();
        insertTextAtCaret("\n");
    }

    const auto characters = text.getText();
    juce::Range<int> previous;

    for (int i = 0; i < text.getNumAttributes(); ++i)
    {
        const auto& run = text.getAttribute(i);

        // Two runs over the same characters are one.
        if (i > 0 && run.range == previous)
            continue;

        previous = run.range;
        setFont(run.font);
        setColour(textColourId, run.colour);
        insertTextAtCaret(characters.substring(run.range.getStart(), run.range.getEnd()));
    }
}

juce::String NuvraTextEditor::getLineAt(int position) const
{
    const auto text = getText();
    // The inner jmax keeps the upper limit at 0 for an empty text, where length - 1 would be below
    // the lower limit.
    position = juce::jlimit(0, juce::jmax(0, text.length() - 1), position);

    int start = position;
    while (start >= 0 && text[start] != '\n')
        --start;

    int end = position;
    while (end < text.length() && text[end] != '\n')
        ++end;

    // In "ab\ncd" position 4 gives start 2 and end 5, so "\ncd"; position 1 gives start -1, raised
    // to 0, so "ab".
    return text.substring(juce::jmax(0, start), end);
}
