#pragma once

#include "shared/Juce.h"

#include <atomic>
#include <optional>

class NuvraLuaMethod;

/** What a call needs of a method. Slots and running calls share it with the method, so it stays
    readable from any thread after the method itself is gone. */
struct NuvraLuaMethodHandle final : juce::ReferenceCountedObject
{
    using Ptr = juce::ReferenceCountedObjectPtr<NuvraLuaMethodHandle>;

    std::atomic<bool> valid{false};

    // The rest is written on the message thread under the call lock.
    NuvraLuaMethod* method = nullptr;
    juce::String name;

    /** Registry reference of the compiled function; empty until the first successful compile. */
    std::optional<int> function;

    /** The reference holds a function, and not some other value that the script gave the method's name. */
    bool holdsFunction = false;
};
