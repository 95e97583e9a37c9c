/*
 * Opens the usb module, manages libusb contexts and supplies the stack helpers that the other
 * bindings use. An object is a userdata with one pointer, and slot 1 of its environment table
 * names its owner; following owners leads to a context object, or to the State userdata, which
 * stands for the default context. That key selects a weak table of dependants, which a context
 * uses to release its descriptors, handles and devices before libusb_exit. luaopen_usb must create
 * the State and the registry tables before it registers any type. Functions added through
 * setFunctions carry the module table as their first upvalue, which checkEnumeration needs.
 */
#include "lua_bindings/UsbModule.h"

#include "lua_bindings/UsbObjects.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace usb
{
namespace
{
constexpr const char* stateKey = "nuvra.usb.state";
constexpr const char* dependantsKey = "nuvra.usb.dependants";
constexpr const char* inFlightKey = "nuvra.usb.inflight";

// The State userdata has a second role as the key of the default context, which has no object of
// its own.
void pushStateMarker(lua_State* L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, stateKey);
}

// With mode "k" an entry does not keep its key alive, so being listed never prevents collection.
void pushWeakTable(lua_State* L, const char* mode)
{
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushstring(L, mode);
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
}

// --- Releasing a context -------------------------------------------------------------------------------------------

/** Releases everything that belongs to the context key at keyIndex, then the library context itself. */
void releaseContext(lua_State* L, int keyIndex, libusb_context* context)
{
    // Made absolute first, as the pushes below would shift a relative index.
    if (keyIndex < 0)
        keyIndex = lua_gettop(L) + keyIndex + 1;
    // Comes first because transfers in flight still use handles that are closed below.
    settleTransfers(L, context, keyIndex, false);

    pushDependants(L, keyIndex);
    const int dependants = lua_gettop(L);

    // Descriptors first, then the handles, then the devices that the handles may still refer to.
    for (const char* type : {names::config, names::handle, names::device})
    {
        lua_pushnil(L);
        while (lua_next(L, dependants) != 0)
        {
            // The object is the key of the entry. Only the value is popped, because lua_next needs
            // the key to go on.
            lua_pop(L, 1);
            const int object = lua_gettop(L);
            // An empty slot was released earlier by the script or a finaliser. In turn, the slots
            // emptied here let the finalisers that run later do nothing.
            if (isObject(L, object, type) && *static_cast<void**>(lua_touserdata(L, object)) != nullptr)
            {
                // Compares addresses and not text, which is enough because the loop takes its
                // values from these same constants.
                if (type == names::config)
                    releaseConfig(L, object);
                else if (type == names::handle)
                    releaseHandle(L, object);
                else
                {
                    auto** slot = static_cast<void**>(lua_touserdata(L, object));
                    libusb_unref_device(static_cast<libusb_device*>(*slot));
                    *slot = nullptr;
                }
            }
        }
    }

    lua_pop(L, 1);
    // Last, since libusb expects handles to be closed and devices released before their context
    // goes.
    libusb_exit(context);
}

// --- Context functions ---------------------------------------------------------------------------------------------

/** The context that argument 1 names: a context object, or the panel's default one when absent or nil. */
libusb_context* checkContext(lua_State* L)
{
    if (lua_isnoneornil(L, 1))
    {
        auto& state = getState(L);
        // A null context would make libusb fall back on a default of its own, so the count is
        // tested before the pointer is handed out.
        if (state.defaultInits == 0)
            luaL_argerror(L, 1, "the default context is not initialised (call init first)");
        return state.defaultContext;
    }

    return checkObject<libusb_context>(L, 1, names::context);
}

/** Owner of what a context function creates: its context object, none for the default context. */
int ownerOfContextResult(lua_State* L)
{
    // With 0 the new object's owner slot stays empty, which pushContextKey reads as belonging to
    // the default context.
    return lua_isnoneornil(L, 1) ? 0 : 1;
}

/** Pushes the dependants key of the context named by argument 1. */
void pushArgumentContextKey(lua_State* L)
{
    if (lua_isnoneornil(L, 1))
        pushStateMarker(L);
    else
        lua_pushvalue(L, 1);
}

int init(lua_State* L)
{
    // init(true) creates a separate context object; any other call shares the counted default
    // context.
    if (lua_toboolean(L, 1))
    {
        libusb_context* context = nullptr;
        if (const int result = libusb_init(&context); result < 0)
            return pushError(L, result);

        pushObject(L, names::context, context, 0);
        return 1;
    }

    auto& state = getState(L);
    // Only the first call reaches libusb_init, and a failure leaves the count at 0. After two
    // successful calls the default context needs two exits.
    if (state.defaultInits == 0)
        if (const int result = libusb_init(&state.defaultContext); result < 0)
            return pushError(L, result);

    ++state.defaultInits;
    lua_pushboolean(L, 1);
    return 1;
}

int exitContext(lua_State* L)
{
    auto& state = getState(L);
    const bool isDefault = lua_isnoneornil(L, 1);
    // Raises an error when the default context is not initialised, so the decrement below starts
    // from at least 1.
    auto* context = checkContext(L);

    // A callback runs from within libusb's event handling, which still uses the context after the
    // callback returns.
    if (state.eventDepth > 0)
        return luaL_error(L, "a context cannot be exited inside a transfer callback");

    if (isDefault)
    {
        // A count of 2 drops to 1 and nothing is released; the call that reaches 0 goes on.
        if (--state.defaultInits > 0)
            return 0;
        state.defaultContext = nullptr;
    }
    else
    {
        *checkSlot(L, 1, names::context) = nullptr;
    }

    // The pointer was copied to a local before its slot was cleared. The key still works, because
    // it is compared by identity and not by the pointer inside.
    pushArgumentContextKey(L);
    releaseContext(L, lua_gettop(L), context);
    return 0;
}

int setDebug(lua_State* L)
{
    auto* context = checkContext(L);
    const int level = (int) checkInteger(L, 2);
    // libusb_set_option takes variable arguments and reads an int for this option, so level must
    // have exactly that type.
    libusb_set_option(context, LIBUSB_OPTION_LOG_LEVEL, level);
    return 0;
}

int getDeviceList(lua_State* L)
{
    auto* context = checkContext(L);
    libusb_device** list = nullptr;
    const auto count = libusb_get_device_list(context, &list);
    if (count < 0)
        return pushError(L, (int) count);

    // Each device object takes over the listing's reference; a memory error here must not leak them.
    if (!lua_checkstack(L, 4))
    {
        // The 1 also drops the reference on each device, since no object has taken any of them
        // over yet.
        libusb_free_device_list(list, 1);
        return luaL_error(L, "stack overflow");
    }

    pushArgumentContextKey(L);
    const int key = lua_gettop(L);
    lua_createtable(L, (int) count, 0);
    const int owner = ownerOfContextResult(L);

    for (ssize_t i = 0; i < count; ++i)
    {
        // Once this returns, the object owns the reference, and its finaliser will drop it.
        pushObject(L, names::device, list[i], owner);
        list[i] = nullptr;
        // The key was pushed before the result table and is addressed by its absolute index, which
        // stays valid while objects come and go above it.
        addDependant(L, key, lua_gettop(L));
        lua_rawseti(L, -2, (int) i + 1);
    }

    // The 0 frees the array alone; the references now belong to the device objects.
    libusb_free_device_list(list, 0);
    return 1;
}

int openDeviceWithVidPid(lua_State* L)
{
    auto* context = checkContext(L);
    const auto vendor = (uint16_t) checkInteger(L, 2);
    const auto product = (uint16_t) checkInteger(L, 3);

    auto* handle = libusb_open_device_with_vid_pid(context, vendor, product);
    // libusb gives no error code here, so the script gets a single nil without name or number.
    if (handle == nullptr)
    {
        lua_pushnil(L);
        return 1;
    }

    pushArgumentContextKey(L);
    pushObject(L, names::handle, handle, ownerOfContextResult(L));
    addDependant(L, -2, lua_gettop(L));
    return 1;
}

int handleEventsWith(lua_State* L, libusb_context* context, timeval* timeout, int* completed)
{
    // Callbacks are themselves run by event handling, so a nested call would enter it a second
    // time.
    refuseInsideCallback(L, "events cannot be handled");
    return pushStatus(L, handlingEvents(L, nullptr,
                                        [&]
                                        {
                                            return timeout != nullptr
                                                       ? libusb_handle_events_timeout_completed(context, timeout,
                                                                                                completed)
                                                       : libusb_handle_events_completed(context, completed);
                                        }));
}

int handleEvents(lua_State* L)
{
    return handleEventsWith(L, checkContext(L), nullptr, nullptr);
}

int handleEventsTimeout(lua_State* L)
{
    auto* context = checkContext(L);
    const lua_Number seconds = luaL_checknumber(L, 2);

    const lua_Number whole = std::floor(seconds);
    // 1.25 seconds becomes 1 and 250000. Rounding down keeps the microseconds from going negative:
    // -0.25 becomes -1 and 750000. truncated turns NaN and huge values into 0.
    timeval timeout{(time_t) truncated(whole), (suseconds_t) truncated(std::floor((seconds - whole) * 1000000))};
    return handleEventsWith(L, context, &timeout, nullptr);
}

int handleEventsCompleted(lua_State* L)
{
    auto* context = checkContext(L);
    // Light userdata has a different type and is refused, as it carries no size to check.
    if (lua_type(L, 2) != LUA_TUSERDATA)
        luaL_typerror(L, 2, "userdata");
    // The library reads a whole int there.
    if (lua_objlen(L, 2) < sizeof(int))
        luaL_argerror(L, 2, "userdata of at least 4 bytes expected");

    // libusb works directly on the script's memory. Argument 2 stays on the stack during the call,
    // so it cannot be collected meanwhile.
    return handleEventsWith(L, context, nullptr, static_cast<int*>(lua_touserdata(L, 2)));
}

int getPollfds(lua_State* L)
{
    auto* context = checkContext(L);
    const libusb_pollfd** fds = libusb_get_pollfds(context);
    // libusb returns null where it has no descriptors to poll, for example on Windows.
    if (fds == nullptr)
    {
        lua_pushnil(L);
        return 1;
    }

    int count = 0;
    while (fds[count] != nullptr)
        ++count;

    // Copied before anything can raise, so that the list is always given back.
    int numbers[64][2];
    // At most 64 entries are copied; any beyond that are left out of the result.
    count = count < 64 ? count : 64;
    for (int i = 0; i < count; ++i)
    {
        numbers[i][0] = fds[i]->fd;
        numbers[i][1] = fds[i]->events;
    }
    libusb_free_pollfds(fds);

    lua_createtable(L, count, 0);
    for (int i = 0; i < count; ++i)
    {
        lua_createtable(L, 0, 2);
        lua_pushinteger(L, numbers[i][0]);
        lua_setfield(L, -2, "fd");
        lua_pushinteger(L, numbers[i][1]);
        lua_setfield(L, -2, "events");
        lua_rawseti(L, -2, i + 1);
    }
    return 1;
}

int pollfdsHandleTimeouts(lua_State* L)
{
    auto* context = checkContext(L);
    // False means that a script polling on its own must also wake up for libusb's timeouts.
    lua_pushboolean(L, libusb_pollfds_handle_timeouts(context));
    return 1;
}

int contextGc(lua_State* L)
{
    auto** slot = static_cast<void**>(lua_touserdata(L, 1));
    // Empty after an explicit exit, which has already released everything.
    if (*slot == nullptr)
        return 0;

    auto* context = static_cast<libusb_context*>(*slot);
    *slot = nullptr;
    // The object is its own key at index 1. Its slot is emptied beforehand, so handles released on
    // the way find no context and do not settle their transfers again.
    releaseContext(L, 1, context);
    return 0;
}

int stateGc(lua_State* L)
{
    auto* state = static_cast<State*>(lua_touserdata(L, 1));
    // Stays set through the release below, because settleTransfers puts back the value it found.
    state->closing = true;
    if (state->defaultInits > 0)
    {
        auto* context = state->defaultContext;
        state->defaultInits = 0;
        state->defaultContext = nullptr;
        // The State userdata at index 1 is the key of the default context. This must precede the
        // destructor, as the release reads the State through getState.
        releaseContext(L, 1, context);
    }
    // The State was built by placement new inside a userdata: Lua frees the memory but does not
    // run the destructor.
    state->~State();
    return 0;
}

// Registered twice, as module functions and as methods of a context object. Both work because
// argument 1 is the context either way, and may be left out in the module form.
const luaL_Reg contextFunctions[] = {{"exit", exitContext},
                                     {"get_device_list", getDeviceList},
                                     {"open_device_with_vid_pid", openDeviceWithVidPid},
                                     {"handle_events", handleEvents},
                                     {"handle_events_timeout", handleEventsTimeout},
                                     {"handle_events_completed", handleEventsCompleted},
                                     {"get_pollfds", getPollfds},
                                     {"pollfds_handle_timeouts", pollfdsHandleTimeouts},
                                     {"set_debug", setDebug},
                                     {nullptr, nullptr}};

const luaL_Reg initFunction[] = {{"init", init}, {nullptr, nullptr}};

// --- Shared metamethods of the struct objects ----------------------------------------------------------------------

/** Pushes the metatable's entry which[key] for the object at 1 (nil when there is none). */
void pushMetaEntry(lua_State* L, const char* which, int keyIndex)
{
    // Each path leaves exactly one value on the stack, so callers can test the top without
    // counting.
    if (!lua_getmetatable(L, 1))
    {
        lua_pushnil(L);
        return;
    }
    lua_getfield(L, -1, which);
    lua_remove(L, -2);
    if (!lua_istable(L, -1))
        return;
    lua_pushvalue(L, keyIndex);
    // A raw read accepts a key of any type, and an unknown one gives nil.
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

int structIndex(lua_State* L)
{
    // Getters win over methods of the same name. A getter is called at once and its result
    // returned, while a method is handed back uncalled, as in device:open().
    pushMetaEntry(L, "getters", 2);
    if (lua_isfunction(L, -1))
    {
        lua_pushvalue(L, 1);
        lua_call(L, 1, 1);
        return 1;
    }
    lua_pop(L, 1);
    // Reading an unknown field gives nil, whereas writing one raises an error in structNewIndex.
    pushMetaEntry(L, "methods", 2);
    return 1;
}

int structNewIndex(lua_State* L)
{
    pushMetaEntry(L, "setters", 2);
    if (lua_isfunction(L, -1))
    {
        // A setter receives the object and the new value, but not the field name.
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 3);
        lua_call(L, 2, 0);
        return 0;
    }

    // The key may be of any type, so it is converted before it goes into the message.
    lua_getglobal(L, "tostring");
    lua_pushvalue(L, 2);
    lua_call(L, 1, 1);
    return luaL_error(L, "no setter for field %s", lua_tostring(L, -1));
}

int structToString(lua_State* L)
{
    const char* typeName = "?";
    if (lua_getmetatable(L, 1))
    {
        lua_getfield(L, -1, "typename");
        if (lua_isstring(L, -1))
            typeName = lua_tostring(L, -1);
    }
    // Prints the address of the Lua userdata and not the library pointer, so two objects for one
    // device look different. The type name stays valid because its string is still on the stack.
    lua_pushfstring(L, "%s: %p", typeName, lua_touserdata(L, 1));
    return 1;
}
} // namespace

// --- Shared helpers ------------------------------------------------------------------------------------------------

State& getState(lua_State* L)
{
    pushStateMarker(L);
    auto* state = static_cast<State*>(lua_touserdata(L, -1));
    // The pointer outlives the pop because the registry keeps the userdata.
    lua_pop(L, 1);
    if (state == nullptr)
        luaL_error(L, "the usb module is not open");
    return *state;
}

void pushInFlight(lua_State* L)
{
    // Unlike the dependants, this is a strong table: a transfer object listed in it cannot be
    // collected while the entry exists.
    lua_getfield(L, LUA_REGISTRYINDEX, inFlightKey);
}

void pushObject(lua_State* L, const char* registryName, void* pointer, int ownerIndex)
{
    // 0 means no owner; a negative index is resolved before the pushes below move it.
    if (ownerIndex < 0)
        ownerIndex = lua_gettop(L) + ownerIndex + 1;

    // The slot is filled before the metatable is attached, so a finaliser never sees an unset
    // pointer.
    auto** slot = static_cast<void**>(lua_newuserdata(L, sizeof(void*)));
    *slot = pointer;
    luaL_getmetatable(L, registryName);
    lua_setmetatable(L, -2);

    // Created even without an owner: a new userdata otherwise shares the environment of the
    // running function, and pushContextKey would read slot 1 of that.
    lua_createtable(L, 1, 0);
    if (ownerIndex > 0)
    {
        lua_pushvalue(L, ownerIndex);
        lua_rawseti(L, -2, 1);
    }
    lua_setfenv(L, -2);
}

bool isObject(lua_State* L, int index, const char* registryName)
{
    // Unlike checkSlot, a mismatch gives false and not a Lua error, so values of mixed types can
    // be tested.
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index))
        return false;
    luaL_getmetatable(L, registryName);
    const bool same = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return same;
}

void** checkSlot(lua_State* L, int index, const char* registryName)
{
    // Raises an error for a wrong type but lets an empty slot through; the caller has to test for
    // null.
    return static_cast<void**>(luaL_checkudata(L, index, registryName));
}

bool isRaw(lua_State* L, int index)
{
    lua_getfenv(L, index);
    lua_rawgeti(L, -1, 1);
    bool raw = false;
    if (lua_type(L, -1) == LUA_TUSERDATA)
    {
        // Blocks from pushBlock have no metatable, while typed objects do. A configuration read by
        // getDescriptor is therefore raw, and one owned by a device is not.
        raw = !lua_getmetatable(L, -1);
        if (!raw)
            lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return raw;
}

void pushContextKey(lua_State* L, int index)
{
    lua_pushvalue(L, index);
    // Climbs one owner per round, for example from configuration to device to context. The limit
    // of 16 ends the walk should owners ever form a circle.
    for (int depth = 0; depth < 16; ++depth)
    {
        if (isObject(L, -1, names::context))
            return;

        // A plain block or any other value ends the chain without a context, and the result is
        // nil.
        if (lua_type(L, -1) != LUA_TUSERDATA || !lua_getmetatable(L, -1))
            break;
        lua_pop(L, 1);

        // Replaces the object on top by its owner: environment and owner are pushed, then the two
        // elements below the owner are removed.
        lua_getfenv(L, -1);
        lua_rawgeti(L, -1, 1);
        lua_remove(L, -2);
        lua_remove(L, -2);

        // No owner means that the object came from the default context, so its key is the State
        // userdata.
        if (lua_isnil(L, -1))
        {
            lua_pop(L, 1);
            pushStateMarker(L);
            return;
        }
    }

    lua_pop(L, 1);
    lua_pushnil(L);
}

libusb_context* contextOfKey(lua_State* L, int keyIndex)
{
    // The result is null once that context has been exited, since its slot is then empty.
    if (isObject(L, keyIndex, names::context))
        return *static_cast<libusb_context**>(lua_touserdata(L, keyIndex));

    pushStateMarker(L);
    const bool isDefault = lua_rawequal(L, -1, keyIndex);
    lua_pop(L, 1);
    return isDefault ? getState(L).defaultContext : nullptr;
}

void pushDependants(lua_State* L, int keyIndex)
{
    if (keyIndex < 0)
        keyIndex = lua_gettop(L) + keyIndex + 1;

    lua_getfield(L, LUA_REGISTRYINDEX, dependantsKey);
    lua_pushvalue(L, keyIndex);
    lua_rawget(L, -2);
    // First use of this key: the new weak table is stored and also left on the stack as the
    // result.
    if (lua_isnil(L, -1))
    {
        lua_pop(L, 1);
        pushWeakTable(L, "k");
        lua_pushvalue(L, keyIndex);
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    lua_remove(L, -2);
}

void addDependant(lua_State* L, int keyIndex, int objectIndex)
{
    if (keyIndex < 0)
        keyIndex = lua_gettop(L) + keyIndex + 1;
    if (objectIndex < 0)
        objectIndex = lua_gettop(L) + objectIndex + 1;
    // Nil cannot be a table key, so objects without a context go unlisted.
    if (lua_isnil(L, keyIndex))
        return;

    pushDependants(L, keyIndex);
    lua_pushvalue(L, objectIndex);
    // The object is the key and true only a filler, so adding an object twice changes nothing.
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

unsigned char* pushBlock(lua_State* L, size_t size, const char* bytes, size_t count)
{
    auto* block = static_cast<unsigned char*>(lua_newuserdata(L, size));
    // With size 8 and 3 bytes given, 3 are copied and 5 zeroed; with 12 given, only 8 are copied.
    // Without bytes the whole block is zeroed, which Lua does not do for new userdata.
    count = bytes != nullptr ? std::min(count, size) : 0;
    std::copy(bytes, bytes + count, block);
    std::fill(block + count, block + size, 0);
    return block;
}

void refuseInsideCallback(lua_State* L, const char* what)
{
    if (getState(L).eventDepth > 0)
        luaL_error(L, "%s inside a transfer callback", what);
}

long long truncated(lua_Number number)
{
    // The limits lie just inside the range of long long, and the negated test also catches NaN. So
    // 2.9 gives 2, -2.9 gives -2, and 1e19 gives 0.
    if (!(number > -9.2e18 && number < 9.2e18))
        return 0;
    return (long long) number;
}

int pushError(lua_State* L, int code)
{
    lua_pushnil(L);
    lua_pushstring(L, libusb_error_name(code));
    lua_pushinteger(L, code);
    return 3;
}

int pushStatus(lua_State* L, int code)
{
    // Any result that is not negative becomes true, and its value is dropped.
    if (code < 0)
        return pushError(L, code);
    lua_pushboolean(L, 1);
    return 1;
}

int checkEnumeration(lua_State* L, int index, const char* table, const char* typeName)
{
    // Numbers pass without a check against the table. A string such as "5" is not converted but
    // looked up as a name.
    if (lua_type(L, index) == LUA_TNUMBER)
        return (int) truncated(lua_tonumber(L, index));

    if (lua_type(L, index) == LUA_TSTRING)
    {
        // Upvalue 1 is the module table, so this works only inside functions that setFunctions
        // registered.
        lua_getfield(L, lua_upvalueindex(1), table);
        if (lua_istable(L, -1))
        {
            lua_pushvalue(L, index);
            lua_gettable(L, -2);
            if (lua_type(L, -1) == LUA_TNUMBER)
            {
                const int value = (int) truncated(lua_tonumber(L, -1));
                lua_pop(L, 2);
                return value;
            }
        }
    }

    return luaL_typerror(L, index, typeName);
}

void setFunctions(lua_State* L, int moduleIndex, const luaL_Reg* functions)
{
    for (; functions->name != nullptr; ++functions)
    {
        // Expects the target table on top of the stack and moduleIndex to be absolute, as each
        // round pushes a copy of the module above the target.
        luaL_checkstack(L, 1, "too many upvalues");
        lua_pushvalue(L, moduleIndex);
        lua_pushcclosure(L, functions->func, 1);
        lua_setfield(L, -2, functions->name);
    }
}

void newStructType(lua_State* L, int moduleIndex, const char* registryName, const char* typeName, lua_CFunction gc)
{
    // The metatable stays on the stack for the caller, who pops it after filling its tables.
    luaL_newmetatable(L, registryName);

    const luaL_Reg metamethods[] = {
        {"__index", structIndex}, {"__newindex", structNewIndex}, {"__tostring", structToString}, {nullptr, nullptr}};
    setFunctions(L, moduleIndex, metamethods);
    if (gc != nullptr)
    {
        const luaL_Reg finaliser[] = {{"__gc", gc}, {nullptr, nullptr}};
        setFunctions(L, moduleIndex, finaliser);
    }

    // All three exist even for a type without getters or setters, so setStructTable has a table to
    // fill.
    for (const char* which : {"methods", "getters", "setters"})
    {
        lua_newtable(L);
        lua_setfield(L, -2, which);
    }
    lua_pushstring(L, typeName);
    lua_setfield(L, -2, "typename");
}

void setStructTable(lua_State* L, int moduleIndex, const char* which, const luaL_Reg* functions)
{
    lua_getfield(L, -1, which);
    setFunctions(L, moduleIndex, functions);
    lua_pop(L, 1);
}

void settleTransfers(lua_State* L, libusb_context* context, int keyIndex, bool byHandle)
{
    // The context has already been released, and there are no events left to handle.
    if (context == nullptr)
        return;

    auto& state = getState(L);
    const bool wasClosing = state.closing;
    // What completes now belongs to something being released: no script runs in the middle of that.
    state.closing = true;

    // keyIndex has two meanings: the handle object when byHandle is set, otherwise the key of the
    // context.
    void* handle = byHandle ? *static_cast<void**>(lua_touserdata(L, keyIndex)) : nullptr;

    // Each round waits up to 10 ms, so 100 rounds limit the wait to about a second; transfers
    // still listed after that are given up.
    for (int round = 0; round < 100; ++round)
    {
        int remaining = 0;
        pushInFlight(L);
        lua_pushnil(L);
        while (lua_next(L, -2) != 0)
        {
            auto* transfer = static_cast<libusb_transfer*>(lua_touserdata(L, -2));
            bool matches = false;
            if (byHandle)
            {
                matches = transfer->dev_handle == handle;
            }
            else
            {
                // The transfer's environment names its handle object, whose chain of owners gives
                // the context to compare. The three pops remove environment, handle and key.
                lua_getfenv(L, -1);
                lua_getfield(L, -1, "dev_handle");
                pushContextKey(L, -1);
                matches = lua_rawequal(L, -1, keyIndex);
                lua_pop(L, 3);
            }
            lua_pop(L, 1);

            if (matches)
            {
                ++remaining;
                // Cancelling only starts the process, and the completion arrives with the events
                // handled below. Later rounds therefore just count what is still listed.
                if (round == 0)
                    libusb_cancel_transfer(transfer);
            }
        }
        lua_pop(L, 1);

        if (remaining == 0)
            break;

        timeval timeout{0, 10000};
        libusb_handle_events_timeout_completed(context, &timeout, nullptr);
    }

    // Restores the earlier value, so scripts get callbacks again after a single handle is closed
    // but not while the whole state is being torn down.
    state.closing = wasClosing;
}
} // namespace usb

int luaopen_usb(lua_State* L)
{
    using namespace usb;
    const char* name = luaL_checkstring(L, 1);

    // The state first: finalisers run in reverse order of creation, so it goes after every object.
    lua_getfield(L, LUA_REGISTRYINDEX, stateKey);
    // Opening the module again in the same Lua state keeps the existing State and tables, and with
    // them the objects already listed.
    if (lua_isnil(L, -1))
    {
        new (lua_newuserdata(L, sizeof(State))) State;
        lua_createtable(L, 0, 1);
        lua_pushcfunction(L, stateGc);
        lua_setfield(L, -2, "__gc");
        lua_setmetatable(L, -2);
        // getState works only from here on.
        lua_setfield(L, LUA_REGISTRYINDEX, stateKey);

        auto& state = getState(L);
        // The State holds a bare pointer to this thread; the registry entry below is what keeps it
        // from being collected.
        state.completionThread = lua_newthread(L);
        lua_setfield(L, LUA_REGISTRYINDEX, "nuvra.usb.completions");

        // Weak keys let a context and its list of dependants disappear together.
        pushWeakTable(L, "k");
        lua_setfield(L, LUA_REGISTRYINDEX, dependantsKey);
        lua_newtable(L);
        lua_setfield(L, LUA_REGISTRYINDEX, inFlightKey);
    }
    lua_pop(L, 1);

    const luaL_Reg none[] = {{nullptr, nullptr}};
    // The empty list only creates or finds the module table; the functions follow below, as they
    // need that table as an upvalue.
    luaL_register(L, name, none);
    const int module = lua_gettop(L);

    setConstants(L, module);

    registerDescriptorTypes(L, module);
    registerDeviceTypes(L, module);
    registerTransferType(L, module);

    // Contexts do not use newStructType: with a plain __index table they have methods but no
    // getters or setters.
    luaL_newmetatable(L, names::context);
    const luaL_Reg finaliser[] = {{"__gc", contextGc}, {nullptr, nullptr}};
    setFunctions(L, module, finaliser);
    lua_newtable(L);
    setFunctions(L, module, contextFunctions);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);

    // These calls act on the module table, which is on top again after the pop and is also the
    // value returned.
    setFunctions(L, module, initFunction);
    setFunctions(L, module, transferModuleFunctions);
    setFunctions(L, module, contextFunctions);
    return 1;
}
