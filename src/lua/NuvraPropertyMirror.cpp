#include "lua/NuvraPropertyMirror.h"

#include <algorithm>
#include <optional>

namespace
{
thread_local NuvraPropertyMirror::Batch* currentBatch = nullptr;
thread_local NuvraPropertyMirror::Sharing* currentSharing = nullptr;

// A settled mirror keeps at most this many of its own: one small block.
constexpr int mostOwnValues = 8;

using Changes = std::vector<juce::NamedValueSet::NamedValue>;

const juce::var* changeOf(const Changes& changes, const juce::Identifier& name)
{
    for (const auto& change : changes)
        if (change.name == name)
            return &change.value;
    return nullptr;
}

void writeChange(Changes& changes, const juce::Identifier& name, juce::var value)
{
    if (auto* existing = const_cast<juce::var*>(changeOf(changes, name)))
        *existing = std::move(value);
    else
        changes.emplace_back(name, std::move(value));
}

/** What a mirror must keep of its own over the layer so that it reads as the changes over the base do, or nothing
    when that is more than mostOwnValues. */
std::optional<Changes> ownOver(const juce::NamedValueSet& layer, const Changes& changes, const juce::ValueTree& base)
{
    Changes own;
    own.reserve(mostOwnValues + 1);
    for (const auto& change : changes)
        if (const auto* shared = layer.getVarPointer(change.name);
            shared == nullptr || !shared->equalsWithSameType(change.value))
            if (own.emplace_back(change); (int) own.size() > mostOwnValues)
                return std::nullopt;

    // What the layer gives that these changes do not: the base's value, or a void one for none.
    for (const auto& shared : layer)
        if (changeOf(changes, shared.name) == nullptr)
            if (own.emplace_back(shared.name, base[shared.name]); (int) own.size() > mostOwnValues)
                return std::nullopt;

    own.shrink_to_fit();
    return own;
}
} // namespace

NuvraPropertyMirror::Sharing::Sharing() : outer(currentSharing)
{
    currentSharing = this;
}

NuvraPropertyMirror::Sharing::~Sharing()
{
    currentSharing = outer;
}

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
    std::shared_ptr<const juce::NamedValueSet> formerLayer;
    const juce::SpinLock::ScopedLockType scopedLock(lock);
    std::swap(values, copy);
    changes.clear();
    std::swap(layer, formerLayer);
    base = unchangedBase;
}

void NuvraPropertyMirror::settle()
{
    if (currentSharing == nullptr || !base.isValid() || layer != nullptr || (int) changes.size() <= mostOwnValues)
        return;

    auto& lastLayers = currentSharing->lastLayers;
    auto last =
        std::find_if(lastLayers.begin(), lastLayers.end(), [this](const auto& entry) { return entry.first == base; });

    std::optional<Changes> own;
    std::shared_ptr<const juce::NamedValueSet> shared;
    if (last != lastLayers.end())
        if (own = ownOver(*last->second, changes, base); own.has_value())
            shared = last->second;

    if (shared == nullptr)
    {
        // The next ones are likelier to look like this one than like an older one.
        auto made = std::make_shared<juce::NamedValueSet>();
        for (const auto& change : changes)
            made->set(change.name, change.value);
        shared = made;
        own.emplace();

        if (last != lastLayers.end())
            last->second = shared;
        else
            lastLayers.emplace_back(base, shared);
    }

    // The written values are let go of after the lock.
    const juce::SpinLock::ScopedLockType scopedLock(lock);
    std::swap(changes, *own);
    layer = std::move(shared);
}

juce::var NuvraPropertyMirror::get(const juce::Identifier& name) const
{
    const juce::SpinLock::ScopedLockType scopedLock(lock);
    if (!base.isValid())
        return values[name];

    if (const auto* changed = changeOf(changes, name))
        return *changed;
    if (const auto* shared = layer != nullptr ? layer->getVarPointer(name) : nullptr)
        return *shared;
    return base[name];
}

void NuvraPropertyMirror::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& name)
{
    if (pendingIn != nullptr || tree != *source)
        return;

    auto value = tree[name];

    const juce::SpinLock::ScopedLockType scopedLock(lock);
    if (base.isValid())
        writeChange(changes, name, std::move(value));
    else
        values.setProperty(name, std::move(value), nullptr);
}

void NuvraPropertyMirror::copyAll()
{
    // Made outside the lock, so that a reader waits only for the swap; the children are not mirrored.
    auto copy = source->createCopy();
    copy.removeAllChildren(nullptr);

    juce::ValueTree formerBase; // let go of after the lock, as the old values are
    std::shared_ptr<const juce::NamedValueSet> formerLayer;
    const juce::SpinLock::ScopedLockType scopedLock(lock);
    std::swap(values, copy);
    changes.clear();
    std::swap(layer, formerLayer);
    std::swap(base, formerBase);
}
