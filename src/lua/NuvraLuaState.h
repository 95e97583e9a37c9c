#pragma once

#include "shared/Juce.h"
#include "shared/LuaFwd.h"

#include <memory>
#include <optional>

/** One open Lua state with its libraries and the binding library. */
class NuvraLuaState final
{
public:
    enum class Kind
    {
        main,

        /** Has no "io", "os" or "usb". */
        second
    };

    explicit NuvraLuaState(Kind kind);
    ~NuvraLuaState();

    lua_State* get() const noexcept { return state; }

    /** Runs body(state) on an empty stack frame and returns the text of the Lua error or C++ exception that
        ended it, if any.

        Whatever touches a state that has run scripts belongs in here: a metamethod or a finaliser can raise an
        error in almost any Lua function, and outside a protected call that ends the host's process. Errors
        leave by longjmp, so the body must keep no locals with destructors.
    */
    template <typename Body>
    std::optional<juce::String> protect(const Body& body)
    {
        return run({[](const void* erased, lua_State* L) { (*static_cast<const Body*>(erased))(L); }, &body, {}});
    }

    /** Pushes add_file_and_line without making a new closure for it. */
    void pushErrorHandler();

    /** Calls the function below the top `numArguments` values in protected mode, with the error handler pushed below
        the function, and returns the error text, if any. The results are left on top after a success; the caller
        resets the top.

        A shortcut past protect() for callers that pushed all of it by raw reads and plain values only: those run
        no Lua and allocate nothing, so they cannot raise an error outside a protected call.
    */
    std::optional<juce::String> call(int numArguments, int numResults);

    // Instances that calls hand to scripts again and again, under keys of the caller's choosing: kept weakly, and
    // the last one asked for strongly too, where it is found fastest. A key must stay unique while its instance lives.

    /** Pushes the instance kept under `key`, or nil and returns false. Raw reads and writes only: it cannot raise an
        error. */
    bool pushReusedInstance(const void* key);

    /** Keeps the value on top under `key`, and pops it. */
    void keepReusedInstance(const void* key);

    /** What the state may hold at most; NuvraScriptLimits::luaHeapBytes unless a test makes it smaller to stay
        quick. */
    void setHeapBudget(size_t bytes) noexcept;

    /** What the state holds, by its allocator's count. */
    size_t heapInUse() const noexcept;

private:
    struct Job
    {
        void (*run)(const void* body, lua_State*);
        const void* body;
        std::optional<juce::String> error;
    };

    static int runJob(lua_State*);
    std::optional<juce::String> run(Job job);

    /** Once a call has ended after the budget refused growth: collects what the script let go of. */
    void collectAfterRefusal();

    class Heap;

    const std::unique_ptr<Heap> heap; // outlives the state, whose memory it holds
    lua_State* const state;
    int jobRunner = 0, errorHandler = 0, reusedInstances = 0, lastReused = 0; // registry references
    const void* lastReusedKey = nullptr;
    bool collecting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraLuaState)
};
