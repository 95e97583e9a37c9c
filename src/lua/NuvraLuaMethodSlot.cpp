#include "lua/NuvraLuaMethodSlot.h"

#include "lua/NuvraLuaMethod.h"

void NuvraLuaMethodSlot::bind(NuvraLuaMethod* method)
{
    auto* handle = method != nullptr ? &method->getHandle() : nullptr;

    if (handle != nullptr)
        everBound.addIfNotAlreadyThere(handle);

    current = handle;
}
