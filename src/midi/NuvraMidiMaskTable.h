#pragma once

#include "shared/Juce.h"

#include <unordered_map>

class NuvraModulator;

/** Finds modulators by input masks: byte patterns in which 0xFF matches anything.

    A panel's masks have few different layouts of wildcards, so a search costs one hash look-up for each layout of the
    data's length, however many masks there are.
*/
class NuvraMidiMaskTable
{
public:
    using Bytes = std::string;
    using Targets = std::vector<NuvraModulator*>;
    using Entry = std::pair<const Bytes, Targets>;

    void add(const juce::MemoryBlock& mask, NuvraModulator& modulator);
    void clear() { layoutsByLength.clear(); }

    /** The modulators of the mask that matches, or null; of several such masks, the first in key order wins. */
    const Targets* find(const void* data, size_t size);

    /** Appends them. */
    void find(const void* data, size_t size, Targets& targets);

    /** In key order: shorter masks first, then by their bytes from the last to the first. */
    std::vector<const Entry*> getSortedEntries() const;

    static juce::String maskText(const Entry& entry);

private:
    using Masks = std::unordered_map<Bytes, Targets>;

    /** Keyed by the bytes that are 0xFF at the wildcards and 0 elsewhere. */
    using Layouts = std::map<Bytes, Masks>;

    std::map<size_t, Layouts> layoutsByLength;
    Bytes probe;
};
