#include "lua/NuvraLuaMethodSlot.h"

#include "lua/NuvraLuaMethod.h"

void NuvraLuaMethodSlot::bind(NuvraLuaMethod* method)
{
    // A method bound to be called must be compiled, as it would be had it not waited for the state.
    if (method != nullptr)
        method->compileIfWaiting();

    auto* handle = method != nullptr ? &method->getHandle() : nullptr;

    if (handle != nullptr)
        everBound.addIfNotAlreadyThere(handle);

    current = handle;
}
