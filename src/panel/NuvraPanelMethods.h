/*
 * Runs one of the panel's script methods with the given arguments, or does nothing if that slot is
 * not callable.
 */
#pragma once

#include "lua/NuvraLuaMethodManager.h"
#include "panel/NuvraPanel.h"

template <typename... Arguments>
void NuvraPanel::callMethod(Method method, Arguments&&... arguments)
{
    if (methods[method].isCallable())
        getMethodManager().call(methods[method], std::forward<Arguments>(arguments)...);
}
