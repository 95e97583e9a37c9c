/*
 * Runs script functions on threads of their own while one lock keeps the Lua state to a single
 * thread at a time. A run goes from prepare, which parks the function on a fresh coroutine, to
 * run, which calls it under the lock with a count hook that yields to waiters and raises the
 * ending error. The context, found through the registry, keeps the thread objects and stops them
 * together. ScopedLuaWait lends the lock out during blocking calls, and currentRunner tells all of
 * these which run the calling thread is in.
 */
#include "lua_bindings/LuaScriptThread.h"

#include "lua/LuaIncludes.h"
#include "lua/NuvraLuaCallLock.h"
#include "lua_bindings/LuaScriptContext.h"
#include "plugin/NuvraLog.h"
#include "shared/LuaUtilities.h"
#include "shared/NuvraDialogs.h"

namespace
{
// The hook fires once per this many Lua instructions, so an end request is noticed only at the
// next such check, and not while a C function is running.
constexpr int instructionsBetweenChecks = 1000;
constexpr const char* endedText = "the script's thread was stopped";

thread_local LuaThreadRunner* currentRunner = nullptr;

// Reads the error on top of the stack without popping it; the caller removes it afterwards.
juce::String errorText(lua_State* state)
{
    size_t size = 0;
    const char* bytes = lua_type(state, -1) == LUA_TSTRING ? lua_tolstring(state, -1, &size) : nullptr;
    return bytes != nullptr ? juce::String::createStringFromData(bytes, (int) size) : juce::String("(error object)");
}
} // namespace

// LuaScriptContext

namespace
{
// Only the address matters: it is a registry key that no other code can hit by chance.
const char contextKey = 0;
}

LuaScriptContext::LuaScriptContext(lua_State* luaState, const NuvraLuaCallLock& callLock)
    : state(luaState), lock(callLock)
{
    lua_pushlightuserdata(state, this);
    // All coroutines of a state share its registry, so of() finds the context from whichever one a
    // binding is called in.
    lua_rawsetp(state, LUA_REGISTRYINDEX, &contextKey);
}

LuaScriptContext::~LuaScriptContext()
{
    // Runners keep a plain pointer to this context and use its lock, so they must have finished
    // before the members go.
    stopAllThreads();
}

LuaScriptContext* LuaScriptContext::of(lua_State* state)
{
    lua_rawgetp(state, LUA_REGISTRYINDEX, &contextKey);
    auto* context = static_cast<LuaScriptContext*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    return context;
}

juce::Component* LuaScriptContext::servedBy(lua_State* state)
{
    // Elsewhere a script's box serves nobody: the component may go meanwhile.
    if (state == nullptr || !juce::MessageManager::getInstance()->isThisTheMessageThread())
        return nullptr;

    const auto* context = of(state);
    return context != nullptr && context->served != nullptr ? context->served() : nullptr;
}

const NuvraLuaCallLock* luaLockOf(lua_State* state)
{
    const auto* context = LuaScriptContext::of(state);
    return context != nullptr ? &context->getLock() : nullptr;
}

void LuaScriptContext::adopt(std::shared_ptr<LuaScriptThread> thread)
{
    const std::scoped_lock guard(threadsLock);
    deleteFinishedThreads();

    // A restarted thread must not be listed twice: a second entry would hold its use count above
    // 1, and deleteFinishedThreads would never drop it.
    if (std::find(threads.begin(), threads.end(), thread) == threads.end())
        threads.push_back(std::move(thread));
}

void LuaScriptContext::deleteFinishedThreads()
{
    // Only those that no script object holds: the others may be started again.
    threads.erase(std::remove_if(threads.begin(), threads.end(),
                                 [](const auto& thread)
                                 { return thread.use_count() == 1 && !thread->isThreadRunning(); }),
                  threads.end());
}

void LuaScriptContext::stopAllThreads()
{
    // Set before the list is taken, so that prepare refuses further functions from here on.
    closing = true;
    std::vector<std::shared_ptr<LuaScriptThread>> stopping;

    {
        const std::scoped_lock guard(threadsLock);
        stopping.swap(threads);
    }

    // Every thread is told to end before the first is waited for, so they wind down side by side.
    // The notify wakes one that sleeps in a framework wait.
    for (auto& thread : stopping)
    {
        thread->runner.abort();
        thread->signalThreadShouldExit();
        thread->notify();
    }

    // A thread needs the Lua lock to reach its next hook and finish; waiting with the lock held
    // would block both sides for ever.
    const NuvraLuaCallLock::ScopedRelease noLua(&lock);

    for (auto& thread : stopping)
        thread->waitForThreadToExit(-1);
}

// Calls from wrappers

std::optional<juce::String> callLuaFunction(lua_State* state, const luabind::object& function)
{
    lua_pushcfunction(state, add_file_and_line);
    // The handler must lie beneath the function. Success leaves just the handler, hence one pop;
    // failure leaves the error above it, hence two.
    const int handler = lua_gettop(state);
    function.push(state);

    if (lua_pcall(state, 0, 0, handler) == 0)
    {
        lua_pop(state, 1);
        return std::nullopt;
    }

    auto error = errorText(state);
    lua_pop(state, 2);
    return error;
}

void reportScriptError(const juce::String& title, const juce::String& message)
{
    logAt(NuvraLog::LuaError, title + ": " + message);
    NuvraDialogs::get().showAlert({title, message});
}

// LuaThreadRunner

void LuaThreadRunner::prepare(lua_State* state, const luabind::object& function)
{
    context = LuaScriptContext::of(state);

    if (context == nullptr || context->isClosing() || !function.is_valid() || luabind::type(function) == LUA_TNIL)
        return;

    // The calling coroutine may be collected before the run starts, so the new one is made and
    // referenced through the main state.
    mainState = luabind::get_main_thread(state);

    // A function prepared earlier but not run still holds its reference; it is released here.
    if (coroutine != LUA_NOREF && coroutine != -2)
        luaL_unref(mainState, LUA_REGISTRYINDEX, coroutine);

    auto* thread = lua_newthread(mainState);
    // The reference takes the coroutine off the main stack and keeps the collector away from it
    // until run drops it.
    coroutine = luaL_ref(mainState, LUA_REGISTRYINDEX);
    function.push(thread);
    // Clears what ended an earlier run. An abort or abortAfter meant for this run must therefore
    // come after prepare.
    aborted = false;
    deadline = 0.0;
}

void LuaThreadRunner::abortAfter(double milliseconds) noexcept
{
    deadline = juce::Time::getMillisecondCounterHiRes() + milliseconds;
}

bool LuaThreadRunner::shouldEnd() const noexcept
{
    // Read once, so both comparisons see the same value. Zero means no time limit; abortAfter(500)
    // at counter 10000 stores 10500.
    const double end = deadline;
    return aborted || (end > 0.0 && juce::Time::getMillisecondCounterHiRes() >= end);
}

bool LuaThreadRunner::currentRunShouldEnd() noexcept
{
    return currentRunner != nullptr && currentRunner->shouldEnd();
}

void LuaThreadRunner::throwEnded()
{
    throw std::runtime_error(endedText);
}

bool LuaThreadRunner::runsOnItsOwn(const LuaScriptContext& context, lua_State* state) noexcept
{
    // Entered once: the run itself. A callback that the run caused, which runs in the main state, entered again.
    const auto* runner = currentRunner;
    return runner != nullptr && runner->context == &context && context.getLock().depthHeldByCurrentThread() == 1 &&
           state != runner->mainState;
}

void LuaThreadRunner::hook(lua_State* state, lua_Debug*)
{
    // Coroutines made on this thread inherit the hook, and may be resumed on another thread later.
    auto* runner = currentRunner;

    if (runner == nullptr)
        return;

    // A script may catch this error with pcall, but the request stands, so the next check raises
    // it again. The jump skips no destructors, as this frame holds only a plain pointer.
    if (runner->shouldEnd())
        luaL_error(state, endedText);

    // The same rule as for its waits: only with no frames of its own in a stack that others may enter.
    if (runsOnItsOwn(*runner->context, state))
        runner->context->getLock().yieldToWaiters();
}

// ScopedLuaWait

ScopedLuaWait::ScopedLuaWait(lua_State* state, const char* call, const std::function<void()>& beforeRelease,
                             std::thread::id needed)
{
    auto* context = LuaScriptContext::of(state);

    if (context == nullptr || !context->getLock().isHeldByCurrentThread())
    {
        if (beforeRelease)
            beforeRelease();
        return;
    }

    const auto& lock = context->getLock();
    // A run alone in its coroutine can take the lock back in any order. Frames in a stack that
    // others may enter have to unwind last in, first out.
    const auto turn = LuaThreadRunner::runsOnItsOwn(*context, state)
                          ? NuvraLuaCallLock::ScopedRelease::Turn::any
                          : NuvraLuaCallLock::ScopedRelease::Turn::lastInFirstOut;

    // Tested before beforeRelease runs, so a refused wait has done none of its work.
    if (turn == NuvraLuaCallLock::ScopedRelease::Turn::lastInFirstOut && needed != std::thread::id() &&
        needed != std::this_thread::get_id() && lock.releasesInTurn(needed))
        throw std::runtime_error(std::string(call) +
                                 ": it waits for a caller that waits beneath it in this Lua state, which goes on only "
                                 "once this call has returned");

    if (beforeRelease)
        beforeRelease();

    release.emplace(&lock, turn);
}

// Destroying `release` ends the loan of the lock; if the constructor returned early, it is empty
// and nothing happens.
ScopedLuaWait::~ScopedLuaWait() = default;

void LuaThreadRunner::run(const juce::String& threadName)
{
    if (context == nullptr || coroutine == LUA_NOREF || coroutine == -2)
        return;

    // Locals are undone in reverse, so runningOn and currentRunner are reset while the lock is
    // still held.
    const ScopedLuaLock lock(context->getLock());
    const juce::ScopedValueSetter<LuaThreadRunner*> current(currentRunner, this);
    runningOn = std::this_thread::get_id();
    // A scope guard: the pointer owns nothing, and its deleter just resets the id to "no thread"
    // on every way out.
    const auto ended = std::unique_ptr<std::atomic<std::thread::id>, void (*)(std::atomic<std::thread::id>*)>(
        &runningOn, [](std::atomic<std::thread::id>* running) { *running = std::thread::id(); });

    lua_rawgeti(mainState, LUA_REGISTRYINDEX, coroutine);
    auto* thread = lua_tothread(mainState, -1);
    lua_pop(mainState, 1);

    lua_sethook(thread, hook, LUA_MASKCOUNT, instructionsBetweenChecks);
    lua_pushcfunction(thread, add_file_and_line);
    // The stack goes from the function alone to handler, function, which makes the handler index 1
    // for lua_pcall.
    lua_insert(thread, 1);

    // Once an end was asked for, the error is the expected outcome and stays unreported.
    if (lua_pcall(thread, 0, 0, 1) != 0 && !shouldEnd())
        reportScriptError("Thread error: " + threadName, errorText(thread));

    lua_settop(thread, 0);
    luaL_unref(mainState, LUA_REGISTRYINDEX, coroutine);
    // One prepare serves one run: calling run again returns at once until another function is
    // prepared.
    coroutine = LUA_NOREF;
}
