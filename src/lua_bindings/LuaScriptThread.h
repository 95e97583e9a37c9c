#pragma once

#include "lua/NuvraLuaCallLock.h"
#include "shared/Juce.h"
#include "shared/LuaFwd.h"

#include <optional>
#include <thread>

class LuaScriptContext;

/** Runs a Lua function on the calling thread, in a coroutine of its own, under the Lua lock.

    While it runs, a count hook hands the lock to any thread that waits for it, and ends the function with a Lua
    error once an end is asked for: that is how a run is stopped safely, never by killing the thread.
*/
class LuaThreadRunner final
{
public:
    /** Under the Lua lock: puts the function on a new coroutine of `state`. Nil or a missing context prepares nothing.
     */
    void prepare(lua_State* state, const luabind::object& function);

    /** On the thread: takes the lock, calls the function and reports its error. Returns at once if nothing is ready. */
    void run(const juce::String& threadName);

    /** Ends the function at its next Lua instruction. */
    void abort() noexcept { aborted = true; }

    /** Ends it after a time, unless it returns before. */
    void abortAfter(double milliseconds) noexcept;

    /** The thread that runs the function, while it runs. */
    std::thread::id runningThread() const noexcept { return runningOn; }

    /** True on a thread whose run has been asked to end: bound waits give up then. */
    static bool currentRunShouldEnd() noexcept;

    /** Throws the Lua error that ends such a run. */
    [[noreturn]] static void throwEnded();

    /** True when the calling thread runs a script thread of `context`, in Lua of its own only: in `state`, a
        coroutine that nobody else can enter, with no other entry into Lua on its way there. */
    static bool runsOnItsOwn(const LuaScriptContext& context, lua_State* state) noexcept;

private:
    static void hook(lua_State* state, struct lua_Debug* debug);
    bool shouldEnd() const noexcept;

    LuaScriptContext* context = nullptr;
    lua_State* mainState = nullptr;
    int coroutine = -2; // registry reference, LUA_NOREF when none
    std::atomic<bool> aborted{false};
    std::atomic<double> deadline{0.0};
    std::atomic<std::thread::id> runningOn{};
};

/** Gives up the Lua lock of `state` for the length of a bound wait, by the rule in shared/Threading.h. Does nothing
    in a state without a context, or on a thread that does not hold the lock, but run `beforeRelease`: the work that
    must be done under the lock before the wait.

    `needed`, when given, is a thread without which the wait cannot end (the holder of a critical section, a script
   thread waited for without a time-out). Where the wait takes the lock back in turn and that thread waits beneath it in
   the same state, the two would wait for each other for ever: the constructor throws the Lua error "<call>: it waits
   for a caller that waits beneath it in this Lua state, ..." instead. */
class ScopedLuaWait final
{
public:
    ScopedLuaWait(lua_State* state, const char* call, const std::function<void()>& beforeRelease = nullptr,
                  std::thread::id needed = {});
    ~ScopedLuaWait();

private:
    std::optional<NuvraLuaCallLock::ScopedRelease> release;

    JUCE_DECLARE_NON_COPYABLE(ScopedLuaWait)
};

/** The framework thread behind a script's "Thread". It outlives the script's object until its function stops. */
class LuaScriptThread final : public juce::Thread
{
public:
    explicit LuaScriptThread(const juce::String& name) : Thread(name) {}
    ~LuaScriptThread() override { stopThread(-1); }

    LuaThreadRunner runner;

private:
    void run() override { runner.run(getThreadName()); }
};
