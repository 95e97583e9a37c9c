#pragma once

#include "shared/Juce.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** Makes one token of a line that begins with a level tag. The token types are the log's levels. */
class NuvraLogViewerTokeniser : public juce::CodeTokeniser
{
public:
    int readNextToken(juce::CodeDocument::Iterator& source) override;
    juce::CodeEditorComponent::ColourScheme getDefaultColourScheme() override;
};
