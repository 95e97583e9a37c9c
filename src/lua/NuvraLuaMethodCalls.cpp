// The calling half of NuvraLuaMethodManager, kept apart because it needs the binding library.

#include "components/DragAndDropSourceDetails.h"
#include "components/NuvraComponent.h"
#include "lua/LuaLending.h"
#include "lua/NuvraLuaManager.h"
#include "lua/NuvraLuaMethod.h"
#include "lua/NuvraLuaState.h"
#include "lua/bindings/LuaGuardedPointer.h"
#include "lua_bindings/GraphicsFastCalls.h"
#include "lua_bindings/LuaConverters.h"
#include "method_editor/NuvraLuaMethodEditor.h"
#include "midi/NuvraMidiMessage.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"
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

/** The binding library gives an instance a table of its own, with a metatable, once a script stores a field in it.
    For the instance on top. */
bool hasFields(lua_State* L)
{
    lua_getfenv(L, -1);
    const bool found = lua_getmetatable(L, -1) != 0;
    lua_pop(L, found ? 2 : 1);
    return found;
}

/** Not the object's own address, which a new one may get. Its instance keeps this one taken. */
const void* instanceKeyOf(const NuvraLuaObject& object)
{
    return object.getLifetime().get();
}

/** Pushes the object's instance from an earlier call, if it is still there and the script stored nothing in it.
    Only raw reads: it cannot raise an error. */
bool pushKeptInstance(NuvraLuaState& state, const NuvraLuaObject& object)
{
    auto* L = state.get();

    if (state.pushReusedInstance(instanceKeyOf(object)) && !hasFields(L))
        return true;

    lua_pop(L, 1);
    return false;
}

/** Whether the instance on top, kept for the component, has the class that the binding library would give it now:
    a class registered since for the component's own type takes over from the base's. */
bool hasCurrentClass(lua_State* L, const NuvraComponent& component)
{
    const auto* kept = static_cast<const luabind::detail::object_rep*>(lua_touserdata(L, -1))->crep();

    // A type's class is registered once.
    if (kept->type() == typeid(component))
        return true;

    lua_rawgetp(L, LUA_REGISTRYINDEX, &luabind::detail::class_map_tag);
    const auto& classes = *static_cast<const luabind::detail::class_map*>(lua_touserdata(L, -1));
    lua_pop(L, 1);

    const auto* own = classes.get(kept->classes().get(typeid(component)));
    return kept == (own != nullptr ? own : classes.get(luabind::detail::registered_class<NuvraComponent>::id));
}

bool pushKeptInstance(NuvraLuaState& state, const NuvraComponent& component)
{
    if (!pushKeptInstance(state, static_cast<const NuvraLuaObject&>(component)))
        return false;

    if (hasCurrentClass(state.get(), component))
        return true;

    lua_pop(state.get(), 1);
    return false;
}

/** The callbacks of modulators and controls come in floods, so their instances are reused: they then allocate
    nothing. */
template <typename Object>
void pushReusedArgument(NuvraLuaState& state, Object* object)
{
    auto* L = state.get();

    if (object == nullptr)
    {
        lua_pushnil(L);
        return;
    }

    if (pushKeptInstance(state, *object))
        return;

    luabind::detail::convert_to_lua(L, guarded(object));
    lua_pushvalue(L, -1);
    state.keepReusedInstance(instanceKeyOf(*object));
}

void pushArgument(NuvraLuaState& state, NuvraModulator* modulator)
{
    pushReusedArgument(state, modulator);
}

void pushArgument(NuvraLuaState& state, NuvraComponent* component)
{
    pushReusedArgument(state, component);
}

template <typename Value>
void pushArgument(NuvraLuaState& state, const Value& value)
{
    pushArgument(state.get(), value);
}

/** The values that a call may push before its protected call, because that runs no Lua and allocates nothing. */
template <typename Value>
constexpr bool isPushedRaw = std::is_same_v<Value, int> || std::is_same_v<Value, NuvraModulator*> ||
                             std::is_same_v<Value, NuvraComponent*> || std::is_same_v<Value, Lent<juce::Graphics>>;

/** Results read without running Lua. */
template <typename ResultPointer>
constexpr bool isReadRaw = std::is_null_pointer_v<ResultPointer> || std::is_same_v<ResultPointer, int*>;

/** The contexts that raw pushes lent, emptied when the call ends, whichever way it ends. */
template <std::size_t capacity>
class RawLoans
{
public:
    RawLoans() = default;

    ~RawLoans()
    {
        for (std::size_t i = 0; i < count; ++i)
            *slots[i] = nullptr;
    }

    void add(juce::Graphics** slot) { slots[count++] = slot; }

private:
    std::array<juce::Graphics**, capacity> slots{};
    std::size_t count = 0;

    JUCE_DECLARE_NON_COPYABLE(RawLoans)
};

template <typename Loans>
bool pushRaw(NuvraLuaState& state, int value, Loans&)
{
    lua_pushinteger(state.get(), value);
    return true;
}

template <typename Object, typename Loans>
bool pushRaw(NuvraLuaState& state, Object* object, Loans&)
{
    if (object != nullptr)
        return pushKeptInstance(state, *object);

    lua_pushnil(state.get());
    return true;
}

template <typename Loans>
bool pushRaw(NuvraLuaState& state, const Lent<juce::Graphics>& lent, Loans& loans)
{
    auto* slot = pushLentGraphics(state.get(), *lent.object);

    if (slot != nullptr)
        loans.add(slot);

    return slot != nullptr;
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

std::optional<std::string> readResult(lua_State*, std::nullptr_t)
{
    return {};
}

/** The text of the error when the method's result does not convert. */
template <typename Result>
std::optional<std::string> readResult(lua_State* L, Result* result)
{
    const auto converted = luabind::from_lua_nothrow<Result>(L, -1);

    if (!converted)
        return std::string("Cannot convert the method's result (") + luaL_typename(L, -1) + ") to " +
               boost::core::demangle(typeid(Result).name());

    *result = *converted;
    return {};
}

/** For the body of NuvraLuaState::protect. */
template <typename ResultPointer, typename... Arguments>
void callFunction(NuvraLuaState& state, int function, ResultPointer result, const Arguments&... arguments)
{
    constexpr int numArguments = sizeof...(arguments);
    constexpr int numResults = std::is_null_pointer_v<ResultPointer> ? 0 : 1;
    auto* L = state.get();

    // The function gets duplicates, so that the arguments are still at hand after the call.
    (pushArgument(state, arguments), ...);
    state.pushErrorHandler();
    lua_rawgeti(L, LUA_REGISTRYINDEX, function);

    for (int i = 1; i <= numArguments; ++i)
        lua_pushvalue(L, i);

    const bool failed = lua_pcall(L, numArguments, numResults, numArguments + 1) != 0;

    [[maybe_unused]] int index = 0;
    (takeBack(L, ++index, arguments), ...);

    if (failed)
        lua_error(L);

    if (const auto error = readResult(L, result))
        throw std::runtime_error(*error);
}

enum class DirectCall
{
    made,
    lacksInstance,
    impossible
};

/** The common case, in one protected call of the method's own function, with no frame of ours beneath it. Nothing
    here is lent, so nothing needs emptying after a failure. Does nothing when it returns other than `made`. */
template <typename ResultPointer, typename... Arguments>
DirectCall callDirectly(NuvraLuaState& state, const NuvraLuaMethodHandle& method, std::optional<juce::String>& error,
                        ResultPointer result, const Arguments&... arguments)
{
    constexpr int numArguments = sizeof...(arguments);
    constexpr int numResults = std::is_null_pointer_v<ResultPointer> ? 0 : 1;
    auto* L = state.get();

    // Calling anything else fails, with an error that the handler has no frame to place.
    if (!method.holdsFunction)
        return DirectCall::impossible;

    // The error handler, the function and its arguments; while an instance is read, three more. Lua keeps
    // LUA_MINSTACK slots above the base of every frame, so a shallow stack needs no asking.
    constexpr int needed = numArguments + 5;
    const int top = lua_gettop(L);

    if (top + needed > LUA_MINSTACK && !lua_checkstack(L, needed))
        return DirectCall::impossible;

    // Declared before anything is lent, so that it empties the contexts last.
    RawLoans<numArguments> loans;

    state.pushErrorHandler();
    lua_rawgeti(L, LUA_REGISTRYINDEX, *method.function);
    auto outcome = (pushRaw(state, arguments, loans) && ...) ? DirectCall::made : DirectCall::lacksInstance;

    if (outcome == DirectCall::made)
    {
        error = state.call(numArguments, numResults);

        if (!error)
            if (const auto resultError = readResult(L, result))
                error = juce::String(*resultError);
    }

    lua_settop(L, top);
    return outcome;
}

void keepInstance(NuvraLuaState&, int) {}

template <typename Object>
void keepInstance(NuvraLuaState& state, Object* object)
{
    pushArgument(state, object);
    lua_pop(state.get(), 1);
}

void keepInstance(NuvraLuaState& state, const Lent<juce::Graphics>&)
{
    keepLentGraphics(state.get());
}

template <typename ResultPointer, typename... Arguments>
std::optional<juce::String> callMethod(NuvraLuaState& state, const NuvraLuaMethodHandle& method, ResultPointer result,
                                       const Arguments&... arguments)
{
    const int function = method.function.value_or(LUA_REFNIL);

    if constexpr (isReadRaw<ResultPointer> && (isPushedRaw<Arguments> && ...))
    {
        std::optional<juce::String> error;
        auto outcome = callDirectly(state, method, error, result, arguments...);

        // Made first, so that every call of the method looks the same from inside, to the debugger too.
        if (outcome == DirectCall::lacksInstance)
        {
            if (const auto keepError = state.protect([&](lua_State*) { (keepInstance(state, arguments), ...); }))
                return keepError;

            outcome = callDirectly(state, method, error, result, arguments...);
        }

        if (outcome == DirectCall::made)
            return error;
    }

    return state.protect([&](lua_State*) { callFunction(state, function, result, arguments...); });
}
} // namespace

template <typename ResultPointer, typename... Arguments>
void NuvraLuaMethodManager::invoke(const NuvraLuaMethodSlot& slot, ResultPointer result, const Arguments&... arguments)
{
    // One of ours, which we keep, although the script may delete the method and the slot's holder too.
    auto* const handle = slot.getHandle();

    if (handle == nullptr)
        return;

    const ScopedLuaLock lock(callLock);

    auto* const state = admitCall(*handle);

    if (state == nullptr)
        return;

    if (const auto error = callMethod(*state, *handle, result, arguments...))
        handleCallError(*handle, *error);

    if (!inAudioHook && (pendingWrites.mayHaveWrites() || failuresPending))
        triggerAsyncUpdate();
}

NuvraLuaState* NuvraLuaMethodManager::admitCall(const NuvraLuaMethodHandle& handle)
{
    if (debug)
        logCallOf(handle);

    // luaMethodValid can be set from outside, even in a panel that has no Lua state.
    // A method compiles before its handle is valid, and a compile opens the state: it is never opened here.
    return handle.valid && !manager.isLuaDisabled() ? owner.findMainState() : nullptr;
}

void NuvraLuaMethodManager::logCallOf(const NuvraLuaMethodHandle& handle)
{
    if (handle.method == nullptr)
        return;

    if (!inAudioHook)
        logCall(handle.name);
    else if (audioCallNames.size() < maxAudioCallNames)
        audioCallNames.add(handle.name);
}

void NuvraLuaMethodManager::handleCallError(NuvraLuaMethodHandle& handle, const juce::String& error)
{
    handle.valid = false;
    lastError = error;
    const CallFailure failure{&handle, handle.name, error};

    if (!inAudioHook && isOnMessageThread())
        reportFailure(failure);
    else
    {
        pendingFailures.add(failure);
        failuresPending = true;
    }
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

    // Cleared before the swap: a failure added meanwhile is either taken now or sets the flag again.
    failuresPending = false;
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

    // An error in a knob's method comes in the middle of its drag.
    NuvraDialogs::Message message{"Callback error: " + name, error + "\n\nMethod disabled"};
    message.servedBy = owner.getOwner().getEditor(false);
    alertsAfterRelease.call([message] { NuvraDialogs::get().showAlert(message); });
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
    if (editor != nullptr)
        owner.getMainState();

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
