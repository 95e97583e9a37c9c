#pragma once

#include "shared/Juce.h"

/** A copy of one tree's own properties that any thread may read. */
class NuvraPropertyMirror final : private juce::ValueTree::Listener
{
public:
    /** Message thread. Listens through this very handle, which must go before the mirror does. */
    void follow(juce::ValueTree& tree);

    /** Void for a missing property. */
    juce::var get(const juce::Identifier& name) const;

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& name) override;

    const juce::ValueTree* source = nullptr;
    juce::CriticalSection lock;
    juce::NamedValueSet values;
};
