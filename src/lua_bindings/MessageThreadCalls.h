#pragma once

#include "shared/LuaFwd.h"

#include <typeinfo>

/** Puts the message-thread check in front of every bound method and static function of the framework classes that
    stand for live components and windows (Component and every class derived from it, ComponentPeer, DropShadower)
    and of the calls that open a menu. Elsewhere such a call gets the Lua error "Class:method can only be used on the
    message thread" instead of racing with the message thread. Run it once the framework's classes are registered;
    classes registered later inherit the checked methods, and the one framework class registered after them
    (GroupComponent) is checked by guardFrameworkClass.
*/
void guardFrameworkComponents(lua_State* state);

/** The same for the one class, which must be registered already. */
void guardFrameworkClass(lua_State* state, const std::type_info& type);

/** The original function of a checked one at the index, or the value itself: pushes one value. For tests that read
    a function's overloads. */
void pushUncheckedFunction(lua_State* state, int index);
