#pragma once

#include "shared/Juce.h"

// For the trees that each of a panel's thousand controls holds for its life.

/** Makes every text property of the tree and its children that repeats an earlier one share that one's text. A
    panel read from a file or a host's state holds thousands of controls that repeat the same few values ("0",
    "-- None", colours, fonts), and the reader gives each its own block of the heap; the controls keep them for
    their life. The values stay the same, so nothing that reads them can tell; only a fresh tree that nobody
    follows yet may be given.
*/
void shareRepeatedTexts(juce::ValueTree& tree);

/** A copy of the tree and its children, as createCopy makes it, whose property lists take no more room than lists
    grown one property at a time: a copy leaves room for half as many again, which a control rarely adds. */
juce::ValueTree compactCopy(const juce::ValueTree& tree);
