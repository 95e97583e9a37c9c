#include "lua_bindings/UsbObjects.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace usb
{
namespace
{
/** Where the transfer's environment keeps the callback's function; "callback" holds its coroutine. */
constexpr const char* callbackFunction = "callback function";

constexpr int maxControlData = 65535;

libusb_transfer* checkTransfer(lua_State* L)
{
    return checkObject<libusb_transfer>(L, 1, names::transfer);
}

void refuseInFlight(lua_State* L, const char* what)
{
    if (isInFlight(L, 1))
        luaL_error(L, "%s while the transfer is in flight", what);
}

// --- Completion ----------------------------------------------------------------------------------------------------

/** Runs on the completion thread, protected, with the library transfer as argument 1. */
int deliverCompletion(lua_State* L)
{
    auto* transfer = static_cast<libusb_transfer*>(lua_touserdata(L, 1));
    auto& state = getState(L);

    pushInFlight(L);
    lua_pushlightuserdata(L, transfer);
    lua_rawget(L, 2);
    if (lua_isnil(L, 3))
        return 0;
    lua_pushlightuserdata(L, transfer);
    lua_pushnil(L);
    lua_rawset(L, 2);

    if (state.closing)
        return 0;

    lua_getfenv(L, 3);
    lua_getfield(L, 4, "callback");
    lua_getfield(L, 4, callbackFunction);
    auto* coroutine = lua_tothread(L, 5);
    if (coroutine == nullptr || !lua_isfunction(L, 6))
        return 0;

    // The callback's own coroutine, unless the script has resumed it and left it elsewhere than at its start.
    lua_Debug frame;
    auto* thread = coroutine;
    if (lua_status(coroutine) != 0 || lua_getstack(coroutine, 0, &frame) != 0)
        thread = lua_newthread(L);

    lua_pushvalue(L, 6);
    lua_pushvalue(L, 3);
    if ((transfer->endpoint & LIBUSB_ENDPOINT_IN) != 0)
    {
        const int length = transfer->actual_length < 0                  ? 0
                           : transfer->actual_length > transfer->length ? transfer->length
                                                                        : transfer->actual_length;
        if (length > 0)
            lua_pushlstring(L, reinterpret_cast<const char*>(transfer->buffer), (size_t) length);
        else
            lua_pushliteral(L, "");
    }
    else
    {
        lua_pushinteger(L, transfer->actual_length);
    }
    lua_xmove(L, thread, 3);

    if (lua_pcall(thread, 2, 0, 0) != 0)
    {
        const char* message = lua_tostring(thread, -1);
        std::fprintf(stderr, "%s\n", message != nullptr ? message : "(error object is not a string)");
        lua_pop(thread, 1);
    }
    return 0;
}

void LIBUSB_CALL onCompletion(libusb_transfer* transfer)
{
    auto* state = static_cast<State*>(transfer->user_data);
    if (state == nullptr || state->completionThread == nullptr)
        return;

    // Nothing may unwind through the library: every Lua error stays inside this call.
    auto* thread = state->completionThread;
    const int top = lua_gettop(thread);
    lua_cpcall(thread, deliverCompletion, transfer);
    lua_settop(thread, top);
}

// --- Module functions ----------------------------------------------------------------------------------------------

int allocTransfer(lua_State* L)
{
    const long long packets = lua_isnoneornil(L, 1) ? 0 : checkInteger(L, 1);
    if (packets < 0 || packets > INT_MAX)
        return luaL_argerror(L, 1, "a count of 0 or more packets expected");

    auto* transfer = libusb_alloc_transfer((int) packets);
    if (transfer == nullptr)
    {
        lua_pushnil(L);
        lua_pushliteral(L, "allocation error");
        return 2;
    }

    transfer->callback = onCompletion;
    transfer->user_data = &getState(L);
    pushObject(L, names::transfer, transfer, 0);
    return 1;
}

int cpuToLe16(lua_State* L)
{
    lua_pushinteger(L, libusb_cpu_to_le16((uint16_t) checkInteger(L, 1)));
    return 1;
}

int le16ToCpu(lua_State* L)
{
    lua_pushinteger(L, libusb_le16_to_cpu((uint16_t) checkInteger(L, 1)));
    return 1;
}

// --- Methods -------------------------------------------------------------------------------------------------------

int submit(lua_State* L)
{
    auto* transfer = checkTransfer(L);
    if (isInFlight(L, 1))
        return pushError(L, LIBUSB_ERROR_BUSY);

    lua_getfenv(L, 1);
    lua_getfield(L, -1, "dev_handle");
    if (!isObject(L, -1, names::handle))
        return luaL_error(L, "the transfer has no dev_handle");
    auto* handle = *static_cast<libusb_device_handle**>(lua_touserdata(L, -1));
    if (handle == nullptr)
        return luaL_error(L, "the transfer's dev_handle has been closed");
    transfer->dev_handle = handle;
    transfer->flags &= (uint8_t) ~(LIBUSB_TRANSFER_FREE_BUFFER | LIBUSB_TRANSFER_FREE_TRANSFER);

    // Kept alive, with its buffer and handle, until the library hands it back.
    pushInFlight(L);
    lua_pushlightuserdata(L, transfer);
    lua_pushvalue(L, 1);
    lua_rawset(L, -3);

    if (const int result = libusb_submit_transfer(transfer); result < 0)
    {
        lua_pushlightuserdata(L, transfer);
        lua_pushnil(L);
        lua_rawset(L, -3);
        return pushError(L, result);
    }

    lua_pushboolean(L, 1);
    return 1;
}

int cancel(lua_State* L)
{
    auto* transfer = checkTransfer(L);
    // The library finds the context through the transfer's handle, which only a transfer in flight surely has.
    if (!isInFlight(L, 1))
        return pushError(L, LIBUSB_ERROR_NOT_FOUND);
    return pushStatus(L, libusb_cancel_transfer(transfer));
}

int freeTransfer(lua_State* L)
{
    auto** slot = checkSlot(L, 1, names::transfer);
    if (*slot == nullptr)
        return luaL_argerror(L, 1, released);
    refuseInFlight(L, "free is refused");
    libusb_free_transfer(static_cast<libusb_transfer*>(*slot));
    *slot = nullptr;
    return 0;
}

int transferGc(lua_State* L)
{
    releaseTransfer(L, 1);
    return 0;
}

// --- Fields --------------------------------------------------------------------------------------------------------

int pushEnvironmentEntry(lua_State* L, const char* name)
{
    checkSlot(L, 1, names::transfer);
    lua_getfenv(L, 1);
    lua_getfield(L, -1, name);
    return 1;
}

int getDevHandle(lua_State* L)
{
    return pushEnvironmentEntry(L, "dev_handle");
}

int getCallback(lua_State* L)
{
    return pushEnvironmentEntry(L, "callback");
}

int getBuffer(lua_State* L)
{
    auto* transfer = checkTransfer(L);
    if (transfer->buffer == nullptr)
        lua_pushnil(L);
    else
        lua_pushlstring(L, reinterpret_cast<const char*>(transfer->buffer), (size_t) transfer->length);
    return 1;
}

int invalidValue(lua_State* L, const char* field, const char* expected)
{
    return luaL_error(L, "invalid value for field %s (%s expected, got %s)", field, expected, luaL_typename(L, 2));
}

int setDevHandle(lua_State* L)
{
    if (!isObject(L, 2, names::handle))
        return invalidValue(L, "dev_handle", "device_handle");
    auto* handle = *static_cast<libusb_device_handle**>(lua_touserdata(L, 2));
    if (handle == nullptr)
        return luaL_argerror(L, 2, released);
    auto* transfer = checkTransfer(L);
    refuseInFlight(L, "dev_handle cannot change");

    lua_getfenv(L, 1);
    lua_pushvalue(L, 2);
    lua_setfield(L, -2, "dev_handle");
    transfer->dev_handle = handle;
    return 0;
}

int setCallback(lua_State* L)
{
    if (!lua_isfunction(L, 2))
        return invalidValue(L, "callback", "function");
    checkTransfer(L);

    lua_getfenv(L, 1);
    auto* coroutine = lua_newthread(L);
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 1);
    lua_xmove(L, coroutine, 2);
    lua_setfield(L, -2, "callback");
    lua_pushvalue(L, 2);
    lua_setfield(L, -2, callbackFunction);
    return 0;
}

int setBuffer(lua_State* L)
{
    const int type = lua_type(L, 2);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return invalidValue(L, "buffer", "string or number");
    auto* transfer = checkTransfer(L);
    refuseInFlight(L, "buffer cannot change");

    size_t size = 0;
    const char* bytes = nullptr;
    if (type == LUA_TSTRING)
    {
        bytes = lua_tolstring(L, 2, &size);
    }
    else
    {
        const long long count = truncated(lua_tonumber(L, 2));
        if (count < 0)
            return luaL_error(L, "invalid value for field buffer (a size of 0 or more expected)");
        size = (size_t) count;
    }
    if (size > (size_t) INT_MAX)
        return luaL_error(L, "invalid value for field buffer (too large)");

    auto* block = pushBlock(L, size, bytes, size);

    lua_getfenv(L, 1);
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, "buffer");
    transfer->buffer = block;
    transfer->length = (int) size;
    return 0;
}

// --- Synchronous transfers -----------------------------------------------------------------------------------------

libusb_device_handle* checkHandle(lua_State* L)
{
    return checkObject<libusb_device_handle>(L, 1, names::handle);
}

unsigned int optionalTimeout(lua_State* L, int index)
{
    return lua_isnoneornil(L, index) ? 0u : (unsigned int) (uint32_t) checkInteger(L, index);
}

constexpr const char* synchronousTransfers = "synchronous transfers cannot be made";

int controlTransfer(lua_State* L)
{
    auto* handle = checkHandle(L);
    const auto requestType = (uint8_t) checkInteger(L, 2);
    const auto request = (uint8_t) checkInteger(L, 3);
    const auto value = (uint16_t) checkInteger(L, 4);
    const auto index = (uint16_t) checkInteger(L, 5);
    const bool toHost = (requestType & LIBUSB_ENDPOINT_IN) != 0;

    size_t length = 0;
    const char* data = nullptr;
    if (toHost)
    {
        if (lua_type(L, 6) != LUA_TNUMBER)
            return luaL_typerror(L, 6, "number");
        const long long count = truncated(lua_tonumber(L, 6));
        // wLength has 16 bits: a longer request is refused, not cut.
        if (count < 0 || count > maxControlData)
            return luaL_argerror(L, 6, "a length of 0 to 65535 expected");
        length = (size_t) count;
    }
    else
    {
        if (lua_type(L, 6) != LUA_TSTRING)
            return luaL_typerror(L, 6, "string");
        data = lua_tolstring(L, 6, &length);
        if (length > (size_t) maxControlData)
            return luaL_argerror(L, 6, "data of at most 65535 bytes expected");
    }
    const unsigned int timeout = optionalTimeout(L, 7);
    refuseInsideCallback(L, synchronousTransfers);

    auto* block = pushBlock(L, length, data, length);

    const int result = handlingEvents(L, handle,
                                      [&] {
                                          return libusb_control_transfer(handle, requestType, request, value, index,
                                                                         block, (uint16_t) length, timeout);
                                      });
    if (result < 0)
        return pushError(L, result);

    if (toHost)
        lua_pushlstring(L, reinterpret_cast<const char*>(block), (size_t) result);
    else
        lua_pushinteger(L, result);
    return 1;
}

using PipeTransfer = int (*)(libusb_device_handle*, unsigned char, unsigned char*, int, int*, unsigned int);

int pipeTransfer(lua_State* L, PipeTransfer transferFunction)
{
    auto* handle = checkHandle(L);
    const auto endpoint = (unsigned char) checkInteger(L, 2);
    const bool toHost = (endpoint & LIBUSB_ENDPOINT_IN) != 0;

    size_t length = 0;
    const char* data = nullptr;
    if (toHost)
    {
        const long long count = checkInteger(L, 3);
        if (count < 0 || count > INT_MAX)
            return luaL_argerror(L, 3, "a length of 0 or more expected");
        length = (size_t) count;
    }
    else
    {
        data = luaL_checklstring(L, 3, &length);
        if (length > (size_t) INT_MAX)
            return luaL_argerror(L, 3, "data too long");
    }
    const unsigned int timeout = optionalTimeout(L, 4);
    refuseInsideCallback(L, synchronousTransfers);

    auto* block = pushBlock(L, length, data, length);

    int transferred = 0;
    const int result = handlingEvents(
        L, handle, [&] { return transferFunction(handle, endpoint, block, (int) length, &transferred, timeout); });
    if (result < 0 && result != LIBUSB_ERROR_TIMEOUT)
        return pushError(L, result);

    if (toHost)
        lua_pushlstring(L, reinterpret_cast<const char*>(block), (size_t) transferred);
    else
        lua_pushinteger(L, transferred);

    if (result == LIBUSB_ERROR_TIMEOUT)
    {
        lua_pushstring(L, libusb_error_name(result));
        lua_pushinteger(L, result);
        return 3;
    }
    return 1;
}

int bulkTransfer(lua_State* L)
{
    return pipeTransfer(L, libusb_bulk_transfer);
}

int interruptTransfer(lua_State* L)
{
    return pipeTransfer(L, libusb_interrupt_transfer);
}

const luaL_Reg transferMethods[] = {{"free", freeTransfer}, {"submit", submit}, {"cancel", cancel}, {nullptr, nullptr}};
const luaL_Reg transferGetters[] = {
    {"dev_handle", getDevHandle}, {"callback", getCallback}, {"buffer", getBuffer}, {nullptr, nullptr}};
const luaL_Reg transferSetters[] = {
    {"dev_handle", setDevHandle}, {"callback", setCallback}, {"buffer", setBuffer}, {nullptr, nullptr}};
} // namespace

const luaL_Reg transferModuleFunctions[] = {
    {"alloc_transfer", allocTransfer}, {"cpu_to_le16", cpuToLe16}, {"le16_to_cpu", le16ToCpu}, {nullptr, nullptr}};

const luaL_Reg handleTransferMethods[] = {{"control_transfer", controlTransfer},
                                          {"bulk_transfer", bulkTransfer},
                                          {"interrupt_transfer", interruptTransfer},
                                          {nullptr, nullptr}};

void registerTransferType(lua_State* L, int moduleIndex)
{
    newStructType(L, moduleIndex, names::transfer, "transfer", transferGc);
    setStructTable(L, moduleIndex, "methods", transferMethods);
    setNumericFields(L, moduleIndex, names::transfer);
    setStructTable(L, moduleIndex, "getters", transferGetters);
    setStructTable(L, moduleIndex, "setters", transferSetters);
    lua_pop(L, 1);
}

bool isInFlight(lua_State* L, int index)
{
    auto* transfer = *static_cast<void**>(lua_touserdata(L, index));
    if (transfer == nullptr)
        return false;
    pushInFlight(L);
    lua_pushlightuserdata(L, transfer);
    lua_rawget(L, -2);
    const bool found = !lua_isnil(L, -1);
    lua_pop(L, 2);
    return found;
}

void releaseTransfer(lua_State* L, int index)
{
    auto** slot = static_cast<void**>(lua_touserdata(L, index));
    if (*slot == nullptr)
        return;

    if (isInFlight(L, index))
    {
        lua_getfenv(L, index);
        lua_getfield(L, -1, "dev_handle");
        pushContextKey(L, -1);
        settleTransfers(L, contextOfKey(L, -1), lua_gettop(L) - 1, true);
        lua_pop(L, 3);

        // The library still has it: better a small leak than memory it may write to.
        if (isInFlight(L, index))
        {
            *slot = nullptr;
            return;
        }
    }

    libusb_free_transfer(static_cast<libusb_transfer*>(*slot));
    *slot = nullptr;
}
} // namespace usb
