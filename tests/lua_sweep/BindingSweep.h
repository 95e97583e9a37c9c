#pragma once

#include "shared/LuaFwd.h"

#include <string>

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
    sweepMark(text)         names the call about to run, for the watchdog and for a crash report.
*/
void registerSweepHelpers(lua_State* state);

/** While it lives, a call that runs longer than the limit, or grows the process beyond 4 GB, ends the program with
    the call's name, and a crash or a sanitizer report names the last call too. */
class SweepWatchdog
{
public:
    explicit SweepWatchdog(int limitSeconds);
    ~SweepWatchdog();

private:
    struct Pimpl;
    Pimpl* pimpl;
};
