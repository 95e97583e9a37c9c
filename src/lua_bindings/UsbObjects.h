#pragma once

// Shared by the files of the "usb" module. Errors leave these functions by longjmp: code that can raise one keeps
// no locals with destructors.

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
}

#include <libusb.h>

#include <cstdint>
#include <map>
#include <set>

namespace usb
{
namespace names
{
constexpr const char* context = "libusb_context";
constexpr const char* device = "struct libusb_device";
constexpr const char* handle = "struct libusb_device_handle";
constexpr const char* config = "struct libusb_config_descriptor";
constexpr const char* interface = "struct libusb_interface";
constexpr const char* interfaceDescriptor = "struct libusb_interface_descriptor";
constexpr const char* endpoint = "struct libusb_endpoint_descriptor";
constexpr const char* deviceDescriptor = "struct libusb_device_descriptor";
constexpr const char* transfer = "struct libusb_transfer";
} // namespace names

constexpr const char* released = "context has already been deinitialized";

/** What the module keeps per Lua state, beside the objects themselves. */
struct State
{
    /** The context that calls without a context object use. Each panel has its own, so that one panel's exit
        cannot pull the library out from under another's objects, and callbacks never cross panels. */
    libusb_context* defaultContext = nullptr;
    int defaultInits = 0;

    /** The thread that completions use to reach the registry; it never runs a script. */
    lua_State* completionThread = nullptr;

    /** Depth of event handling (explicit or inside a synchronous transfer) in progress on this state. */
    int eventDepth = 0;

    /** Set once the Lua state is closing: completions then call no Lua. */
    bool closing = false;

    /** Handles that a synchronous transfer is using right now. */
    std::multiset<libusb_device_handle*> busyHandles;

    /** What the library wrote in a parsed descriptor's count and extra fields before a script changed them:
        restored before the library releases the descriptor, which walks them. Keyed by the field's address. */
    struct Original
    {
        long count = 0;
        const unsigned char* extra = nullptr;
        int extraLength = 0;
    };
    std::map<const void*, Original> originals;
};

State& getState(lua_State* L);

/** The registry table of transfers in flight: light userdata of the library transfer -> transfer object. */
void pushInFlight(lua_State* L);

// --- Typed objects -------------------------------------------------------------------------------------------------

/** Pushes a new object of this type over pointer; its environment holds the value at ownerIndex (0: none). */
void pushObject(lua_State* L, const char* registryName, void* pointer, int ownerIndex);

/** The pointer slot of an object of this type (argument error otherwise); may hold null. */
void** checkSlot(lua_State* L, int index, const char* registryName);

/** The live pointer of an object of this type; a released one raises the released-object error. */
template <typename T>
T* checkObject(lua_State* L, int index, const char* registryName)
{
    auto* pointer = *checkSlot(L, index, registryName);
    if (pointer == nullptr)
        luaL_argerror(L, index, released);
    return static_cast<T*>(pointer);
}

/** True when the value is an object of this registry type. */
bool isObject(lua_State* L, int index, const char* registryName);

/** True for descriptors laid over bytes that Lua owns (their owner is a plain block). */
bool isRaw(lua_State* L, int index);

/** Pushes the key under which the object's context keeps its dependants: the context object, the state's own
    marker for the per-panel default context, or nil for objects that belong to no context. */
void pushContextKey(lua_State* L, int index);

/** The library context behind a key pushed by pushContextKey (null when none or released). */
libusb_context* contextOfKey(lua_State* L, int keyIndex);

/** Records the object on top of the stack as a dependant of the key at keyIndex. */
void addDependant(lua_State* L, int keyIndex, int objectIndex);

/** Pushes the set of dependants of the key (a table, maybe empty). */
void pushDependants(lua_State* L, int keyIndex);

/** Pushes a Lua-owned block of size bytes, zero-filled or starting with a copy of count bytes, and returns its
    memory. */
unsigned char* pushBlock(lua_State* L, size_t size, const char* bytes = nullptr, size_t count = 0);

// --- Values ---------------------------------------------------------------------------------------------------------

/** A number truncated toward zero; what cannot be an integer gives 0. */
long long truncated(lua_Number number);

inline long long checkInteger(lua_State* L, int index)
{
    return truncated(luaL_checknumber(L, index));
}

/** The three values of a failing library call. */
int pushError(lua_State* L, int code);

/** true for a zero status, the three error values otherwise. */
int pushStatus(lua_State* L, int code);

/** An enumeration argument: a number, or a name looked up in the module's table of that enumeration. */
int checkEnumeration(lua_State* L, int index, const char* table, const char* typeName);

// --- Event handling -------------------------------------------------------------------------------------------------

/** Inside a transfer callback the library's event lock is held already: a call that handles events would wait
    for itself. Refuses it with "<what> cannot ... inside a transfer callback". */
void refuseInsideCallback(lua_State* L, const char* what);

/** Runs a library call that handles events while it waits, marked so that nothing releases what it uses. */
template <typename Call>
int handlingEvents(lua_State* L, libusb_device_handle* handle, const Call& call)
{
    auto& state = getState(L);
    ++state.eventDepth;
    if (handle != nullptr)
        state.busyHandles.insert(handle);
    const int result = call();
    if (handle != nullptr)
        state.busyHandles.erase(state.busyHandles.find(handle));
    --state.eventDepth;
    return result;
}

/** Cancels the transfers in flight whose handle satisfies the filter and handles events until they are back
    (a second at most). Filter: 0 all of the context key at keyIndex, else the handle at that index. */
void settleTransfers(lua_State* L, libusb_context* context, int keyIndex, bool byHandle);

/** Releases a configuration descriptor and everything laid over it. */
void releaseConfig(lua_State* L, int index);

/** Closes the handle at index, first settling what is in flight on it. */
void releaseHandle(lua_State* L, int index);

/** Frees the transfer at index, or, when it is still in flight, gets it back first. */
void releaseTransfer(lua_State* L, int index);

// --- Registration ---------------------------------------------------------------------------------------------------

/** Sets name -> closure over the module table (at moduleIndex) in the table on top of the stack. */
void setFunctions(lua_State* L, int moduleIndex, const luaL_Reg* functions);

void setConstants(lua_State* L, int moduleIndex);
void registerDescriptorTypes(lua_State* L, int moduleIndex);
void registerDeviceTypes(lua_State* L, int moduleIndex);
void registerTransferType(lua_State* L, int moduleIndex);

/** Creates the metatable of a struct type with the shared metamethods; leaves it on the stack. */
void newStructType(lua_State* L, int moduleIndex, const char* registryName, const char* typeName, lua_CFunction gc);

/** Fills one of the metatable's "methods", "getters" or "setters" tables (metatable on top of the stack). */
void setStructTable(lua_State* L, int moduleIndex, const char* which, const luaL_Reg* functions);

/** The configuration descriptor's finaliser and methods, kept with the device code. */
lua_CFunction configFinaliser();
const luaL_Reg* configDescriptorMethods();

/** Sets the numeric fields of this type into the getters and setters of the metatable on top of the stack. */
void setNumericFields(lua_State* L, int moduleIndex, const char* type);

/** True while the library holds the transfer at index. */
bool isInFlight(lua_State* L, int index);

extern const luaL_Reg transferModuleFunctions[];
extern const luaL_Reg handleTransferMethods[];
} // namespace usb
