/*
 * Gives scripts libusb devices and open device handles, along with their finalisers and the
 * release of configuration descriptors. A typical method checks the object at stack index 1, calls
 * libusb, and returns either a value or the nil, name and code of pushError. What a device or
 * handle yields is owned by the object it came from and, when libusb allocated it, is also listed
 * under the same context, so releasing the context reaches it. Descriptor requests on a handle are
 * synchronous: they are refused inside a transfer callback and read into a zeroed Lua block.
 * Closing a handle first settles its transfers.
 */
#include "lua_bindings/UsbObjects.h"

#include <algorithm>

namespace usb
{
namespace
{
// getDescriptor casts the bytes of a reply straight to this structure, so any padding in it would
// shift the fields.
static_assert(sizeof(libusb_device_descriptor) == LIBUSB_DT_DEVICE_SIZE, "laid over the wire bytes");

constexpr unsigned int descriptorTimeoutMs = 1000;

/** Room for any of the library's descriptor structures, so that a short reply is never read past its block. */
constexpr size_t largestDescriptor =
    std::max({sizeof(libusb_device_descriptor), sizeof(libusb_config_descriptor), sizeof(libusb_interface_descriptor),
              sizeof(libusb_endpoint_descriptor)});

libusb_device* checkDevice(lua_State* L)
{
    return checkObject<libusb_device>(L, 1, names::device);
}

libusb_device_handle* checkHandle(lua_State* L)
{
    return checkObject<libusb_device_handle>(L, 1, names::handle);
}

/** Pushes a new object of a type that belongs to the context of the object at 1, owned by that object. */
void pushDerived(lua_State* L, const char* registryName, void* pointer)
{
    // The key goes below the new object, is used as -2 and is then removed, so only the object
    // stays on the stack. A nil key is harmless, as addDependant ignores it.
    pushContextKey(L, 1);
    // Owner index 1 makes the new object hold its parent: a handle keeps the device object it was
    // opened from from being collected first.
    pushObject(L, registryName, pointer, 1);
    addDependant(L, -2, -1);
    lua_remove(L, -2);
}

// The keys of the in-flight table are the libusb_transfer pointers themselves, so a match needs
// only the key.
bool hasTransfersInFlight(lua_State* L, libusb_device_handle* handle)
{
    bool found = false;
    pushInFlight(L);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0)
    {
        // Drops the value and leaves the key on top, where both the next line and lua_next expect
        // it.
        lua_pop(L, 1);
        // The loop runs on after a match on purpose: leaving early would keep the key on the
        // stack, and the single pop after the loop would then remove the wrong element.
        found = found || static_cast<libusb_transfer*>(lua_touserdata(L, -1))->dev_handle == handle;
    }
    lua_pop(L, 1);
    return found;
}

// First half of a message: refuseInsideCallback appends " inside a transfer callback".
constexpr const char* synchronousRequests = "synchronous requests cannot be made";

/** A standard GET_DESCRIPTOR request, made synchronously. */
int request(lua_State* L, libusb_device_handle* handle, uint16_t value, uint16_t index, unsigned char* data,
            uint16_t length)
{
    return handlingEvents(L, handle,
                          [&]
                          {
                              // ENDPOINT_IN alone is a complete request type, because the standard
                              // type and the device recipient are both zero bits. The high byte of
                              // value is the descriptor type and the low byte its index.
                              return libusb_control_transfer(handle, LIBUSB_ENDPOINT_IN, LIBUSB_REQUEST_GET_DESCRIPTOR,
                                                             value, index, data, length, descriptorTimeoutMs);
                          });
}

// --- Device --------------------------------------------------------------------------------------------------------

int getBusNumber(lua_State* L)
{
    lua_pushinteger(L, libusb_get_bus_number(checkDevice(L)));
    return 1;
}

int getDeviceAddress(lua_State* L)
{
    lua_pushinteger(L, libusb_get_device_address(checkDevice(L)));
    return 1;
}

// Zero is a valid count; only negative results are libusb error codes.
int pushCount(lua_State* L, int result)
{
    if (result < 0)
        return pushError(L, result);
    lua_pushinteger(L, result);
    return 1;
}

int getMaxPacketSize(lua_State* L)
{
    auto* device = checkDevice(L);
    // The cast keeps the low byte only, which is the full width of an endpoint address.
    return pushCount(L, libusb_get_max_packet_size(device, (unsigned char) checkInteger(L, 2)));
}

int getMaxIsoPacketSize(lua_State* L)
{
    auto* device = checkDevice(L);
    return pushCount(L, libusb_get_max_iso_packet_size(device, (unsigned char) checkInteger(L, 2)));
}

int unrefDevice(lua_State* L)
{
    // Takes the slot rather than the pointer, because it has to be emptied afterwards. The empty
    // slot makes a second unref_device raise an error and keeps deviceGc from dropping the same
    // reference twice.
    auto** slot = checkSlot(L, 1, names::device);
    if (*slot == nullptr)
        return luaL_argerror(L, 1, released);
    libusb_unref_device(static_cast<libusb_device*>(*slot));
    *slot = nullptr;
    return 0;
}

int deviceGc(lua_State* L)
{
    auto** slot = static_cast<void**>(lua_touserdata(L, 1));
    // An empty slot is normal here: unref_device or the release of the context may have come
    // first.
    if (*slot != nullptr)
        libusb_unref_device(static_cast<libusb_device*>(*slot));
    *slot = nullptr;
    return 0;
}

int open(lua_State* L)
{
    auto* device = checkDevice(L);
    libusb_device_handle* handle = nullptr;
    if (const int result = libusb_open(device, &handle); result < 0)
        return pushError(L, result);
    // libusb_open takes its own reference to the device, so the handle stays usable after
    // unref_device on the device object.
    pushDerived(L, names::handle, handle);
    return 1;
}

int getDeviceDescriptor(lua_State* L)
{
    auto* device = checkDevice(L);
    // The block is a Lua userdata on top of the stack, so an error return needs no cleanup.
    auto* block = pushBlock(L, sizeof(libusb_device_descriptor));
    if (const int result = libusb_get_device_descriptor(device, reinterpret_cast<libusb_device_descriptor*>(block));
        result < 0)
        return pushError(L, result);
    // The object only points into the block. Naming the block as owner keeps that memory alive as
    // long as the object.
    pushObject(L, names::deviceDescriptor, block, -1);
    return 1;
}

int pushConfig(lua_State* L, int result, libusb_config_descriptor* config)
{
    // On failure config is still null, so the result has to be tested before an object is made
    // from it.
    if (result < 0)
        return pushError(L, result);
    // Owned by a device object, unlike the configuration objects that getDescriptor lays over a
    // plain block. isRaw tells the two apart by that owner.
    pushDerived(L, names::config, config);
    return 1;
}

int getActiveConfigDescriptor(lua_State* L)
{
    auto* device = checkDevice(L);
    libusb_config_descriptor* config = nullptr;
    const int result = libusb_get_active_config_descriptor(device, &config);
    return pushConfig(L, result, config);
}

int getConfigDescriptor(lua_State* L)
{
    auto* device = checkDevice(L);
    // A position counted from zero, cut to eight bits: 256 would become 0.
    const auto index = (uint8_t) checkInteger(L, 2);
    libusb_config_descriptor* config = nullptr;
    const int result = libusb_get_config_descriptor(device, index, &config);
    return pushConfig(L, result, config);
}

int getConfigDescriptorByValue(lua_State* L)
{
    auto* device = checkDevice(L);
    // The number stored in the descriptor, not its position: the configuration at index 0 often
    // has value 1.
    const auto value = (uint8_t) checkInteger(L, 2);
    libusb_config_descriptor* config = nullptr;
    const int result = libusb_get_config_descriptor_by_value(device, value, &config);
    return pushConfig(L, result, config);
}

// --- Configuration descriptor --------------------------------------------------------------------------------------

int freeConfigDescriptor(lua_State* L)
{
    // A second explicit free raises an error. configGc leaves this test out, since it also runs
    // for objects that were freed by hand.
    if (*checkSlot(L, 1, names::config) == nullptr)
        return luaL_argerror(L, 1, released);
    releaseConfig(L, 1);
    return 0;
}

int configGc(lua_State* L)
{
    releaseConfig(L, 1);
    return 0;
}

// --- Device handle -------------------------------------------------------------------------------------------------

int close(lua_State* L)
{
    auto* handle = checkHandle(L);
    // busyHandles lists handles with a synchronous transfer under way; closing one now would free
    // it beneath the call that still uses it.
    if (getState(L).busyHandles.count(handle) != 0)
        return luaL_error(L, "the handle cannot be closed during a synchronous transfer on it");
    // releaseHandle could cancel these itself, but it does so with closing set, so that no script
    // runs for them. A script must therefore let its transfers finish before it closes the handle.
    if (hasTransfersInFlight(L, handle))
        return luaL_error(L, "the handle cannot be closed while transfers on it are in flight");
    releaseHandle(L, 1);
    return 0;
}

int handleGc(lua_State* L)
{
    // A finaliser has nobody to refuse, so the checks of close are absent and releaseHandle
    // cancels what is still in flight.
    releaseHandle(L, 1);
    return 0;
}

int getDevice(lua_State* L)
{
    auto* device = libusb_get_device(checkHandle(L));
    // libusb_get_device lends its pointer without adding a reference. The extra one taken here is
    // what the new object's unref_device or finaliser gives back; without it the count would drop
    // too far.
    pushDerived(L, names::device, libusb_ref_device(device));
    return 1;
}

int getConfiguration(lua_State* L)
{
    // Zero is a real answer, meaning an unconfigured device, so errors are told apart by the
    // result code.
    int configuration = 0;
    if (const int result = libusb_get_configuration(checkHandle(L), &configuration); result < 0)
        return pushError(L, result);
    lua_pushinteger(L, configuration);
    return 1;
}

int setConfiguration(lua_State* L)
{
    // Checked in a statement of its own: C++ does not fix the order in which call arguments are
    // evaluated, and this way a bad handle is reported before a bad argument 2.
    auto* handle = checkHandle(L);
    return pushStatus(L, libusb_set_configuration(handle, (int) checkInteger(L, 2)));
}

int claimInterface(lua_State* L)
{
    auto* handle = checkHandle(L);
    return pushStatus(L, libusb_claim_interface(handle, (int) checkInteger(L, 2)));
}

int releaseInterface(lua_State* L)
{
    auto* handle = checkHandle(L);
    return pushStatus(L, libusb_release_interface(handle, (int) checkInteger(L, 2)));
}

int setInterfaceAltSetting(lua_State* L)
{
    auto* handle = checkHandle(L);
    const auto interfaceNumber = (int) checkInteger(L, 2);
    const auto alternate = (int) checkInteger(L, 3);
    return pushStatus(L, libusb_set_interface_alt_setting(handle, interfaceNumber, alternate));
}

int clearHalt(lua_State* L)
{
    auto* handle = checkHandle(L);
    return pushStatus(L, libusb_clear_halt(handle, (unsigned char) checkInteger(L, 2)));
}

int resetDevice(lua_State* L)
{
    // If the device had to be enumerated anew, libusb reports LIBUSB_ERROR_NOT_FOUND. The handle
    // is then of no further use, but the object holds it until it is closed.
    return pushStatus(L, libusb_reset_device(checkHandle(L)));
}

int kernelDriverActive(lua_State* L)
{
    auto* handle = checkHandle(L);
    const int result = libusb_kernel_driver_active(handle, (int) checkInteger(L, 2));
    // Three outcomes: true, false, or nil with an error name and code. Nil and false both fail a
    // Lua condition, so a script must look at the second result to tell them apart.
    if (result < 0)
        return pushError(L, result);
    lua_pushboolean(L, result == 1);
    return 1;
}

int detachKernelDriver(lua_State* L)
{
    auto* handle = checkHandle(L);
    return pushStatus(L, libusb_detach_kernel_driver(handle, (int) checkInteger(L, 2)));
}

int attachKernelDriver(lua_State* L)
{
    auto* handle = checkHandle(L);
    return pushStatus(L, libusb_attach_kernel_driver(handle, (int) checkInteger(L, 2)));
}

int getStringDescriptorAscii(lua_State* L)
{
    auto* handle = checkHandle(L);
    const auto index = (uint8_t) checkInteger(L, 2);
    const auto length = (int32_t) checkInteger(L, 3);
    // The library writes a terminating zero into the block.
    if (length < 1)
        return luaL_argerror(L, 3, "length of at least 1 expected");
    // String index 0 holds the list of languages and not a string, so it is answered with an error
    // without asking the device.
    if (index == 0)
        return pushError(L, LIBUSB_ERROR_INVALID_PARAM);
    refuseInsideCallback(L, synchronousRequests);

    auto* block = pushBlock(L, (size_t) length);
    const int result =
        handlingEvents(L, handle, [&] { return libusb_get_string_descriptor_ascii(handle, index, block, length); });

    if (result < 0)
        return pushError(L, result);
    // Copies by count and not up to a zero byte, and never beyond the block: a result of 12 with a
    // length of 8 would give 8 bytes.
    lua_pushlstring(L, reinterpret_cast<const char*>(block), (size_t) std::min(result, length));
    return 1;
}

/** The fixed part that a reply must hold before an object is laid over it. */
int fixedLength(int type)
{
    switch (type)
    {
    case LIBUSB_DT_DEVICE: return LIBUSB_DT_DEVICE_SIZE;
    case LIBUSB_DT_CONFIG: return LIBUSB_DT_CONFIG_SIZE;
    case LIBUSB_DT_INTERFACE: return LIBUSB_DT_INTERFACE_SIZE;
    case LIBUSB_DT_ENDPOINT: return LIBUSB_DT_ENDPOINT_SIZE;
    // getDescriptor asks only about types that objectTypeOf knows. A type added there but not here
    // would get length 0, and even an empty reply would pass.
    default: return 0;
    }
}

// Null means that no structure fits the type, and the caller returns the reply as a string.
const char* objectTypeOf(int type)
{
    switch (type)
    {
    case LIBUSB_DT_DEVICE: return names::deviceDescriptor;
    case LIBUSB_DT_CONFIG: return names::config;
    case LIBUSB_DT_INTERFACE: return names::interfaceDescriptor;
    case LIBUSB_DT_ENDPOINT: return names::endpoint;
    default: return nullptr;
    }
}

int getDescriptor(lua_State* L)
{
    auto* handle = checkHandle(L);
    // Accepts a number or a name: 1, "device" and "LIBUSB_DT_DEVICE" all ask for the device
    // descriptor.
    const int type = checkEnumeration(L, 2, "descriptor_type", "enum libusb_descriptor_type");
    const auto index = (uint8_t) checkInteger(L, 3);
    const auto length = (uint16_t) checkInteger(L, 4);
    refuseInsideCallback(L, synchronousRequests);

    // The block may be larger than the request. With a length of 9, structure fields beyond the
    // reply read as zero instead of reaching past the block.
    auto* block = pushBlock(L, std::max<size_t>(length, largestDescriptor));
    // Type 2 with index 1 gives 0x0201. The cast drops type bits above the low eight.
    const int result = request(L, handle, (uint16_t) ((type << 8) | index), 0, block, length);
    if (result < 0)
        return pushError(L, result);

    // Reduces the type to what was really requested: 0x102 was sent as 2, so its reply is read as
    // type 2 as well.
    const int kind = type & 0xff;
    if (const char* objectType = objectTypeOf(kind))
    {
        // An 8-byte reply for a device descriptor, which needs 18, is reported as an I/O error.
        // Asking for fewer bytes than the fixed part therefore fails too.
        if (result < fixedLength(kind))
            return pushError(L, LIBUSB_ERROR_IO);
        // The block is still on top of the stack and becomes the owner of the object that points
        // into it.
        pushObject(L, objectType, block, -1);
        return 1;
    }

    lua_pushlstring(L, reinterpret_cast<const char*>(block), (size_t) result);
    return 1;
}

int getStringDescriptor(lua_State* L)
{
    auto* handle = checkHandle(L);
    const auto index = (uint8_t) checkInteger(L, 2);
    const auto language = (uint16_t) checkInteger(L, 3);
    const auto length = (uint16_t) checkInteger(L, 4);
    refuseInsideCallback(L, synchronousRequests);

    auto* block = pushBlock(L, length);
    // String descriptor 2 gives 0x0302, and the language identifier travels in the request's index
    // field.
    const int result = request(L, handle, (uint16_t) ((LIBUSB_DT_STRING << 8) | index), language, block, length);
    if (result < 0)
        return pushError(L, result);
    // These are the raw descriptor bytes, with the two-byte header and UTF-16 text, where
    // get_string_descriptor_ascii returns converted text.
    lua_pushlstring(L, reinterpret_cast<const char*>(block), (size_t) result);
    return 1;
}

// The null entry ends the list; setFunctions stops at it.
const luaL_Reg deviceMethods[] = {{"get_bus_number", getBusNumber},
                                  {"get_device_address", getDeviceAddress},
                                  {"get_max_packet_size", getMaxPacketSize},
                                  {"get_max_iso_packet_size", getMaxIsoPacketSize},
                                  {"unref_device", unrefDevice},
                                  {"open", open},
                                  {"get_device_descriptor", getDeviceDescriptor},
                                  {"get_active_config_descriptor", getActiveConfigDescriptor},
                                  {"get_config_descriptor", getConfigDescriptor},
                                  {"get_config_descriptor_by_value", getConfigDescriptorByValue},
                                  {nullptr, nullptr}};

const luaL_Reg handleMethods[] = {{"close", close},
                                  {"get_device", getDevice},
                                  {"get_configuration", getConfiguration},
                                  {"set_configuration", setConfiguration},
                                  {"claim_interface", claimInterface},
                                  {"release_interface", releaseInterface},
                                  {"set_interface_alt_setting", setInterfaceAltSetting},
                                  {"clear_halt", clearHalt},
                                  {"reset_device", resetDevice},
                                  {"kernel_driver_active", kernelDriverActive},
                                  {"detach_kernel_driver", detachKernelDriver},
                                  {"attach_kernel_driver", attachKernelDriver},
                                  {"get_string_descriptor_ascii", getStringDescriptorAscii},
                                  {"get_descriptor", getDescriptor},
                                  {"get_string_descriptor", getStringDescriptor},
                                  {nullptr, nullptr}};

const luaL_Reg configMethods[] = {{"free_config_descriptor", freeConfigDescriptor}, {nullptr, nullptr}};
} // namespace

void registerDeviceTypes(lua_State* L, int moduleIndex)
{
    // Leaves the metatable on top of the stack, where setStructTable expects it, hence the pop
    // after each type.
    newStructType(L, moduleIndex, names::device, "device", deviceGc);
    setStructTable(L, moduleIndex, "methods", deviceMethods);
    lua_pop(L, 1);

    newStructType(L, moduleIndex, names::handle, "device_handle", handleGc);
    setStructTable(L, moduleIndex, "methods", handleMethods);
    // Adds to the same "methods" table instead of replacing it; a name present in both lists would
    // take this later function.
    setStructTable(L, moduleIndex, "methods", handleTransferMethods);
    lua_pop(L, 1);
}

/** Finaliser and method of the configuration descriptor, registered with the other descriptor types. */
lua_CFunction configFinaliser()
{
    return configGc;
}

const luaL_Reg* configDescriptorMethods()
{
    return configMethods;
}

void releaseHandle(lua_State* L, int index)
{
    // Shared by close, the finaliser and the release of a context. index must be absolute, because
    // the key pushed below would shift a relative one.
    auto** slot = static_cast<void**>(lua_touserdata(L, index));
    if (*slot == nullptr)
        return;

    pushContextKey(L, index);
    // Must come before libusb_close, since transfers in flight still refer to the handle. While a
    // whole context is being released its pointer has already been cleared, so this does nothing;
    // releaseContext has settled the transfers by then.
    settleTransfers(L, contextOfKey(L, -1), index, true);
    lua_pop(L, 1);

    libusb_close(static_cast<libusb_device_handle*>(*slot));
    *slot = nullptr;
}
} // namespace usb
