#pragma once

#include "shared/Juce.h"

#include <atomic>
#include <map>
#include <optional>

class NuvraLuaObject;

/** The property changes that scripts made on other threads, on their way to the message thread. Only the last change
    of each property is kept, so a flood of hooks cannot make the list grow. Use it under the Lua call lock.
*/
class NuvraPendingWrites
{
public:
    struct Write
    {
        std::optional<juce::var> value; // none removes the property
        bool isUndoable = false;

        void applyTo(NuvraLuaObject& object, const juce::Identifier& name) const;
    };

    void add(NuvraLuaObject& object, const juce::Identifier& name, Write write);
    void drop(const NuvraLuaObject& object, const juce::Identifier& name);

    /** Null when no change of the property is waiting. */
    const Write* find(const NuvraLuaObject& object, const juce::Identifier& name) const;

    /** Message thread. Makes the changes, in the scripts' order, to the objects that still exist. */
    void apply();

    /** Needs no lock. */
    bool mayHaveWrites() const noexcept { return addedSinceApply; }

private:
    struct Entry
    {
        juce::uint64 order;
        NuvraLuaObject* object;
        std::weak_ptr<const void> lifetime;
        juce::Identifier name;
        Write write;
    };

    using Key = std::pair<const void*, const void*>;
    static Key keyOf(const NuvraLuaObject& object, const juce::Identifier& name);

    std::map<Key, Entry> entries;
    juce::uint64 nextOrder = 0;
    std::atomic<bool> addedSinceApply{false};
};
