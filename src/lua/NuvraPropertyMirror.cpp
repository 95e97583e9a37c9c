#include "lua/NuvraPropertyMirror.h"

void NuvraPropertyMirror::follow(juce::ValueTree& tree)
{
    source = &tree;
    tree.addListener(this);

    for (int i = 0; i < tree.getNumProperties(); ++i)
        valueTreePropertyChanged(tree, tree.getPropertyName(i));
}

juce::var NuvraPropertyMirror::get(const juce::Identifier& name) const
{
    const juce::ScopedLock scopedLock(lock);
    return values[name];
}

void NuvraPropertyMirror::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& name)
{
    if (tree != *source)
        return;

    auto value = tree[name];

    const juce::ScopedLock scopedLock(lock);
    values.set(name, std::move(value));
}
