#include "lua/NuvraPropertyMirror.h"

#include <algorithm>

namespace
{
thread_local NuvraPropertyMirror::Batch* currentBatch = nullptr;
} // namespace

NuvraPropertyMirror::Batch::Batch() : outer(currentBatch)
{
    currentBatch = this;
}

NuvraPropertyMirror::Batch::~Batch()
{
    currentBatch = outer;

    for (auto* mirror : waiting)
    {
        mirror->pendingIn = nullptr;
        mirror->copyAll();
    }
}

NuvraPropertyMirror::~NuvraPropertyMirror()
{
    if (pendingIn != nullptr)
    {
        auto& waiting = pendingIn->waiting;
        waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
    }
}

void NuvraPropertyMirror::follow(juce::ValueTree& tree)
{
    source = &tree;
    tree.addListener(this);

    if (currentBatch != nullptr && pendingIn == nullptr)
    {
        pendingIn = currentBatch;
        currentBatch->waiting.push_back(this);
    }
    else if (pendingIn == nullptr)
    {
        copyAll();
    }
}

void NuvraPropertyMirror::follow(juce::ValueTree& tree, const juce::ValueTree& unchangedBase)
{
    source = &tree;
    tree.addListener(this);

    juce::ValueTree copy;
    const juce::SpinLock::ScopedLockType scopedLock(lock);
    std::swap(values, copy);
    changes.clear();
    base = unchangedBase;
}

juce::var NuvraPropertyMirror::get(const juce::Identifier& name) const
{
    const juce::SpinLock::ScopedLockType scopedLock(lock);
    if (!base.isValid())
        return values[name];

    const auto* changed = changes.getVarPointer(name);
    return changed != nullptr ? *changed : base[name];
}

void NuvraPropertyMirror::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& name)
{
    if (pendingIn != nullptr || tree != *source)
        return;

    auto value = tree[name];

    const juce::SpinLock::ScopedLockType scopedLock(lock);
    if (base.isValid())
        changes.set(name, std::move(value));
    else
        values.setProperty(name, std::move(value), nullptr);
}

void NuvraPropertyMirror::copyAll()
{
    // Made outside the lock, so that a reader waits only for the swap; the children are not mirrored.
    auto copy = source->createCopy();
    copy.removeAllChildren(nullptr);

    juce::ValueTree formerBase; // let go of after the lock, as the old values are
    const juce::SpinLock::ScopedLockType scopedLock(lock);
    std::swap(values, copy);
    changes.clear();
    std::swap(base, formerBase);
}
