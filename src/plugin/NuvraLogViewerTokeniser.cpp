#include "plugin/NuvraLogViewerTokeniser.h"

#include "plugin/NuvraLog.h"

int NuvraLogViewerTokeniser::readNextToken(juce::CodeDocument::Iterator& source)
{
    constexpr int levelNameLength = 8;

    source.skipWhitespace();

    if (source.nextChar() != '[')
        return NuvraLog::Info;

    // A line that is shorter than a tag must not take the start of the next line with it.
    juce::String name;

    while (name.length() < levelNameLength && !source.isEOF() && source.peekNextChar() != '\n')
        name += source.nextChar();

    const bool isTag = source.peekNextChar() == ']';
    source.skipToEndOfLine();

    return isTag ? NuvraLog::levelFromName(name) : NuvraLog::Info;
}

juce::CodeEditorComponent::ColourScheme NuvraLogViewerTokeniser::getDefaultColourScheme()
{
    juce::CodeEditorComponent::ColourScheme scheme;

    for (int level = NuvraLog::Info; level < NuvraLog::Unknown; ++level)
        scheme.set(NuvraLog::levelToTag(level), NuvraLog::levelToColour(level));

    return scheme;
}
