#pragma once

#include "shared/Juce.h"

/** The method editor's output: a text box that takes text in any font and colour. */
class NuvraTextEditor : public juce::TextEditor
{
public:
    explicit NuvraTextEditor(const juce::String& componentName = {});

    /** Inserts at the caret in this font and colour; text typed later keeps the editor's own. */
    void insertStyledText(const juce::String& text, const juce::Font& font, juce::Colour colour);

    /** Starts a line when the text does not end with one, then inserts each run in its own font and colour. */
    void insertAttributedText(const juce::AttributedString& text);

    /** The line around a character position, with the line break before it (none on the first line). */
    juce::String getLineAt(int position) const;
};
