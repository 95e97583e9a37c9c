#pragma once

#include "shared/Juce.h"
#include "shared/LuaFwd.h"

#include <mutex>
#include <optional>
#include <thread>

class NuvraLuaCallLock;
class LuaScriptThread;

/** What the framework classes need to know of the Lua state they run in: the lock around it and the threads that
    scripts started in it. One per state, owned by the panel's Lua manager, which stops the threads before it closes
    the state.
*/
class LuaScriptContext final
{
public:
    LuaScriptContext(lua_State* state, const NuvraLuaCallLock& lock);
    ~LuaScriptContext();

    /** Null for a state that has none (tests may open bare states). */
    static LuaScriptContext* of(lua_State* state);

    const NuvraLuaCallLock& getLock() const noexcept { return lock; }

    /** Keeps a thread until its function has stopped, even when Lua has collected the script's object. */
    void adopt(std::shared_ptr<LuaScriptThread> thread);

    /** Stops every thread: those in Lua are ended by an error at their next instruction, the others when their
        bound call returns. Waits for them without holding the Lua lock. */
    void stopAllThreads();

    bool isClosing() const noexcept { return closing; }

    /** The component whose instance the script's dialogs, menus and windows serve (its panel's editor). */
    void serveWindowsOf(std::function<juce::Component*()> component) { served = std::move(component); }

    /** Null for a state that serves none, and on any thread but the message thread. */
    static juce::Component* servedBy(lua_State* state);

private:
    void deleteFinishedThreads();

    lua_State* const state;
    const NuvraLuaCallLock& lock;
    std::mutex threadsLock;
    std::vector<std::shared_ptr<LuaScriptThread>> threads;
    std::atomic<bool> closing{false};
    std::function<juce::Component*()> served;

    JUCE_DECLARE_NON_COPYABLE(LuaScriptContext)
};

/** Calls a Lua value with no arguments, in protected mode with add_file_and_line, on `state` or a thread of it.
    The caller holds the Lua lock. Returns the error text, if any. */
std::optional<juce::String> callLuaFunction(lua_State* state, const luabind::object& function);

/** Logs a script callback's error at LUA ERR and shows it in a warning box, from any thread. */
void reportScriptError(const juce::String& title, const juce::String& message);

/** The Lua lock of `state`, or null; hold a NuvraLuaCallLock::ScopedRelease of it around a wait. */
const NuvraLuaCallLock* luaLockOf(lua_State* state);
