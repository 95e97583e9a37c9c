#pragma once

#include "shared/Juce.h"

/** JUCE's binary form of a tree, plain or in a zlib stream. What a script has left without a name is not written: it
    would make everything after it unreadable.
*/
juce::MemoryBlock treeToBinary(const juce::ValueTree& tree, bool compressed);

/** Invalid unless the data holds a whole tree. JUCE's reader alone believes every count and size that it finds, and
    returns the first part of data that breaks off as if it were all.
*/
juce::ValueTree treeFromBinary(const juce::MemoryBlock& data, bool compressed);
