#pragma once

#include "shared/Juce.h"

/** Null unless the text is a whole document: JUCE's parser also accepts one that breaks off inside a tag. Null also
    for text that the parser or ValueTree::fromXml cannot safely be given (see DecoderGuards).
*/
std::unique_ptr<juce::XmlElement> parseWholeXml(const juce::String& text);

/** Scripts can give properties and trees names that XML cannot hold, and one such name would make a whole saved
    document unreadable. This takes them out, and logs each.
*/
void removeUnreadableNames(juce::XmlElement& element);
