#pragma once

#include "shared/Juce.h"

#include <unordered_map>

class NuvraModulator;

/** Finds modulators by input masks: byte patterns in which 0xFF matches anything.

    A panel's masks have few different layouts of wildcards, so a search costs one hash look-up for each layout of the
    data's length, however many masks there are. The look-ups go through flat copies of the maps, made again after
    a change: the data is loaded once and hashed with each layout's wildcards laid over it, with no copy of it made.
*/
class NuvraMidiMaskTable
{
public:
    using Bytes = std::string;
    using Targets = std::vector<NuvraModulator*>;
    using Entry = std::pair<const Bytes, Targets>;

    void add(const juce::MemoryBlock& mask, NuvraModulator& modulator);
    void clear()
    {
        layoutsByLength.clear();
        isFlat = false;
    }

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

    /** One layout's masks in open addressing: a power of two of slots, each empty or an entry with its key. Bytes are
        held in words of eight, the last one filled up with zeros.
    */
    struct FlatLayout
    {
        std::vector<juce::uint64> wildcards;
        size_t lastSlot = 0;

        /** One slot after the other: the words of its key, then the address of its targets in sortedTargets, 0 when
            empty. A probe so reads one place in memory rather than two.
        */
        std::vector<juce::uint64> slots;
    };

    struct FlatLength
    {
        size_t length = 0, numWords = 0;
        std::vector<FlatLayout> layouts;
    };

    void flatten();

    /** The first targets found for data of the length, loaded into the words, for a count of words that is a
        constant for the counts that most messages have.
    */
    template <typename NumWords>
    const Targets* findIn(const FlatLength& length, const void* bytes, NumWords numWords, juce::uint64* data) const;

    std::map<size_t, Layouts> layoutsByLength;
    bool isFlat = false;

    /** Each entry's targets in key order, so that of two found the one at the lower address comes first. */
    std::vector<Targets> sortedTargets;

    /** By the length of the data: its index in flatLengths, or -1. */
    std::vector<int> lengthIndex;
    std::vector<FlatLength> flatLengths;
    std::vector<juce::uint64> dataWords;
};
