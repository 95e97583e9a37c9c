#pragma once

#include "lua/NuvraLuaMethodManager.h"
#include "shared/LuaFwd.h"

#include <atomic>

class LAudioFormatManager;
class LuaScriptContext;
class NuvraLuaState;
class NuvraLuaAudioConverter;
class NuvraLuaDebugger;
class NuvraLuaMultiTimer;
class NuvraLuaUtils;
class NuvraPanel;

/** A panel's Lua engine: its Lua states, the interface registered in them and its method store. */
class NuvraLuaManager final
{
public:
    /** Opens no state when Lua is disabled; that is decided here, once. Otherwise the states open when needed. */
    explicit NuvraLuaManager(NuvraPanel& owner);
    ~NuvraLuaManager();

    /** Runs free code in the main state under the call lock. A failure is logged and kept as the last error. */
    bool runCode(const juce::String& code, const juce::String& chunkName = {});

    /** Restores the methods of a saved luaManager tree (which may be invalid), then the built-in utilities. When it
        holds no methods but the utilities, they compile when the main state opens, as the first code in it. */
    void restoreState(const juce::ValueTree& savedTree);

    /** Waits for a hook that is running on another thread and keeps the next from starting. Hold it while deleting
        something that the panel's scripts can reach. */
    [[nodiscard]] static std::optional<ScopedLuaLock> holdScripts(const NuvraPanel& panel);

    NuvraPanel& getOwner() const noexcept { return owner; }
    NuvraLuaMethodManager& getMethodManager() noexcept { return methodManager; }
    juce::ValueTree getManagerTree() const { return managerTree; }
    juce::String getLastError() const;

    /** The current value of the application setting. Any thread. */
    bool isLuaDisabled() const;

    /** Null when the panel was built without Lua. Hold the call lock while using the main state.
        The main state, and what comes with it (the debugger, the timers, the utilities run into it), is opened the
        first time anything asks for it or for one of those, under the call lock. */
    lua_State* getLuaState() const;
    LAudioFormatManager* getAudioFormatManager() const;
    NuvraLuaUtils* getUtils() const;
    NuvraLuaAudioConverter* getAudioConverter() const;
    /** Null when the panel was built without Lua. */
    NuvraLuaDebugger* getDebugger() const;
    NuvraLuaState* getMainState() const;

    /** The main state when it is open, and null before: never opens it. Any thread. */
    NuvraLuaState* findMainState() const noexcept
    {
        return mainOpen.load(std::memory_order_acquire) ? mainState.get() : nullptr;
    }

    /** Null when the panel was built without Lua. Nothing of the system runs code in it, so it is opened when it is
        first asked for, with the same libraries and registrations as at open, and not with every panel. */
    NuvraLuaState* getSecondState() const;
    NuvraLuaMultiTimer* getMultiTimer() const;

private:
    NuvraLuaState* openMainState();
    void openStates();
    void openSecondState() const;
    bool runCodeInMainState(const juce::String& code, const juce::String& chunkName);
    // They run the code that waited for the main state, whatever the setting is when it opens.
    friend class NuvraLuaMethod;
    friend class NuvraLuaMethodManager;

    NuvraPanel& owner;
    const bool builtWithLua;
    NuvraLuaMethodManager methodManager;
    juce::String lastError;
    juce::ValueTree managerTree;
    // Made under the call lock, on first use, and never once the manager closes.
    std::unique_ptr<LAudioFormatManager> audioFormatManager;
    std::unique_ptr<NuvraLuaAudioConverter> audioConverter;
    std::unique_ptr<NuvraLuaUtils> utils;
    std::unique_ptr<NuvraLuaDebugger> debugger; // outlives the states, which hold a pointer to it
    std::unique_ptr<NuvraLuaState> mainState;
    std::atomic<bool> mainOpen{false}; // set once all of it is made, for readers that take no lock
    bool closing = false;
    mutable std::unique_ptr<NuvraLuaState> secondState;
    std::unique_ptr<NuvraLuaMultiTimer> multiTimer;
    std::unique_ptr<LuaScriptContext> mainContext;
    mutable std::unique_ptr<LuaScriptContext> secondContext;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraLuaManager)
};
