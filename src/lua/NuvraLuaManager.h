#pragma once

#include "lua/NuvraLuaMethodManager.h"
#include "shared/LuaFwd.h"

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
    /** Opens no state when Lua is disabled; that is decided here, once. */
    explicit NuvraLuaManager(NuvraPanel& owner);
    ~NuvraLuaManager();

    /** Runs free code in the main state under the call lock. A failure is logged and kept as the last error. */
    bool runCode(const juce::String& code, const juce::String& chunkName = {});

    /** Restores the methods of a saved luaManager tree (which may be invalid), then the built-in utilities. */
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

    /** Null when the panel was built without Lua. Hold the call lock while using the main state. */
    lua_State* getLuaState() const noexcept;
    LAudioFormatManager* getAudioFormatManager() const noexcept { return audioFormatManager.get(); }
    NuvraLuaUtils* getUtils() const noexcept { return utils.get(); }
    NuvraLuaAudioConverter* getAudioConverter() const noexcept { return audioConverter.get(); }
    /** Null when the panel was built without Lua. */
    NuvraLuaDebugger* getDebugger() const noexcept { return debugger.get(); }
    NuvraLuaState* getMainState() const noexcept { return mainState.get(); }

    /** Null when the panel was built without Lua. Nothing of the system runs code in it, so it is opened when it is
        first asked for, with the same libraries and registrations as at open, and not with every panel. */
    NuvraLuaState* getSecondState() const;
    NuvraLuaMultiTimer* getMultiTimer() const noexcept { return multiTimer.get(); }

private:
    void openStates();
    void openSecondState() const;

    NuvraPanel& owner;
    NuvraLuaMethodManager methodManager;
    juce::String lastError;
    juce::ValueTree managerTree;
    std::unique_ptr<LAudioFormatManager> audioFormatManager;
    std::unique_ptr<NuvraLuaAudioConverter> audioConverter;
    std::unique_ptr<NuvraLuaUtils> utils;
    std::unique_ptr<NuvraLuaDebugger> debugger; // outlives the states, which hold a pointer to it
    std::unique_ptr<NuvraLuaState> mainState;
    mutable std::unique_ptr<NuvraLuaState> secondState; // made under the call lock, on first use
    std::unique_ptr<NuvraLuaMultiTimer> multiTimer;
    std::unique_ptr<LuaScriptContext> mainContext;
    mutable std::unique_ptr<LuaScriptContext> secondContext;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraLuaManager)
};
