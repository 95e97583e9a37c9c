/*
 * Lists what Lua scripts can call in a state, and keeps watch while a sweep calls it.
 * pushSweepEntries walks the registered C++ classes, then the globals, then the tables among them,
 * and leaves a table of entries that describe each function found. registerSweepHelpers adds type
 * queries and a pair of helpers to put around a call: sweepMark stores its name and the memory in
 * use, and sweepMeasure compares the use afterwards. SweepWatchdog reads the same mark from a
 * thread of its own and aborts the process when a call hangs or fills memory. Measurement and
 * watchdog both work from the latest mark, so sweepMark has to come before the call.
 */
#include "lua_sweep/BindingSweep.h"

#include "lua/LuaIncludes.h"
#include "lua_bindings/MessageThreadCalls.h"
#include "support/MemoryBounds.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <luabind/detail/call.hpp>
#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/object_rep.hpp>
#include <luabind/lua_include.hpp>
#include <luabind/make_function.hpp>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

namespace luabind::detail
{
// Declared here so that addClass can recognise a property by comparing function addresses.
LUABIND_API int property_tag(lua_State*);
}

namespace
{
namespace lb = luabind::detail;

/** Argument counts from a signature such as "void f(custom [A]&, number, std::map<int, int>)". */
int countArguments(const std::string& signature)
{
    const auto close = signature.rfind(')');
    if (close == std::string::npos)
        return 0;

    // Scans back from the last ")" to the "(" that matches it, stepping over nested brackets, so
    // that brackets in the return type or the name do not count.
    int depth = 0;
    auto open = close;
    while (open > 0)
    {
        --open;
        const char c = signature[open];
        if (c == ')' || c == '>' || c == ']')
            ++depth;
        else if ((c == '(' || c == '<' || c == '[') && depth-- == 0)
            break;
    }

    int count = 0;
    bool any = false;
    // The break above leaves depth at -1, so it has to start again from 0. In the example, the two
    // commas at depth 0 count and the one inside std::map<int, int> does not: 2 + 1 = 3 arguments.
    depth = 0;
    for (auto i = open + 1; i < close; ++i)
    {
        const char c = signature[i];
        if (c == '(' || c == '<' || c == '[')
            ++depth;
        else if (c == ')' || c == '>' || c == ']')
            --depth;
        else if (c == ',' && depth == 0)
            ++count;
        else if (c != ' ')
            any = true;
    }
    // Commas alone cannot tell "f()" from "f(number)", both with none; any decides between 0 and
    // 1.
    return any ? count + 1 : 0;
}

/** Whether the value is a function of the binding library, checked for the thread or not. */
bool isBound(lua_State* L, int index)
{
    pushUncheckedFunction(L, index);
    const bool bound = lb::is_luabind_function(L, -1);
    lua_pop(L, 1);
    return bound;
}

/** The binding library's overloads of the function at the index, first to last; none when it is no such function. */
std::vector<const lb::function_object*> overloadsOf(lua_State* L, int index)
{
    std::vector<const lb::function_object*> overloads;
    pushUncheckedFunction(L, index);
    if (lb::is_luabind_function(L, -1))
    {
        // The first upvalue is a userdata that holds the head of a linked list of overloads. The
        // pointers collected here are not owned and stay good only as long as the function does.
        lua_getupvalue(L, -1, 1);
        for (const auto* overload = *static_cast<lb::function_object**>(lua_touserdata(L, -1)); overload != nullptr;
             overload = overload->next)
            overloads.push_back(overload);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return overloads;
}

/** Whether the class is the framework's: its own type, or one of our thin wrappers that stand for a framework
    class in scripts (LFile, LComponent, ...), rather than one the program defines. */
bool isFrameworkClass(const lb::class_rep* rep)
{
    // The second letter must be a capital as well: "LFile" counts, "Label" does not.
    const auto type = rep->type().name();
    return type.rfind("juce::", 0) == 0 ||
           (type.size() > 1 && type[0] == 'L' && std::isupper(static_cast<unsigned char>(type[1])) != 0 &&
            type.find("::") == std::string::npos);
}

/** What the framework's classes among a class's ancestors bind under a name. A derived class gets a copy of its
    bases' members, and a method of its own of the same name keeps theirs as further overloads. */
struct Inherited
{
    // Both sets go by address: values holds members copied down unchanged, overloads the single
    // overloads that a derived class's own method still carries along.
    std::set<const void*> values;
    std::set<const lb::function_object*> overloads;
};

// Goes through all ancestors, also those above a class that is not the framework's, and adds to
// found. The raw lookup keeps metatables out of it, and the stack ends as it began.
void collectFrameworkMembers(lua_State* L, const lb::class_rep* rep, const char* key, bool statics, Inherited& found)
{
    for (const auto* base : rep->bases())
    {
        if (isFrameworkClass(base))
        {
            if (statics)
                base->get_default_table(L);
            else
                base->get_table(L);
            lua_pushstring(L, key);
            lua_rawget(L, -2);
            if (!lua_isnil(L, -1))
            {
                found.values.insert(lua_topointer(L, -1));
                for (const auto* overload : overloadsOf(L, -1))
                    found.overloads.insert(overload);
            }
            lua_pop(L, 2);
        }
        collectFrameworkMembers(L, base, key, statics, found);
    }
}

/** An entry for the function at `function`, whose overloads are those of `member`, the value under `key` in the
    class's table (or its table of statics). */
void addEntry(lua_State* L, int entries, const char* owner, const char* name, const char* kind, int function,
              int member, const lb::class_rep* classRep, const char* key)
{
    // Made absolute first, because the pushes below would shift what a negative index refers to.
    // The entries index is not converted, so callers must pass an absolute one.
    function = lua_absindex(L, function);
    member = lua_absindex(L, member);

    // A framework class needs no search of its ancestors, as all its members count as the
    // framework's anyway.
    const bool frameworkClass = classRep != nullptr && isFrameworkClass(classRep);
    Inherited inherited;
    if (classRep != nullptr && !frameworkClass)
        collectFrameworkMembers(L, classRep, key, std::strcmp(kind, "static") == 0, inherited);

    lua_newtable(L);
    lua_pushstring(L, owner);
    lua_setfield(L, -2, "owner");
    lua_pushstring(L, name);
    lua_setfield(L, -2, "name");
    lua_pushstring(L, kind);
    lua_setfield(L, -2, "kind");
    lua_pushvalue(L, function);
    lua_setfield(L, -2, "fn");

    const auto overloads = overloadsOf(L, member);
    // Two parallel lists, arities below and own on top: arities[n] is the argument count of
    // overload n, own[n] whether the class brought that overload itself. Both stay empty for a
    // member without overloads.
    lua_newtable(L);
    lua_newtable(L);
    int n = 0;
    for (const auto* overload : overloads)
    {
        overload->format_signature(L, overloads.front()->name.c_str());
        // Copied before the pop, after which Lua may collect the string.
        const std::string signature = lua_tostring(L, -1);
        lua_pop(L, 1);
        lua_pushinteger(L, countArguments(signature));
        lua_rawseti(L, -3, ++n);
        lua_pushboolean(L, !frameworkClass && inherited.overloads.count(overload) == 0);
        lua_rawseti(L, -2, n);
    }
    lua_setfield(L, -3, "own");
    lua_setfield(L, -2, "arities");

    // This flag is about the member as a whole. A method that adds an overload to an inherited one
    // is a new value, so it is not marked here, and only its own list tells the inherited
    // overloads apart.
    lua_pushboolean(L, frameworkClass || inherited.values.count(lua_topointer(L, member)) != 0);
    lua_setfield(L, -2, "framework");
    if (classRep != nullptr)
    {
        lua_pushlightuserdata(L, const_cast<lb::class_rep*>(classRep));
        lua_setfield(L, -2, "class");
    }
    lua_rawseti(L, entries, static_cast<int>(lua_objlen(L, entries)) + 1);
}

/** The global that holds the class, by which scripts construct it; none when a later class took its name. */
bool pushConstructor(lua_State* L, const lb::class_rep* rep)
{
    // Leaves the class on the stack only when it returns true; the caller then has to pop it.
    if (rep->name() == nullptr)
        return false;
    lua_getglobal(L, rep->name());
    if (lua_touserdata(L, -1) == rep)
        return true;
    lua_pop(L, 1);
    return false;
}

// Adds the entries of one class from its two tables, first the members of its objects, then the
// statics.
void addClass(lua_State* L, int entries, const lb::class_rep* rep)
{
    const char* owner = rep->name() != nullptr ? rep->name() : "?";

    rep->get_table(L);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0)
    {
        // The type is checked before lua_tostring, which would turn a number key into a string in
        // place and make lua_next lose its position.
        if (lua_type(L, -2) == LUA_TSTRING)
        {
            const char* name = lua_tostring(L, -2);
            if (std::strcmp(name, "__init") == 0)
            {
                if (pushConstructor(L, rep))
                {
                    // The class itself is what scripts call; its overloads are those of __init, which count the
                    // object being made.
                    addEntry(L, entries, owner, "constructor", "constructor", -1, -2, rep, name);
                    lua_pop(L, 1);
                }
            }
            else if (lua_tocfunction(L, -1) == &lb::property_tag)
                addEntry(L, entries, owner, name, "property", -1, -1, rep, name);
            else if (isBound(L, -1))
                addEntry(L, entries, owner, name, "method", -1, -1, rep, name);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);

    rep->get_default_table(L);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0)
    {
        if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1))
        {
            const char* name = lua_tostring(L, -2);
            addEntry(L, entries, owner, name, "static", -1, -1, rep, name);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

// "_G" is among the names because the globals table holds itself, and pushSweepEntries has already
// gone through it by then.
bool isStandardLibrary(const char* name)
{
    for (const char* library : {"_G", "string", "table", "math", "io", "os", "debug", "coroutine", "package", "bit"})
        if (std::strcmp(name, library) == 0)
            return true;
    return false;
}

void addFunctionsOf(lua_State* L, int entries, int table, const char* owner)
{
    table = lua_absindex(L, table);
    lua_pushnil(L);
    while (lua_next(L, table) != 0)
    {
        // Among the globals only bound functions count, which leaves out print, pairs and the
        // like; in other tables any C function does.
        if (lua_type(L, -2) == LUA_TSTRING && lua_iscfunction(L, -1) && lua_tocfunction(L, -1) != nullptr &&
            (isBound(L, -1) || std::strcmp(owner, "_G") != 0))
            addEntry(L, entries, owner, lua_tostring(L, -2), "function", -1, -1, nullptr, "");
        lua_pop(L, 1);
    }
}

// Null for a value that is no instance of a bound class.
const lb::class_rep* classOf(lua_State* L, int index)
{
    auto* instance = lb::get_instance(L, index);
    return instance != nullptr ? instance->crep() : nullptr;
}

// A class counts as derived from itself; otherwise the bases are searched depth first.
bool derives(const lb::class_rep* rep, const lb::class_rep* base)
{
    if (rep == base)
        return true;
    for (const auto* parent : rep->bases())
        if (derives(parent, base))
            return true;
    return false;
}

// Held while lastCall is written and while memoryProblems is used, so that the watchdog thread
// does not print a half-written name.
std::mutex markLock;
char lastCall[512] = "(none)";
// Goes up with each mark; the watchdog takes a changed count as a sign of progress.
std::atomic<unsigned> callCount{0};

// Runs inside signal handlers, hence plain write() from a fixed buffer, with no stdio, allocation
// or lock.
extern "C" void reportLastCall()
{
    const char prefix[] = "\nsweep: the last call was ";
    [[maybe_unused]] auto written = write(2, prefix, sizeof(prefix) - 1);
    written = write(2, lastCall, std::strlen(lastCall));
    written = write(2, "\n", 1);
}

long long residentBytes()
{
    return MemoryBounds::current().resident;
}

// What each call made the process grow by, against the use read when it was marked.
MemoryBounds::Use useAtMark;
// A copy of useAtMark.resident that the watchdog thread can read while a mark is being set.
std::atomic<long long> residentAtMark{0};
std::vector<std::string> memoryProblems;

std::string mebibytes(long long bytes)
{
    // Rounds down: 1572864 bytes give "1 MiB".
    return std::to_string(bytes >> 20) + " MiB";
}

// A library that ends the process with exit() (Xlib on an X error) names the last call too.
std::atomic<bool> sweeping{false};

extern "C" void reportLastCallAtExit()
{
    // An exit handler cannot be taken back, so this flag silences it once the watchdog is gone.
    if (sweeping)
        reportLastCall();
}

void onFatalSignal(int signalNumber)
{
    reportLastCall();
    // With the default action back in place, raising the signal again ends the process by that
    // same signal, so its parent sees the real cause.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}
} // namespace

// Weak, so the address is null unless a sanitizer runtime is linked in; the watchdog tests for
// that.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

// Leaves exactly one new value on the stack, the table of entries.
void pushSweepEntries(lua_State* L)
{
    lua_newtable(L);
    const int entries = lua_gettop(L);

    // Classes that scripts defined in Lua are passed over.
    for (const auto& [type, rep] : lb::class_registry::get_registry(L)->get_classes())
        if (rep != nullptr && rep->get_class_type() == lb::class_rep::cpp_class)
            addClass(L, entries, rep);

    lua_pushvalue(L, LUA_GLOBALSINDEX);
    addFunctionsOf(L, entries, -1, "_G");
    lua_pushnil(L);
    while (lua_next(L, -2) != 0)
    {
        if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1) && !isStandardLibrary(lua_tostring(L, -2)))
        {
            const std::string owner = lua_tostring(L, -2);
            addFunctionsOf(L, entries, -1, owner.c_str());
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

void registerSweepHelpers(lua_State* L)
{
    // Gives the class as a light userdata, the same form as an entry's "class" field, which
    // sweepIsA takes as its second argument.
    lua_register(L, "sweepClassOf",
                 [](lua_State* state)
                 {
                     if (const auto* rep = classOf(state, 1))
                         lua_pushlightuserdata(state, const_cast<lb::class_rep*>(rep));
                     else
                         lua_pushnil(state);
                     return 1;
                 });
    lua_register(L, "sweepIsA",
                 [](lua_State* state)
                 {
                     const auto* rep = classOf(state, 1);
                     lua_pushboolean(state, rep != nullptr &&
                                                derives(rep, static_cast<lb::class_rep*>(lua_touserdata(state, 2))));
                     return 1;
                 });
    lua_register(L, "sweepMark",
                 [](lua_State* state)
                 {
                     size_t length = 0;
                     const char* text = lua_tolstring(state, 1, &length);
                     const std::lock_guard<std::mutex> guard(markLock);
                     // A longer name is cut: of 600 bytes the first 511 stay, and the last byte of
                     // the buffer is the zero.
                     length = std::min(length, sizeof(lastCall) - 1);
                     std::memcpy(lastCall, text, length);
                     lastCall[length] = 0;
                     useAtMark = MemoryBounds::current();
                     residentAtMark = useAtMark.resident;
                     // Counted last, when the name and the memory figures of the new call are in
                     // place.
                     ++callCount;
                     return 0;
                 });
    // Takes what pcall returned, the success flag and then the error. Growth is recorded for
    // takeSweepMemoryProblems rather than raised, so the sweep goes on.
    lua_register(
        L, "sweepMeasure",
        [](lua_State* state)
        {
            const auto use = MemoryBounds::current();
            const auto grownSize = use.size - useAtMark.size;
            const auto grownResident = use.resident - useAtMark.resident;
            // Beyond the address space that the sweep may take, the call ends in a failed allocation.
            const char* error = lua_toboolean(state, 1) ? nullptr : lua_tostring(state, 2);
            // Failed allocations are known only by their text, from C++ or from Lua; an error
            // value that is not a string gives a null here and does not count.
            const bool failedAllocation = error != nullptr && (std::strstr(error, "bad_alloc") != nullptr ||
                                                               std::strstr(error, "not enough memory") != nullptr);
            if (grownSize > maxGrowthPerCall || grownResident > maxGrowthPerCall || failedAllocation)
            {
                const std::lock_guard<std::mutex> guard(markLock);
                memoryProblems.push_back(std::string(lastCall) + " grew the address space by " + mebibytes(grownSize) +
                                         " and the resident size by " + mebibytes(grownResident) +
                                         (failedAllocation ? std::string(", then failed: ") + error : ""));
            }
            return 0;
        });
}

// Hands over the problems found so far and leaves the list empty, so a second call reports only
// newer ones.
std::vector<std::string> takeSweepMemoryProblems()
{
    const std::lock_guard<std::mutex> guard(markLock);
    return std::exchange(memoryProblems, {});
}

struct SweepWatchdog::Pimpl
{
    // Guards stop, which the thread waits on through wake.
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;
};

SweepWatchdog::SweepWatchdog(int limitSeconds) : pimpl(new Pimpl)
{
    // Being static, this registers the handler once per process, however many watchdogs are made.
    // Without the registration, sweeping stays false.
    static const bool atExit = std::atexit(reportLastCallAtExit) == 0;
    sweeping = atExit;

    // A sanitizer reports fatal errors itself and only needs the callback; otherwise the signals
    // are caught here.
    if (__sanitizer_set_death_callback != nullptr)
        __sanitizer_set_death_callback(reportLastCall);
    else
        for (int signalNumber : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            std::signal(signalNumber, onFatalSignal);

    pimpl->thread = std::thread(
        [this, limitSeconds]
        {
            auto seen = callCount.load();
            auto since = std::chrono::steady_clock::now();
            std::unique_lock<std::mutex> guard(pimpl->lock);
            // Wakes every 200 ms to check, or at once when the destructor sets stop. The lock is
            // released during the wait, which lets the destructor take it.
            while (!pimpl->wake.wait_for(guard, std::chrono::milliseconds(200), [this] { return pimpl->stop; }))
            {
                const auto now = std::chrono::steady_clock::now();
                if (callCount.load() != seen)
                {
                    seen = callCount.load();
                    since = now;
                }
                // A call that goes on filling memory would have the kernel kill the process: it ends it first,
                // with the call's name.
                if (const auto bytes = residentBytes(); bytes > (4LL << 30) || bytes - residentAtMark > (1LL << 30))
                {
                    // Reached above 4 GiB in all, or more than 1 GiB over the last mark: marked at
                    // 600 MiB, a call is stopped above 1624 MiB.
                    const std::lock_guard<std::mutex> markGuard(markLock);
                    std::fprintf(stderr, "\nsweep: the process grew to %lld MB, the last call was %s\n", bytes >> 20,
                                 lastCall);
                    // Raises SIGABRT while markLock is held; reportLastCall takes no lock, so it
                    // cannot block on it.
                    std::abort();
                }
                // The count is read again so that a call marked since the check above is not
                // blamed for the one before. The clock runs from the last mark, or from the start
                // before any, so time spent between calls counts towards the limit too.
                if (callCount.load() == seen && now - since > std::chrono::seconds(limitSeconds))
                {
                    const std::lock_guard<std::mutex> markGuard(markLock);
                    std::fprintf(stderr, "\nsweep: this call did not return within %d s: %s\n", limitSeconds, lastCall);
                    std::abort();
                }
            }
        });
}

SweepWatchdog::~SweepWatchdog()
{
    sweeping = false;
    {
        const std::lock_guard<std::mutex> guard(pimpl->lock);
        // Set under the lock, so the change cannot fall between the thread's check of stop and its
        // wait, where the wake-up would be lost.
        pimpl->stop = true;
    }
    pimpl->wake.notify_all();
    // The thread uses pimpl until it ends, so it must be joined before the delete.
    pimpl->thread.join();
    for (int signalNumber : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(signalNumber, SIG_DFL);
    delete pimpl;
}
