/*
 * Leaves the splitting of Lua code to JUCE's tokeniser and supplies a colour for each token type
 * it returns.
 */
#include "method_editor/NuvraLuaCodeTokeniser.h"

int NuvraLuaCodeTokeniser::readNextToken(juce::CodeDocument::Iterator& source)
{
    return juce::LuaTokeniser::readNextToken(source);
}

juce::CodeEditorComponent::ColourScheme NuvraLuaCodeTokeniser::getDefaultColourScheme()
{
    // JUCE looks a colour up by token number, so the rows keep the order of `TokenType`: type 2
    // takes row 2, "Keyword".
    static const std::pair<const char*, juce::uint32> types[] = {
        {"Error", 0xffcc0000},      {"Comment", 0xff3c3c3c},    {"Keyword", 0xff0000cc}, {"Operator", 0xff225500},
        {"Identifier", 0xff000000}, {"Integer", 0xff880000},    {"Float", 0xff885500},   {"String", 0xff990099},
        {"Bracket", 0xff000055},    {"Punctuation", 0xff004400}};

    juce::CodeEditorComponent::ColourScheme scheme;
    for (const auto& [name, colour] : types)
        scheme.set(name, juce::Colour(colour));

    return scheme;
}
