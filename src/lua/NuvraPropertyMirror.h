#pragma once

#include "shared/Juce.h"

#include <memory>
#include <vector>

/** A copy of one tree's own properties that any thread may read. */
class NuvraPropertyMirror final : private juce::ValueTree::Listener
{
public:
    /** Message thread. While one lives, a mirror that starts to follow its tree copies it once, as the batch ends,
        rather than at every write: an object being made sets a hundred properties. It must live inside a hold of the
        scripts of the panel that the objects belong to, so that no script can read a mirror before it is whole.
    */
    class Batch
    {
    public:
        Batch();
        ~Batch();

    private:
        friend class NuvraPropertyMirror;

        Batch* const outer;
        std::vector<NuvraPropertyMirror*> waiting;

        JUCE_DECLARE_NON_COPYABLE(Batch)
    };

    /** Message thread. While one lives, mirrors that settle share what they hold with the last that settled on the
        same base, keeping only what differs: the controls of a panel are restored with nearly the same properties.
    */
    class Sharing
    {
    public:
        Sharing();
        ~Sharing();

    private:
        friend class NuvraPropertyMirror;

        Sharing* const outer;
        std::vector<std::pair<juce::ValueTree, std::shared_ptr<const juce::NamedValueSet>>> lastLayers;

        JUCE_DECLARE_NON_COPYABLE(Sharing)
    };

    NuvraPropertyMirror() = default;
    ~NuvraPropertyMirror() override;

    /** Message thread. Listens through this very handle, which must go before the mirror does. */
    void follow(juce::ValueTree& tree);

    /** The same for a tree whose properties are just those of the base, a tree that nobody changes while the mirror
        lives: what the tree holds is not copied, only what changes afterwards. A batch does not wait for it. The
        mirror keeps the base itself, so whoever handed it over may let go of it or point the handle elsewhere.
    */
    void follow(juce::ValueTree& tree, const juce::ValueTree& base);

    /** Message thread, once the tree has been restored, for a mirror that follows with a base: see Sharing. Does
        nothing outside a Sharing, or when little was written. */
    void settle();

    /** Void for a missing property. */
    juce::var get(const juce::Identifier& name) const;

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& name) override;
    void copyAll();

    const juce::ValueTree* source = nullptr;
    Batch* pendingIn = nullptr; // the batch that will copy the tree, until it has
    juce::SpinLock lock;        // held only for a look-up, a copy or a swap

    // A tree of its own, which no other code sees: copied whole in one go, and read only under the lock. With a base,
    // what changed since instead, a removed property as a void one, then what a settled mirror shares with others
    // (which nobody changes), and the base for the rest.
    juce::ValueTree values;
    // A list of its own rather than a set, whose room grows by eight at least: a settled mirror keeps two or three.
    using Changes = std::vector<juce::NamedValueSet::NamedValue>;
    Changes changes;
    std::shared_ptr<const juce::NamedValueSet> layer;
    juce::ValueTree base; // invalid when the mirror copies

    JUCE_DECLARE_NON_COPYABLE(NuvraPropertyMirror)
};
