/*
 * Shows log text held in the caller's document, which must outlive this view, and adds lines at
 * the caret, which moves on past them.
 */
#include "dialogs/NuvraLogTextView.h"

#include "plugin/NuvraFontManager.h"
#include "plugin/NuvraManager.h"

NuvraLogTextView::NuvraLogTextView(NuvraManager& manager, const juce::String& name, juce::CodeDocument& text,
                                   juce::CodeTokeniser* tokeniser, float fontHeight, juce::Colour background)
    : juce::CodeEditorComponent(text, tokeniser)
{
    setName(name);
    setFont({manager.getFontManager().getDefaultMonospacedFontName(), fontHeight, juce::Font::plain});
    setColour(backgroundColourId, background);

    // The backgrounds are light in every colour scheme.
    setColour(defaultTextColourId, juce::Colours::black);
}

void NuvraLogTextView::addLine(const juce::String& line)
{
    getDocument().insertText(getCaretPosition(), line + "\n");
    // Keeps the undo history from growing with the log, and the user from undoing a logged line.
    getDocument().clearUndoHistory();
    scrollToKeepCaretOnScreen();
}

void NuvraLogTextView::clear()
{
    loadContent({});
}
