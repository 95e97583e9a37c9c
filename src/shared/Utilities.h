#pragma once

#include "shared/Juce.h"

/** Four random letters and digits, as used for plug-in and manufacturer codes. */
juce::String generateRandomCode();

/** 64 random bits in the base-64 form of juce::MemoryBlock. */
juce::String generatePanelUID();

/** Packs a version of up to four dotted parts into one byte each: "5.6.30" gives 0x05061e. */
int versionStringToNumber(const juce::String& version);

/** Copies, last first and without undo, the properties whose names begin with the prefix. */
void copyPropertiesWithPrefix(const juce::ValueTree& source, juce::ValueTree destination, const juce::String& prefix);

/** An invalid tree when the text is not XML. */
juce::ValueTree valueTreeFromXmlString(const juce::String& xml);

/** True for a non-empty text of nothing but hexadecimal digits and blanks. */
bool isHexString(const juce::String& text);

/** Skips whatever is not a hexadecimal digit and drops a last unpaired digit. */
juce::MemoryBlock memoryBlockFromHexString(const juce::String& hexText);

/** Lower-case pairs separated by blanks: "f0 00 f7". */
juce::String memoryBlockToHexString(const juce::MemoryBlock& block);

/** Maps a host parameter value (0 to 1) to the nearest whole number of a range. */
double denormaliseValue(float normalised, double minimum, double maximum);

/** Maps a value of a range to a host parameter value; an empty range gives 0. */
float normaliseValue(double value, double minimum, double maximum);

/** Rectangle::fromString, read directly for the text that toString writes: four whole numbers of at most nine digits
    with one space between each two. Any other text goes to the framework, which splits it into a list of strings. */
juce::Rectangle<int> rectangleFromText(const juce::String& text);

inline void setFlagBits(int& word, int mask, bool on)
{
    word = on ? (word | mask) : (word & ~mask);
}

constexpr bool testFlagBits(int word, int mask)
{
    return (word & mask) != 0;
}
