#include "lua/NuvraLuaManager.h"

#include "ids/NuvraIdentifiers.h"
#include "lua/LuaInterface.h"
#include "lua/NuvraLuaAudioConverter.h"
#include "lua/NuvraLuaDebugger.h"
#include "lua/NuvraLuaMultiTimer.h"
#include "lua/NuvraLuaState.h"
#include "lua/NuvraLuaUtils.h"
#include "lua_bindings/ConstructorCalls.h"
#include "lua_bindings/LAudioFormatManager.h"
#include "lua_bindings/LuaScriptContext.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"

#include <luabind/lua_include.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace
{
/** The bytecode of chunks that loaded before, under their name and text, so that code that every panel runs (the
    built-in utilities, a panel's methods when it opens again) is parsed once. Only these bytes are shared: each
    state loads its own function from them.
*/
class CompiledChunks
{
public:
    static CompiledChunks& get()
    {
        static CompiledChunks instance;
        return instance;
    }

    static std::string keyOf(const char* chunkName, const juce::String& code)
    {
        std::string key(chunkName);
        key.push_back('\0'); // names hold no zero byte, so no other name and text give the same key
        key.append(code.toRawUTF8(), code.getNumBytesAsUTF8());
        return key;
    }

    std::shared_ptr<const std::string> find(const std::string& key) const
    {
        const std::scoped_lock lock(mutex);
        const auto found = chunks.find(key);
        return found != chunks.end() ? found->second : nullptr;
    }

    void keep(std::string key, std::string bytecode)
    {
        const auto size = key.size() + bytecode.size();
        if (size > maxBytes / 8)
            return;

        const std::scoped_lock lock(mutex);
        // Texts that change all the time (the console's) must not pile up: past the bound, start again.
        if (bytes + size > maxBytes)
        {
            chunks.clear();
            bytes = 0;
        }

        if (chunks.emplace(std::move(key), std::make_shared<const std::string>(std::move(bytecode))).second)
            bytes += size;
    }

    /** A writer for lua_dump. It must not throw through Lua: a failure ends the dump instead. */
    static int append(lua_State*, const void* data, size_t size, void* bytecode)
    {
        try
        {
            static_cast<std::string*>(bytecode)->append(static_cast<const char*>(data), size);
            return 0;
        }
        catch (...)
        {
            return 1;
        }
    }

private:
    static constexpr size_t maxBytes = 4 << 20;

    mutable std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const std::string>> chunks;
    size_t bytes = 0;
};
} // namespace

NuvraLuaManager::NuvraLuaManager(NuvraPanel& panel)
    : owner(panel), builtWithLua(!isLuaDisabled()), methodManager(*this), managerTree(Ids::luaManager)
{
    if (!builtWithLua)
        logInfo("NuvraLuaManager::ctor, lua is disabled");

    managerTree.appendChild(methodManager.getMethodsTree(), nullptr);
}

NuvraLuaManager::~NuvraLuaManager()
{
    // Whatever holds references into a state goes before it closes. The method store itself outlives the
    // states, because closing runs the scripts' finalisers and those can set off callbacks.
    const ScopedLuaLock lock(methodManager.getCallLock());

    // What runs from here on finds the states as they are: a state never opened is not opened to be closed.
    closing = true;

    // Threads of scripts first: they run in the states. No thread is killed: those in Lua end at their next
    // instruction, the others when their bound call returns.
    if (mainContext != nullptr)
        mainContext->stopAllThreads();

    if (secondContext != nullptr)
        secondContext->stopAllThreads();

    multiTimer.reset();
    methodManager.releaseMethods();
    mainOpen = false;
    mainState.reset();
    secondState.reset();
    mainContext.reset();
    secondContext.reset();
}

NuvraLuaState* NuvraLuaManager::getMainState() const
{
    if (mainOpen.load(std::memory_order_acquire))
        return mainState.get();

    // Asking is not changing: the state is there to be found, only made late. No manager is made const.
    return builtWithLua ? const_cast<NuvraLuaManager*>(this)->openMainState() : nullptr;
}

NuvraLuaState* NuvraLuaManager::openMainState()
{
    const ScopedLuaLock lock(methodManager.getCallLock());

    // The thread that is opening it finds it already made, and another waits on the lock until all of it is.
    if (mainState == nullptr && !closing)
    {
        openStates();
        methodManager.compileWaitingMethods();
        mainOpen.store(true, std::memory_order_release);
    }

    return mainState.get();
}

void NuvraLuaManager::openStates()
{
    mainState = std::make_unique<NuvraLuaState>(NuvraLuaState::Kind::main);

    // What registration makes stays alive: a collection in the middle would only walk it again and again.
    lua_gc(mainState->get(), LUA_GCSTOP, 0);

    audioFormatManager = std::make_unique<LAudioFormatManager>();
    multiTimer = std::make_unique<NuvraLuaMultiTimer>(*this);
    audioConverter = std::make_unique<NuvraLuaAudioConverter>();
    utils = std::make_unique<NuvraLuaUtils>();

    mainContext = std::make_unique<LuaScriptContext>(mainState->get(), methodManager.getCallLock());
    mainContext->serveWindowsOf([this]() -> juce::Component* { return owner.getEditor(false); });

    registerCommonInterface(mainState->get());
    registerSystemClasses(mainState->get());
    guardConstructors(mainState->get());
    setDefaultGlobals(*this);

    // It sets its own global, nuvraDebugger.
    debugger = std::make_unique<NuvraLuaDebugger>(*this);

    lua_gc(mainState->get(), LUA_GCRESTART, 0);
}

void NuvraLuaManager::openSecondState() const
{
    auto state = std::make_unique<NuvraLuaState>(NuvraLuaState::Kind::second);
    lua_gc(state->get(), LUA_GCSTOP, 0);

    auto context = std::make_unique<LuaScriptContext>(state->get(), methodManager.getCallLock());
    context->serveWindowsOf([this]() -> juce::Component* { return owner.getEditor(false); });
    registerCommonInterface(state->get());
    guardConstructors(state->get());

    lua_gc(state->get(), LUA_GCRESTART, 0);
    secondContext = std::move(context);
    secondState = std::move(state);
}

NuvraLuaState* NuvraLuaManager::getSecondState() const
{
    if (getMainState() == nullptr)
        return nullptr;

    const ScopedLuaLock lock(methodManager.getCallLock());

    if (secondState == nullptr && !closing)
        openSecondState();

    return secondState.get();
}

bool NuvraLuaManager::runCode(const juce::String& code, const juce::String& chunkName)
{
    if (!builtWithLua || isLuaDisabled())
        return false;

    return runCodeInMainState(code, chunkName);
}

bool NuvraLuaManager::runCodeInMainState(const juce::String& code, const juce::String& chunkName)
{
    const ScopedLuaLock lock(methodManager.getCallLock());
    auto* const state = getMainState();
    if (state == nullptr)
        return false;

    const auto* name = chunkName.isEmpty() ? "_runtime" : chunkName.toRawUTF8();

    // Bytecode loads into the same function as its text, with the same name, lines and locals in it.
    auto key = CompiledChunks::keyOf(name, code);
    const auto compiled = CompiledChunks::get().find(key);
    std::string bytecode;
    bool dumped = false;

    const auto error = state->protect(
        [&](lua_State* L)
        {
            const auto failed = compiled != nullptr
                                    ? luaL_loadbuffer(L, compiled->data(), compiled->size(), name)
                                    : luaL_loadbuffer(L, code.toRawUTF8(), code.getNumBytesAsUTF8(), name);
            if (failed != 0)
                lua_error(L);

            if (compiled == nullptr)
                dumped = lua_dump(L, CompiledChunks::append, &bytecode) == 0;

            lua_call(L, 0, 0);
        });

    if (dumped)
        CompiledChunks::get().keep(std::move(key), std::move(bytecode));

    if (error)
    {
        lastError = "ERROR: " + *error;
        logAt(NuvraLog::LuaError, lastError);
    }

    return !error;
}

void NuvraLuaManager::restoreState(const juce::ValueTree& savedTree)
{
    const auto savedMethods = savedTree.getChildWithName(Ids::luaManagerMethods);

    // Then nothing of the panel's own can run before the state opens, and the utilities compile as they would now.
    const bool waitForState = builtWithLua && !isLuaDisabled() && findMainState() == nullptr &&
                              !NuvraLuaMethodManager::holdsOwnMethods(savedMethods);

    const NuvraLuaMethodManager::ScopedWaitingCompiles waiting(methodManager, waitForState);
    methodManager.restoreMethods(savedMethods);
    methodManager.restoreUtilities();
}

std::optional<ScopedLuaLock> NuvraLuaManager::holdScripts(const NuvraPanel& panel)
{
    if (panel.getLuaManager() == nullptr)
        return std::nullopt;

    return std::optional<ScopedLuaLock>(std::in_place, panel.getMethodManager().getCallLock());
}

juce::String NuvraLuaManager::getLastError() const
{
    const ScopedLuaLock lock(methodManager.getCallLock());
    return lastError;
}

bool NuvraLuaManager::isLuaDisabled() const
{
    return owner.getManager().isLuaDisabled();
}

lua_State* NuvraLuaManager::getLuaState() const
{
    auto* const state = getMainState();
    return state != nullptr ? state->get() : nullptr;
}

LAudioFormatManager* NuvraLuaManager::getAudioFormatManager() const
{
    getMainState();
    return audioFormatManager.get();
}

NuvraLuaUtils* NuvraLuaManager::getUtils() const
{
    getMainState();
    return utils.get();
}

NuvraLuaAudioConverter* NuvraLuaManager::getAudioConverter() const
{
    getMainState();
    return audioConverter.get();
}

NuvraLuaDebugger* NuvraLuaManager::getDebugger() const
{
    getMainState();
    return debugger.get();
}

NuvraLuaMultiTimer* NuvraLuaManager::getMultiTimer() const
{
    getMainState();
    return multiTimer.get();
}
