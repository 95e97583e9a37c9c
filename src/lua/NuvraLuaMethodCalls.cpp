// The calling half of NuvraLuaMethodManager, kept apart because it needs the binding library.

#include "components/DragAndDropSourceDetails.h"
#include "components/NuvraComponent.h"
#include "lua/LuaLending.h"
#include "lua/NuvraLuaManager.h"
#include "lua/NuvraLuaMethod.h"
#include "lua/NuvraLuaState.h"
#include "lua/bindings/LuaGuardedPointer.h"
#include "lua_bindings/LuaConverters.h"
#include "method_editor/NuvraLuaMethodEditor.h"
#include "midi/NuvraMidiMessage.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "plugin/NuvraLog.h"
#include "shared/NuvraDialogs.h"
#include "shared/Threading.h"

#include <boost/core/demangle.hpp>
#include <luabind/stack.hpp>

namespace
{
constexpr int audioPollMs = 30;

/** Debug lines beyond this many between two polls are dropped: the list may not grow on the audio thread. */
constexpr int maxAudioCallNames = 256;

void logCall(const juce::String& methodName)
{
    logInfo("NuvraLuaMethodManager::call " + methodName);
}

/** Pointers arrive as references to their objects, other values as copies. */
template <typename Value>
void pushArgument(lua_State* L, const Value& value)
{
    luabind::detail::convert_to_lua(L, value);
}

template <typename Object>
void pushArgument(lua_State* L, const Lent<Object>& lent)
{
    pushArgument(L, lent.object);
}

void pushArgument(lua_State* L, NuvraComponent* component)
{
    pushArgument(L, guarded(component));
}

void pushModulatorCache(lua_State* L)
{
    static const char key = 0;
    lua_rawgetp(L, LUA_REGISTRYINDEX, &key);

    if (!lua_isnil(L, -1))
        return;

    lua_pop(L, 1);
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &key);
}

/** The binding library gives an instance a table of its own, with a metatable, once a script stores a field in it. */
bool isInstanceWithoutFields(lua_State* L)
{
    if (!lua_isuserdata(L, -1))
        return false;

    lua_getfenv(L, -1);
    const bool hasFields = lua_getmetatable(L, -1) != 0;
    lua_pop(L, hasFields ? 2 : 1);
    return !hasFields;
}

/** A modulator's callbacks come in floods, so its instance is reused: they then allocate nothing. */
void pushArgument(lua_State* L, NuvraModulator* modulator)
{
    // Not the modulator's own address, which a new one may get. The instance keeps this one taken.
    const void* key = modulator != nullptr ? modulator->getLifetime().get() : nullptr;

    pushModulatorCache(L);
    lua_rawgetp(L, -1, key);

    if (!isInstanceWithoutFields(L))
    {
        lua_pop(L, 1);
        luabind::detail::convert_to_lua(L, guarded(modulator));
        lua_pushvalue(L, -1);
        lua_rawsetp(L, -3, key);
    }

    lua_remove(L, -2);
}

template <typename Value>
void takeBack(lua_State*, int, const Value&)
{
}

template <typename Object>
void takeBack(lua_State* L, int index, const Lent<Object>&)
{
    emptyInstance(L, index);
}

void readResult(lua_State*, std::nullptr_t) {}

template <typename Result>
void readResult(lua_State* L, Result* result)
{
    const auto converted = luabind::from_lua_nothrow<Result>(L, -1);

    if (!converted)
        throw std::runtime_error(std::string("Cannot convert the method's result (") + luaL_typename(L, -1) + ") to " +
                                 boost::core::demangle(typeid(Result).name()));

    *result = *converted;
}

/** For the body of NuvraLuaState::protect. */
template <typename ResultPointer, typename... Arguments>
void callFunction(NuvraLuaState& state, int function, ResultPointer result, const Arguments&... arguments)
{
    constexpr int numArguments = sizeof...(arguments);
    constexpr int numResults = std::is_null_pointer_v<ResultPointer> ? 0 : 1;
    auto* L = state.get();

    // The function gets duplicates, so that the arguments are still at hand after the call.
    (pushArgument(L, arguments), ...);
    state.pushErrorHandler();
    lua_rawgeti(L, LUA_REGISTRYINDEX, function);

    for (int i = 1; i <= numArguments; ++i)
        lua_pushvalue(L, i);

    const bool failed = lua_pcall(L, numArguments, numResults, numArguments + 1) != 0;

    [[maybe_unused]] int index = 0;
    (takeBack(L, ++index, arguments), ...);

    if (failed)
        lua_error(L);

    readResult(L, result);
}
} // namespace

template <typename ResultPointer, typename... Arguments>
void NuvraLuaMethodManager::invoke(const NuvraLuaMethodSlot& slot, ResultPointer result, const Arguments&... arguments)
{
    // A reference of our own: the script may delete the method, and the slot's holder too.
    const NuvraLuaMethodHandle::Ptr handle = slot.getHandle();

    if (handle == nullptr)
        return;

    const ScopedLuaLock lock(callLock);

    if (!admitCall(*handle))
        return;

    auto& state = *owner.getMainState();
    const int function = handle->function.value_or(LUA_REFNIL);

    if (const auto error = state.protect([&](lua_State*) { callFunction(state, function, result, arguments...); }))
        handleCallError(*handle, *error);

    if (!inAudioHook && (pendingWrites.mayHaveWrites() || !pendingFailures.isEmpty()))
        triggerAsyncUpdate();
}

bool NuvraLuaMethodManager::admitCall(const NuvraLuaMethodHandle& handle)
{
    if (debug && handle.method != nullptr)
    {
        if (!inAudioHook)
            logCall(handle.name);
        else if (audioCallNames.size() < maxAudioCallNames)
            audioCallNames.add(handle.name);
    }

    // luaMethodValid can be set from outside, even in a panel that has no Lua state.
    return handle.valid && !isLuaDisabled() && owner.getMainState() != nullptr;
}

void NuvraLuaMethodManager::handleCallError(NuvraLuaMethodHandle& handle, const juce::String& error)
{
    handle.valid = false;
    lastError = error;
    const CallFailure failure{&handle, handle.name, error};

    if (!inAudioHook && isOnMessageThread())
        reportFailure(failure);
    else
        pendingFailures.add(failure);
}

void NuvraLuaMethodManager::startPollingAudioHook()
{
    audioCallNames.ensureStorageAllocated(maxAudioCallNames);
    startTimer(audioPollMs);
}

void NuvraLuaMethodManager::logAudioCalls()
{
    if (audioCallNames.isEmpty())
        return;

    decltype(audioCallNames) names;
    names.ensureStorageAllocated(maxAudioCallNames);
    names.swapWith(audioCallNames);

    for (const auto& name : names)
        logCall(name);
}

void NuvraLuaMethodManager::applyPendingWrites()
{
    // Asked first, because the audio hook misses a block whenever it finds the lock taken.
    if (!pendingWrites.mayHaveWrites())
        return;

    const ScopedLuaLock lock(callLock);
    pendingWrites.apply();
}

void NuvraLuaMethodManager::handleAsyncUpdate()
{
    logAudioCalls();
    applyPendingWrites();

    decltype(pendingFailures) failures;
    failures.swapWith(pendingFailures);

    for (const auto& failure : failures)
        reportFailure(failure);
}

void NuvraLuaMethodManager::reportFailure(const CallFailure& failure)
{
    const auto& [handle, name, error] = failure;

    if (handle->method != nullptr)
        handle->method->publishValidFlag();

    NuvraDialogs::get().showAlert({"Callback error: " + name, error + "\n\nMethod disabled"});
    logAt(NuvraLog::LuaError, "Callback error: [" + name + "] " + error + " " + error + ".\nMethod disabled");

    if (methodEditor != nullptr)
        methodEditor->appendToOutput(error, juce::Colour(0xffff0000));
}

juce::String NuvraLuaMethodManager::getLastError() const
{
    const ScopedLuaLock lock(callLock);
    return lastError;
}

void NuvraLuaMethodManager::setMethodEditor(NuvraLuaMethodEditor* editor)
{
    methodEditor = editor;
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot)
{
    invoke(slot, nullptr);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, int value)
{
    invoke(slot, nullptr, value);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, int first, int second)
{
    invoke(slot, nullptr, first, second);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, int program, int bankLsb, int bankMsb)
{
    invoke(slot, nullptr, program, bankLsb, bankMsb);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, int saveType, const juce::File& file)
{
    invoke(slot, nullptr, saveType, file);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, const juce::String& message, int type)
{
    invoke(slot, nullptr, message, type);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, const juce::StringArray& files)
{
    invoke(slot, nullptr, files);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, const juce::StringArray& files, int x, int y)
{
    invoke(slot, nullptr, files, x, y);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, juce::MidiBuffer& buffer)
{
    invoke(slot, nullptr, lend(buffer));
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, NuvraMidiMessage& message)
{
    invoke(slot, nullptr, lend(message));
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, NuvraPanel* panel)
{
    invoke(slot, nullptr, panel);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, NuvraPanelCanvas* canvas, juce::Graphics& g)
{
    invoke(slot, nullptr, guardedComponent(canvas), lend(g));
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, NuvraModulator* modulator, int value)
{
    invoke(slot, nullptr, modulator, value);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, NuvraModulator* modulator, int value, int source)
{
    invoke(slot, nullptr, modulator, value, source);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, NuvraModulator* modulator, const juce::File& file)
{
    invoke(slot, nullptr, modulator, file);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, NuvraComponent* component,
                                 const juce::MouseEvent& event)
{
    invoke(slot, nullptr, component, event);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, NuvraComponent* component, const juce::String& text)
{
    invoke(slot, nullptr, component, text);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, NuvraComponent* component)
{
    invoke(slot, nullptr, component);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, NuvraComponent* component, juce::Graphics& g)
{
    invoke(slot, nullptr, component, lend(g));
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, NuvraComponent* component, double newValue,
                                 bool sendChangeMessage)
{
    invoke(slot, nullptr, component, newValue, sendChangeMessage);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, NuvraComponent* component,
                                 const juce::MouseEvent& event, float incX, float incY)
{
    invoke(slot, nullptr, component, event, incX, incY);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, NuvraComponent* component, const juce::KeyPress& key,
                                 juce::Component* origin)
{
    invoke(slot, nullptr, component, key, guardedComponent(origin));
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, NuvraComponent* component, bool isKeyDown,
                                 juce::Component* origin)
{
    invoke(slot, nullptr, component, isKeyDown, guardedComponent(origin));
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, NuvraComponent* component,
                                 const DragAndDropSourceDetails& drag)
{
    invoke(slot, nullptr, component, drag);
}

juce::String NuvraLuaMethodManager::callForText(const NuvraLuaMethodSlot& slot, NuvraComponent* component)
{
    juce::String result;
    invoke(slot, &result, component);
    return result;
}

double NuvraLuaMethodManager::callForNumber(const NuvraLuaMethodSlot& slot, NuvraComponent* component)
{
    double result = 0.0;
    invoke(slot, &result, component);
    return result;
}

DragAndDropSourceDetails NuvraLuaMethodManager::callForDrag(const NuvraLuaMethodSlot& slot, NuvraComponent* component,
                                                            const juce::MouseEvent& event)
{
    DragAndDropSourceDetails result;
    invoke(slot, &result, component, event);
    return result;
}

int NuvraLuaMethodManager::callForInterest(const NuvraLuaMethodSlot& slot, NuvraComponent* component,
                                           const DragAndDropSourceDetails& drag)
{
    const int notMade = isLuaDisabled() ? -2 : slot.isCallable() ? 0 : -1;

    bool interested = false;
    invoke(slot, &interested, component, drag);
    return interested ? 1 : notMade;
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, const juce::ValueTree& state)
{
    invoke(slot, nullptr, state);
}

void NuvraLuaMethodManager::call(const NuvraLuaMethodSlot& slot, juce::MidiBuffer& buffer,
                                 const juce::AudioPlayHead::CurrentPositionInfo& position)
{
    if (const ScopedLuaTryLock lock(callLock); lock.isLocked())
    {
        // A flag, so that it also covers the hooks that this one sets off.
        const juce::ScopedValueSetter<bool> realTime(inAudioHook, true);
        invoke(slot, nullptr, lend(buffer), position);
    }
}

int NuvraLuaMethodManager::callForValue(const NuvraLuaMethodSlot& slot, NuvraModulator* modulator, int value)
{
    int result = value;
    invoke(slot, &result, modulator, value);
    return result;
}

int NuvraLuaMethodManager::callForValue(const NuvraLuaMethodSlot& slot, NuvraModulator* modulator,
                                        NuvraMidiMessage& message, int value)
{
    int result = value;
    invoke(slot, &result, modulator, lend(message), value);
    return result;
}
