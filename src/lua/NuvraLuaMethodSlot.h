#pragma once

#include "lua/NuvraLuaMethodHandle.h"

/** The method bound to one method-name property. It empties when the method is deleted, and it may
    outlive the panel's Lua manager. */
class NuvraLuaMethodSlot
{
public:
    NuvraLuaMethodSlot() = default;

    /** Message thread. Null clears the slot. Takes no lock, unless the method waits to compile for the main state,
        which it opens then. */
    void bind(NuvraLuaMethod* method);

    /** Message thread. Null when nothing is bound or the method was deleted. */
    NuvraLuaMethod* getMethod() const noexcept
    {
        const auto* handle = getHandle();
        return handle != nullptr ? handle->method : nullptr;
    }

    /** Any thread, lock-free: a method is bound, alive and valid. */
    bool isCallable() const noexcept
    {
        const auto* handle = getHandle();
        return handle != nullptr && handle->valid;
    }

private:
    friend class NuvraLuaMethodManager;

    NuvraLuaMethodHandle* getHandle() const noexcept { return current; }

    std::atomic<NuvraLuaMethodHandle*> current{nullptr};

    // Earlier handles are kept too: another thread may have read `current` just before a rebind.
    juce::ReferenceCountedArray<NuvraLuaMethodHandle> everBound;

    JUCE_DECLARE_NON_COPYABLE(NuvraLuaMethodSlot)
};
