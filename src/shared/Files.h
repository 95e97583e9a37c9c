#pragma once

#include "shared/Juce.h"

/** Replaces the file whole or not at all. juce::File::replaceWithData ignores a failed write, so on a full disk it
   would put a short file in place of a good one.
*/
bool replaceFileWithData(const juce::File& file, const juce::MemoryBlock& data);

/** juce::File() unless the text is an absolute path on this system. */
juce::File fileFromPath(const juce::String& path);

/** Not a folder, pipe or device: juce::File::existsAsFile holds for those too, and copying one may never end. */
bool isRegularFile(const juce::File& file);

/** With links and ".." resolved, so that neither leads out unseen. False for the folder itself. */
bool liesInsideFolder(const juce::File& file, const juce::File& folder);
