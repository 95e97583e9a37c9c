/*
 * Keeps one Lua function per timer id, as a reference in the Lua registry, and calls it when the
 * JUCE timer with that id fires. Callbacks and timers are independent: setCallback starts no
 * timer, stopTimer keeps the function, and a timer without a callback fires to no effect.
 */
#include "lua/NuvraLuaMultiTimer.h"

#include "lua/LuaIncludes.h"
#include "lua/NuvraLuaManager.h"
#include "lua/NuvraLuaState.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "shared/NuvraDialogs.h"

NuvraLuaMultiTimer::NuvraLuaMultiTimer(NuvraLuaManager& luaManager) : owner(luaManager) {}

NuvraLuaMultiTimer::~NuvraLuaMultiTimer()
{
    // The references go before the state closes; the timers stop with the base.
    const ScopedLuaLock lock(owner.getMethodManager().getCallLock());
    for (const auto& [id, entry] : callbacks)
        release(entry);
    callbacks.clear();
}

// Frees only the registry slot; the caller must then overwrite or erase the entry, or its number
// could later name another value. Without a state there is no registry left to clean.
void NuvraLuaMultiTimer::release(const Entry& entry)
{
    if (auto* L = owner.getLuaState())
        luaL_unref(L, LUA_REGISTRYINDEX, entry.function);
}

void NuvraLuaMultiTimer::setCallback(int timerId, const luabind::object& function)
{
    auto* L = owner.getLuaState();
    if (L == nullptr)
        return;

    function.push(L);
    // Pops the pushed function and stores it, which keeps it from being collected.
    const int reference = luaL_ref(L, LUA_REGISTRYINDEX);

    // The new reference is taken before the old one is freed, so the two numbers differ. Freed
    // first, the old number could be handed out again at once, and timerCallback would mistake the
    // new function for the one that failed.
    if (const auto existing = callbacks.find(timerId); existing != callbacks.end())
        release(existing->second);

    // Setting a callback also switches an id back on after an error.
    callbacks[timerId] = {true, reference};
}

void NuvraLuaMultiTimer::startTimer(int timerId, int intervalMs)
{
    // An interval of 0 or -5 becomes 1 ms.
    juce::MultiTimer::startTimer(timerId, juce::jmax(1, intervalMs));
}

bool NuvraLuaMultiTimer::isRegistered(int timerId) const
{
    return callbacks.count(timerId) != 0;
}

void NuvraLuaMultiTimer::stopTimer(int timerId)
{
    juce::MultiTimer::stopTimer(timerId);
}

bool NuvraLuaMultiTimer::isTimerRunning(int timerId) const
{
    return juce::MultiTimer::isTimerRunning(timerId);
}

int NuvraLuaMultiTimer::getTimerInterval(int timerId) const
{
    return juce::MultiTimer::getTimerInterval(timerId);
}

void NuvraLuaMultiTimer::timerCallback(int timerId)
{
    const auto entry = callbacks.find(timerId);
    auto* state = owner.getMainState();
    if (entry == callbacks.end() || !entry->second.enabled || state == nullptr)
        return;

    // On the stack the function stays alive even when it sets a new callback for its own id.
    const int function = entry->second.function;
    const ScopedLuaLock lock(owner.getMethodManager().getCallLock());
    const auto error = state->protect(
        [function, timerId](lua_State* L)
        {
            lua_rawgeti(L, LUA_REGISTRYINDEX, function);
            lua_pushnumber(L, timerId);
            lua_call(L, 1, 0);
        });

    if (!error)
        return;

    // Looked up afresh, since the script may have changed the map. If function 7 set function 9
    // for its own id and then failed, the entry holds 9 and stays enabled.
    if (const auto failed = callbacks.find(timerId); failed != callbacks.end() && failed->second.function == function)
        failed->second.enabled = false;

    NuvraDialogs::get().showAlert({"Timer callback error, timer id that failed was: " + juce::String(timerId),
                                   "lua runtime error\n" + *error + "\n\nCallback disabled",
                                   {"OK"},
                                   juce::MessageBoxIconType::WarningIcon,
                                   {},
                                   owner.getOwner().getEditor(false)});
}
