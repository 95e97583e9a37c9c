#pragma once

#include "shared/Juce.h"

#include <juce_gui_extra/juce_gui_extra.h>

class NuvraManager;

/** Monospaced text that grows by log lines. */
class NuvraLogTextView : public juce::CodeEditorComponent
{
public:
    NuvraLogTextView(NuvraManager& manager, const juce::String& name, juce::CodeDocument& document,
                     juce::CodeTokeniser* tokeniser, float fontHeight, juce::Colour background);

    /** Inserts at the caret, and leaves selected text alone. */
    void addLine(const juce::String& line);
    void clear();
};
