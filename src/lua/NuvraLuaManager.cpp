#include "lua/NuvraLuaManager.h"

#include "ids/NuvraIdentifiers.h"
#include "lua/LuaInterface.h"
#include "lua/NuvraLuaAudioConverter.h"
#include "lua/NuvraLuaDebugger.h"
#include "lua/NuvraLuaMultiTimer.h"
#include "lua/NuvraLuaState.h"
#include "lua/NuvraLuaUtils.h"
#include "lua_bindings/LAudioFormatManager.h"
#include "lua_bindings/LuaScriptContext.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"

#include <luabind/lua_include.hpp>

NuvraLuaManager::NuvraLuaManager(NuvraPanel& panel) : owner(panel), methodManager(*this), managerTree(Ids::luaManager)
{
    if (isLuaDisabled())
        logInfo("NuvraLuaManager::ctor, lua is disabled");
    else
        openStates();

    managerTree.appendChild(methodManager.getMethodsTree(), nullptr);
}

NuvraLuaManager::~NuvraLuaManager()
{
    // Whatever holds references into a state goes before it closes. The method store itself outlives the
    // states, because closing runs the scripts' finalisers and those can set off callbacks.
    const ScopedLuaLock lock(methodManager.getCallLock());

    // Threads of scripts first: they run in the states. No thread is killed: those in Lua end at their next
    // instruction, the others when their bound call returns.
    if (mainContext != nullptr)
    {
        mainContext->stopAllThreads();
        secondContext->stopAllThreads();
    }

    multiTimer.reset();
    methodManager.releaseMethods();
    mainState.reset();
    secondState.reset();
    mainContext.reset();
    secondContext.reset();
}

void NuvraLuaManager::openStates()
{
    mainState = std::make_unique<NuvraLuaState>(NuvraLuaState::Kind::main);
    secondState = std::make_unique<NuvraLuaState>(NuvraLuaState::Kind::second);

    // What registration makes stays alive: a collection in the middle would only walk it again and again.
    for (auto* state : {mainState->get(), secondState->get()})
        lua_gc(state, LUA_GCSTOP, 0);

    audioFormatManager = std::make_unique<LAudioFormatManager>();
    multiTimer = std::make_unique<NuvraLuaMultiTimer>(*this);
    audioConverter = std::make_unique<NuvraLuaAudioConverter>();
    utils = std::make_unique<NuvraLuaUtils>();

    mainContext = std::make_unique<LuaScriptContext>(mainState->get(), methodManager.getCallLock());
    secondContext = std::make_unique<LuaScriptContext>(secondState->get(), methodManager.getCallLock());

    registerCommonInterface(mainState->get(), secondState->get());
    registerSystemClasses(mainState->get());
    setDefaultGlobals(*this);

    // It sets its own global, nuvraDebugger.
    debugger = std::make_unique<NuvraLuaDebugger>(*this);

    for (auto* state : {mainState->get(), secondState->get()})
        lua_gc(state, LUA_GCRESTART, 0);
}

bool NuvraLuaManager::runCode(const juce::String& code, const juce::String& chunkName)
{
    if (mainState == nullptr || isLuaDisabled())
        return false;

    const ScopedLuaLock lock(methodManager.getCallLock());
    const auto* name = chunkName.isEmpty() ? "_runtime" : chunkName.toRawUTF8();

    const auto error = mainState->protect(
        [&](lua_State* L)
        {
            if (luaL_loadbuffer(L, code.toRawUTF8(), code.getNumBytesAsUTF8(), name) != 0)
                lua_error(L);

            lua_call(L, 0, 0);
        });

    if (error)
    {
        lastError = "ERROR: " + *error;
        logAt(NuvraLog::LuaError, lastError);
    }

    return !error;
}

void NuvraLuaManager::restoreState(const juce::ValueTree& savedTree)
{
    methodManager.restoreMethods(savedTree.getChildWithName(Ids::luaManagerMethods));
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

lua_State* NuvraLuaManager::getLuaState() const noexcept
{
    return mainState != nullptr ? mainState->get() : nullptr;
}
