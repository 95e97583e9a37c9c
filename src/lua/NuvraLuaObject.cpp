/*
 * Carries script reads and changes of an object's properties across threads. On the message thread
 * they use the tree itself; elsewhere changes queue in the panel's pending writes, and reads try
 * that queue before the mirror. The call lock guards the queue.
 */
#include "lua/NuvraLuaObject.h"

#include "lua/NuvraLuaManager.h"
#include "panel/NuvraPanel.h"
#include "shared/Threading.h"

namespace
{
// Null until the object is shared with a panel, or while that panel has no Lua manager; callers
// then skip the queue.
NuvraLuaMethodManager* findMethods(const NuvraPanel* panel)
{
    return panel != nullptr && panel->getLuaManager() != nullptr ? &panel->getMethodManager() : nullptr;
}
} // namespace

void NuvraLuaObject::shareWithScriptsOf(NuvraPanel& panel)
{
    scriptPanel = &panel;
    mirror.follow(getObjectTree());
}

void NuvraLuaObject::shareWithScriptsOf(NuvraPanel& panel, const juce::ValueTree& base)
{
    scriptPanel = &panel;
    mirror.follow(getObjectTree(), base);
}

void NuvraLuaObject::removeProperty(const juce::Identifier& name)
{
    getObjectTree().removeProperty(name, nullptr);
}

juce::var NuvraLuaObject::getPropertyForScript(const juce::Identifier& name) const
{
    if (auto* methods = findMethods(scriptPanel))
    {
        const ScopedLuaLock lock(methods->getCallLock());

        // A waiting removal has no value: it reads as a void var and does not fall through to the
        // older one.
        if (const auto* waiting = methods->getPendingWrites().find(*this, name))
            return waiting->value.value_or(juce::var());
    }

    return isOnMessageThread() ? getProperty(name) : mirror.get(name);
}

void NuvraLuaObject::setPropertyForScript(const juce::Identifier& name, const juce::var& value, bool isUndoable)
{
    change(name, {value, isUndoable});
}

void NuvraLuaObject::removePropertyForScript(const juce::Identifier& name)
{
    // A write without a value stands for a removal.
    change(name, {});
}

void NuvraLuaObject::change(const juce::Identifier& name, const NuvraPendingWrites::Write& newState)
{
    const bool mayUseTree = isOnMessageThread();

    if (auto* methods = findMethods(scriptPanel))
    {
        const ScopedLuaLock lock(methods->getCallLock());

        // This change is newer than one still waiting. If a hook queued 3 and 5 is set here, the 3
        // must go, or it would later replace the 5.
        if (mayUseTree)
            methods->getPendingWrites().drop(*this, name);
        else
            methods->getPendingWrites().add(*this, name, newState);
    }

    if (mayUseTree)
        newState.applyTo(*this, name);
}

juce::var NuvraLuaObject::read(const juce::String& name) const
{
    // An empty name reads as void, which getPropertyInt turns into 0.
    return name.isEmpty() ? juce::var() : getPropertyForScript(name);
}

void NuvraLuaObject::write(const juce::String& name, const juce::var& value)
{
    if (juce::Identifier::isValidIdentifier(name))
        setPropertyForScript(name, value, false);
}
