#pragma once

#include "shared/LuaFwd.h"

#include <string>
#include <vector>

/** Everything scripts can call in a state, read from the binding library's class registry and the globals, as a Lua
    table at the top of the stack: {owner, name, kind, fn, arities, own, framework, class}, kind being "constructor",
    "method", "static", "property" or "function". arities lists the argument counts of the overloads (a method counts
    its object), and own whether each overload is the program's rather than the framework's: bound by a framework
    class (or by our thin wrapper standing for one), or inherited from one. framework tells the same of the whole
    member. class is the class as a light userdata, for classOf below.
*/
void pushSweepEntries(lua_State* state);

/** Puts the sweep's helpers in the state's globals:
    sweepClassOf(value)     the class of an instance as a light userdata, or nil;
    sweepIsA(value, class)  whether the instance is of that class or one derived from it;
    sweepMark(text)         names the call about to run, for the watchdog and for a crash report, and reads the
                            process's memory use before it;
    sweepMeasure(ok, error) after the call, with what pcall gave: notes the call as a problem when it grew the
                            address space or the resident size by more than maxGrowthPerCall, or when its error is
                            a failed allocation.
*/
void registerSweepHelpers(lua_State* state);

/** More than this in one call is a call that sized memory from a hostile number. */
inline constexpr long long maxGrowthPerCall = 256LL << 20;

/** The calls that sweepMeasure noted since the last time, with what they grew by. */
std::vector<std::string> takeSweepMemoryProblems();

/** While it lives, a call that runs longer than the limit, or grows the resident size by more than 1 GiB or beyond
    4 GiB, ends the program with the call's name, and a crash or a sanitizer report names the last call too. */
class SweepWatchdog
{
public:
    explicit SweepWatchdog(int limitSeconds);
    ~SweepWatchdog();

private:
    struct Pimpl;
    Pimpl* pimpl;
};
