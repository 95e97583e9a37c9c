/*
 * Holds property changes in a map until apply() makes them on their objects. A key joins the
 * address of the object's lifetime token to that of the name's text, and each entry holds the
 * token weakly so that apply() can skip objects that are gone.
 */
#include "lua/NuvraPendingWrites.h"

#include "lua/NuvraLuaObject.h"

void NuvraPendingWrites::Write::applyTo(NuvraLuaObject& object, const juce::Identifier& name) const
{
    if (value)
        object.setProperty(name, *value, isUndoable);
    else
        object.removeProperty(name);
}

NuvraPendingWrites::Key NuvraPendingWrites::keyOf(const NuvraLuaObject& object, const juce::Identifier& name)
{
    // Not the object's own address, which a new one may get. The entry keeps these two taken.
    return {object.getLifetime().get(), name.isNull() ? nullptr : name.getCharPointer().getAddress()};
}

void NuvraPendingWrites::add(NuvraLuaObject& object, const juce::Identifier& name, Write write)
{
    // A repeated write also takes a new place in the order: a=1, b=2, a=3 is applied as b=2, a=3.
    entries.insert_or_assign(keyOf(object, name),
                             Entry{nextOrder++, &object, object.getLifetime(), name, std::move(write)});
    addedSinceApply = true;
}

void NuvraPendingWrites::drop(const NuvraLuaObject& object, const juce::Identifier& name)
{
    entries.erase(keyOf(object, name));
}

const NuvraPendingWrites::Write* NuvraPendingWrites::find(const NuvraLuaObject& object,
                                                          const juce::Identifier& name) const
{
    const auto found = entries.find(keyOf(object, name));
    return found != entries.end() ? &found->second.write : nullptr;
}

void NuvraPendingWrites::apply()
{
    // Cleared before the changes are made, so a write added by a reaction sets it again for the
    // next apply().
    addedSinceApply = false;

    // Taken out first: the reactions run scripts, which read and write properties in their turn.
    std::vector<Entry> due;
    for (auto& entry : std::exchange(entries, {}))
        due.push_back(std::move(entry.second));

    // The map is sorted by addresses, not by time.
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });

    for (const auto& entry : due)
        if (!entry.lifetime.expired())
            entry.write.applyTo(*entry.object, entry.name);
}
