#pragma once

#include "shared/Juce.h"

/** One of a comparator's tables as it is shown in the log. */
inline juce::String frameTableDump(const juce::String& title, size_t numEntries, const juce::String& entries)
{
    const auto rule = "\n" + juce::String::repeatedString("*", 77) + "\n";
    return rule + "\t\tMAP " + title + " size=" + juce::String(numEntries) + rule + entries + rule + "\n";
}
