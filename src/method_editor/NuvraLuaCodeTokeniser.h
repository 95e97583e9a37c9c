#pragma once

#include "shared/Juce.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** Splits Lua code as JUCE's Lua tokeniser does, and names and colours the token types for the method editor. */
class NuvraLuaCodeTokeniser : public juce::LuaTokeniser
{
public:
    enum TokenType
    {
        error,
        comment,
        keyword,
        operator_,
        identifier,
        integer,
        float_,
        string,
        bracket,
        punctuation
    };

    int readNextToken(juce::CodeDocument::Iterator& source) override;
    juce::CodeEditorComponent::ColourScheme getDefaultColourScheme() override;
};
