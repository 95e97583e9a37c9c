/*
 * Exposes the fields of libusb descriptors and transfers to Lua, reading and writing the C
 * structures in place. A table of fields drives the numeric accessors: one getter and one setter
 * are instantiated per row, and setNumericFields attaches them to a type by name. Nested lists and
 * extra bytes have accessors of their own, which follow each object's environment back to the
 * configuration that owns the memory. Before a script's first change to a count or to extra bytes,
 * the library's value is saved in the state's originals, keyed by the member's address.
 * releaseConfig disconnects the nested objects, puts those values back and then lets the library
 * free the configuration.
 */
#include "lua_bindings/UsbObjects.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace usb
{
namespace
{
enum class Width
{
    u8,
    u16,
    u32,
    i32
};

// What setField checks before it writes. Reading is the same under each rule.
enum class Rule
{
    // No check: the value is cut to the width of the field.
    plain,
    /** A count that the list fields and the library's release walk: never above what exists. */
    count,
    /** A transfer's field: fixed while the library holds the transfer. */
    transfer,
    /** A transfer's flags: those that make the library free Lua's memory are refused. */
    transferFlags
};

// One numeric member of a C structure, with all that the generic accessors need to reach it from a
// bare pointer.
struct Field
{
    // One of the names constants. It is both the type that checkObject asks for and the key by
    // which setNumericFields picks rows.
    const char* type;
    const char* name;
    size_t offset;
    // Must match the member's real type, because the accessors reinterpret the bytes at the
    // offset. Too wide a value would read or overwrite the neighbouring member.
    Width width;
    Rule rule = Rule::plain;
};

// Name and offset come from the same token, so they cannot drift apart. The width is given by
// hand.
#define USB_FIELD(type, Struct, name, width)                                                                           \
    Field                                                                                                              \
    {                                                                                                                  \
        names::type, #name, offsetof(Struct, name), Width::width                                                       \
    }
#define USB_RULED(type, Struct, name, width, rule)                                                                     \
    Field                                                                                                              \
    {                                                                                                                  \
        names::type, #name, offsetof(Struct, name), Width::width, Rule::rule                                           \
    }

// A new row is enough to give a type another numeric field. A number that bounds an array needs
// the count rule, or a script could make the list getters and the library's release walk past the
// end.
constexpr Field fields[] = {
    USB_FIELD(deviceDescriptor, libusb_device_descriptor, bLength, u8),
    USB_FIELD(deviceDescriptor, libusb_device_descriptor, bDescriptorType, u8),
    USB_FIELD(deviceDescriptor, libusb_device_descriptor, bcdUSB, u16),
    USB_FIELD(deviceDescriptor, libusb_device_descriptor, bDeviceClass, u8),
    USB_FIELD(deviceDescriptor, libusb_device_descriptor, bDeviceSubClass, u8),
    USB_FIELD(deviceDescriptor, libusb_device_descriptor, bDeviceProtocol, u8),
    USB_FIELD(deviceDescriptor, libusb_device_descriptor, bMaxPacketSize0, u8),
    USB_FIELD(deviceDescriptor, libusb_device_descriptor, idVendor, u16),
    USB_FIELD(deviceDescriptor, libusb_device_descriptor, idProduct, u16),
    USB_FIELD(deviceDescriptor, libusb_device_descriptor, bcdDevice, u16),
    USB_FIELD(deviceDescriptor, libusb_device_descriptor, iManufacturer, u8),
    USB_FIELD(deviceDescriptor, libusb_device_descriptor, iProduct, u8),
    USB_FIELD(deviceDescriptor, libusb_device_descriptor, iSerialNumber, u8),
    USB_FIELD(deviceDescriptor, libusb_device_descriptor, bNumConfigurations, u8),
    USB_FIELD(config, libusb_config_descriptor, bLength, u8),
    USB_FIELD(config, libusb_config_descriptor, bDescriptorType, u8),
    USB_FIELD(config, libusb_config_descriptor, wTotalLength, u16),
    USB_RULED(config, libusb_config_descriptor, bNumInterfaces, u8, count),
    USB_FIELD(config, libusb_config_descriptor, bConfigurationValue, u8),
    USB_FIELD(config, libusb_config_descriptor, iConfiguration, u8),
    USB_FIELD(config, libusb_config_descriptor, bmAttributes, u8),
    USB_FIELD(config, libusb_config_descriptor, MaxPower, u8),
    USB_RULED(interface, libusb_interface, num_altsetting, i32, count),
    USB_FIELD(interfaceDescriptor, libusb_interface_descriptor, bLength, u8),
    USB_FIELD(interfaceDescriptor, libusb_interface_descriptor, bDescriptorType, u8),
    USB_FIELD(interfaceDescriptor, libusb_interface_descriptor, bInterfaceNumber, u8),
    USB_FIELD(interfaceDescriptor, libusb_interface_descriptor, bAlternateSetting, u8),
    USB_RULED(interfaceDescriptor, libusb_interface_descriptor, bNumEndpoints, u8, count),
    USB_FIELD(interfaceDescriptor, libusb_interface_descriptor, bInterfaceClass, u8),
    USB_FIELD(interfaceDescriptor, libusb_interface_descriptor, bInterfaceSubClass, u8),
    USB_FIELD(interfaceDescriptor, libusb_interface_descriptor, bInterfaceProtocol, u8),
    USB_FIELD(interfaceDescriptor, libusb_interface_descriptor, iInterface, u8),
    USB_FIELD(endpoint, libusb_endpoint_descriptor, bLength, u8),
    USB_FIELD(endpoint, libusb_endpoint_descriptor, bDescriptorType, u8),
    USB_FIELD(endpoint, libusb_endpoint_descriptor, bEndpointAddress, u8),
    USB_FIELD(endpoint, libusb_endpoint_descriptor, bmAttributes, u8),
    USB_FIELD(endpoint, libusb_endpoint_descriptor, wMaxPacketSize, u16),
    USB_FIELD(endpoint, libusb_endpoint_descriptor, bInterval, u8),
    USB_FIELD(endpoint, libusb_endpoint_descriptor, bRefresh, u8),
    USB_FIELD(endpoint, libusb_endpoint_descriptor, bSynchAddress, u8),
    USB_RULED(transfer, libusb_transfer, flags, u8, transferFlags),
    USB_RULED(transfer, libusb_transfer, endpoint, u8, transfer),
    USB_RULED(transfer, libusb_transfer, type, u8, transfer),
    USB_RULED(transfer, libusb_transfer, timeout, u32, transfer),
    USB_RULED(transfer, libusb_transfer, status, i32, transfer),
    USB_RULED(transfer, libusb_transfer, actual_length, i32, transfer),
};

#undef USB_FIELD
#undef USB_RULED

constexpr size_t numFields = sizeof(fields) / sizeof(fields[0]);

long readField(const void* structure, const Field& field)
{
    const auto* at = static_cast<const unsigned char*>(structure) + field.offset;
    switch (field.width)
    {
    case Width::u8: return *at;
    case Width::u16: return *reinterpret_cast<const uint16_t*>(at);
    case Width::u32: return *reinterpret_cast<const uint32_t*>(at);
    case Width::i32: return *reinterpret_cast<const int32_t*>(at);
    }
    return 0;
}

// Keeps the low bits of a value that does not fit: 300 written to a u8 becomes 44, and -1 becomes
// 255. The i32 case goes through uint32_t so that 4294967295 is stored as -1.
void writeField(void* structure, const Field& field, long long value)
{
    auto* at = static_cast<unsigned char*>(structure) + field.offset;
    switch (field.width)
    {
    case Width::u8: *at = (uint8_t) value; break;
    case Width::u16: *reinterpret_cast<uint16_t*>(at) = (uint16_t) value; break;
    case Width::u32: *reinterpret_cast<uint32_t*>(at) = (uint32_t) value; break;
    case Width::i32: *reinterpret_cast<int32_t*>(at) = (int32_t) (uint32_t) value; break;
    }
}

// luaL_error does not return. The int result lets a setter write "return invalidValue(...)". Index
// 2 is the assigned value, as setters receive the object and then the value.
int invalidValue(lua_State* L, const char* field, const char* expected)
{
    return luaL_error(L, "invalid value for field %s (%s expected, got %s)", field, expected, luaL_typename(L, 2));
}

// Comes back only when the transfer is idle, since luaL_error leaves the calling setter as well.
// Callers need no result to test.
void refuseInFlight(lua_State* L, const char* field)
{
    if (isInFlight(L, 1))
        luaL_error(L, "field %s cannot change while the transfer is in flight", field);
}

// The row is a template argument because a plain lua_CFunction has no parameter that could carry
// it.
template <size_t index>
int getField(lua_State* L)
{
    const auto& field = fields[index];
    lua_pushinteger(L, (lua_Integer) readField(checkObject<void>(L, 1, field.type), field));
    return 1;
}

// Checks come first and writeField last, so a refused value leaves the structure unchanged.
template <size_t index>
int setField(lua_State* L)
{
    const auto& field = fields[index];
    // Lua also counts numeric strings as numbers here, so "12" is accepted like 12.
    if (!lua_isnumber(L, 2))
        return invalidValue(L, field.name, "number");
    auto* structure = checkObject<void>(L, 1, field.type);
    const long long value = truncated(lua_tonumber(L, 2));

    switch (field.rule)
    {
    case Rule::plain: break;
    case Rule::transfer: refuseInFlight(L, field.name); break;
    case Rule::transferFlags:
        refuseInFlight(L, field.name);
        if ((value & (LIBUSB_TRANSFER_FREE_BUFFER | LIBUSB_TRANSFER_FREE_TRANSFER)) != 0)
            return luaL_error(L, "invalid value for field flags (Lua owns the buffer and the transfer: "
                                 "FREE_BUFFER and FREE_TRANSFER are refused)");
        break;
    case Rule::count:
        // Objects read from bytes skip the limit: the interface and endpoint lists refuse them,
        // and releaseConfig neither restores nor frees them.
        if (!isRaw(L, 1))
        {
            auto& originals = getState(L).originals;
            const auto* address = static_cast<unsigned char*>(structure) + field.offset;
            const auto known = originals.find(address);
            // The limit is the saved original, not the present value. With 3 interfaces a script
            // may set 1 and later 3 again, but 4 is refused. Using the present value would make
            // each reduction permanent.
            const long real = known != originals.end() ? known->second.count : readField(structure, field);
            if (value < 0 || value > real)
                return luaL_error(L, "invalid value for field %s (0 to %d here)", field.name, (int) real);
            // Saved on the first change only, since afterwards the field holds a script's value.
            // The key is the member's address, the same one that restoreCount looks up.
            if (known == originals.end())
                originals[address].count = real;
        }
        break;
    }

    writeField(structure, field, value);
    return 0;
}

// Expands to one getField instance per row, in row order. The local struct is there because a C
// array cannot be returned by value.
template <size_t... indices>
constexpr auto makeGetters(std::index_sequence<indices...>)
{
    struct Table
    {
        lua_CFunction functions[sizeof...(indices)];
    };
    return Table{{getField<indices>...}};
}

template <size_t... indices>
constexpr auto makeSetters(std::index_sequence<indices...>)
{
    struct Table
    {
        lua_CFunction functions[sizeof...(indices)];
    };
    return Table{{setField<indices>...}};
}

// Both arrays run parallel to fields: entry i belongs to row i.
const auto getters = makeGetters(std::make_index_sequence<numFields>());
const auto setters = makeSetters(std::make_index_sequence<numFields>());

// --- Lists ---------------------------------------------------------------------------------------------------------

/** Nested objects are laid over the memory of the parsed configuration that they descend from. */
void pushRootConfig(lua_State* L, int index)
{
    // Leaves one new value on the stack. For a configuration that is a copy of the object itself.
    // From an endpoint it takes three steps: interface descriptor, interface, configuration.
    // Callers must refuse raw descriptors first, since the walk relies on a chain of parents.
    lua_pushvalue(L, index);
    for (int depth = 0; depth < 4 && !isObject(L, -1, names::config); ++depth)
    {
        // Slot 1 of an object's environment holds its parent. The two removals drop the
        // environment and then the child, so the parent takes the child's place and the stack does
        // not grow.
        lua_getfenv(L, -1);
        lua_rawgeti(L, -1, 1);
        lua_remove(L, -2);
        lua_remove(L, -2);
    }
}

// Guards the members that are pointers. Like refuseInFlight, it returns only when the access may
// go on.
void refuseRaw(lua_State* L, const char* field)
{
    if (isRaw(L, 1))
        luaL_error(L, "field %s is not available on a descriptor read as bytes", field);
}

// Builds a Lua array of objects laid over the C elements, without copying them, so writing to an
// entry changes the configuration itself. The length is the current count: if a script lowered 3
// to 1, one entry is returned.
template <typename Element>
int pushList(lua_State* L, const char* elementType, const Element* elements, int count)
{
    pushRootConfig(L, 1);
    const int root = lua_gettop(L);
    // A negative count must not reach lua_createtable. The loop then does not run and the list is
    // empty.
    lua_createtable(L, count > 0 ? count : 0, 0);
    for (int i = 0; i < count; ++i)
    {
        // libusb declares these arrays const, but the setters write through the objects, so the
        // const is cast away.
        pushObject(L, elementType, const_cast<Element*>(&elements[i]), 1);
        // Recorded with the configuration, however deep the element lies, so that releaseConfig
        // can clear its pointer.
        addDependant(L, root, -1);
        lua_rawseti(L, -2, i + 1);
    }
    return 1;
}

int getInterfaces(lua_State* L)
{
    auto* config = checkObject<libusb_config_descriptor>(L, 1, names::config);
    refuseRaw(L, "interface");
    return pushList(L, names::interface, config->interface, config->bNumInterfaces);
}

int getAltsettings(lua_State* L)
{
    // Has no raw check of its own: interface objects come from getInterfaces, which has already
    // refused raw configurations.
    auto* interface = checkObject<libusb_interface>(L, 1, names::interface);
    return pushList(L, names::interfaceDescriptor, interface->altsetting, interface->num_altsetting);
}

int getEndpoints(lua_State* L)
{
    auto* descriptor = checkObject<libusb_interface_descriptor>(L, 1, names::interfaceDescriptor);
    refuseRaw(L, "endpoint");
    return pushList(L, names::endpoint, descriptor->endpoint, descriptor->bNumEndpoints);
}

// --- Extra bytes ---------------------------------------------------------------------------------------------------

template <typename Struct>
const char* typeOf();

// The general template has no definition, so using the extra accessors with a structure that lacks
// a specialisation fails at link time.
template <>
const char* typeOf<libusb_config_descriptor>()
{
    return names::config;
}

template <>
const char* typeOf<libusb_interface_descriptor>()
{
    return names::interfaceDescriptor;
}

template <>
const char* typeOf<libusb_endpoint_descriptor>()
{
    return names::endpoint;
}

// Gives the bytes as a Lua string with an explicit length, so zero bytes inside are kept. A
// missing pointer or a length of zero or less gives nil.
template <typename Struct>
int getExtra(lua_State* L)
{
    auto* structure = checkObject<Struct>(L, 1, typeOf<Struct>());
    refuseRaw(L, "extra");
    if (structure->extra == nullptr || structure->extra_length <= 0)
        lua_pushnil(L);
    else
        lua_pushlstring(L, reinterpret_cast<const char*>(structure->extra), (size_t) structure->extra_length);
    return 1;
}

// Points the structure straight at the Lua string's own bytes. That memory stays valid only while
// the string is referenced, so the string is anchored twice before the pointer is stored.
template <typename Struct>
int setExtra(lua_State* L)
{
    if (!lua_isstring(L, 2))
        return invalidValue(L, "extra", "string");
    auto* structure = checkObject<Struct>(L, 1, typeOf<Struct>());
    refuseRaw(L, "extra");

    // The library frees its own extra bytes when it releases the configuration: it must find them again.
    auto& originals = getState(L).originals;
    // First change only: on a second assignment the member already points into a Lua string, and
    // saving that would make the library free Lua's memory.
    if (originals.find(&structure->extra) == originals.end())
    {
        auto& original = originals[&structure->extra];
        original.extra = structure->extra;
        original.extraLength = structure->extra_length;
    }

    size_t length = 0;
    // A number at index 2 is turned into a string in place by this call. It must therefore come
    // before the value is pushed for anchoring, or the number would be kept and not the string
    // behind bytes.
    const char* bytes = lua_tolstring(L, 2, &length);
    lua_getfenv(L, 1);
    lua_pushvalue(L, 2);
    lua_setfield(L, -2, "extra");

    // Other objects over the same structure may read the bytes after this one is gone: the configuration, which
    // lives as long as the structure, keeps them too.
    pushRootConfig(L, 1);
    lua_getfenv(L, -1);
    // The member's address is the key, so the structures of one configuration each keep their own
    // string. A later assignment to the same structure replaces it.
    lua_pushlightuserdata(L, &structure->extra);
    lua_pushvalue(L, 2);
    lua_rawset(L, -3);

    structure->extra = reinterpret_cast<const unsigned char*>(bytes);
    structure->extra_length = (int) length;
    return 0;
}

// --- Putting the library's own values back before it releases a configuration ---------------------------------------

template <typename Count>
void restoreCount(State& state, Count& count)
{
    // Values that were not changed have no entry and stay as they are. The entry is erased because
    // another configuration may later be allocated at the same address, and would inherit a stale
    // value.
    if (const auto known = state.originals.find(&count); known != state.originals.end())
    {
        count = (Count) known->second.count;
        state.originals.erase(known);
    }
}

template <typename Struct>
void restoreExtra(State& state, Struct& structure)
{
    if (const auto known = state.originals.find(&structure.extra); known != state.originals.end())
    {
        structure.extra = known->second.extra;
        structure.extra_length = known->second.extraLength;
        state.originals.erase(known);
    }
}

// Restores from the outside in: a count must be back before its array is walked. If a script
// lowered 3 interfaces to 1, walking first would miss the other two, and the library would then
// try to free any Lua string their extra members point to.
void restoreOriginals(State& state, libusb_config_descriptor& config)
{
    restoreCount(state, config.bNumInterfaces);
    restoreExtra(state, config);
    for (int i = 0; i < config.bNumInterfaces; ++i)
    {
        auto& interface = const_cast<libusb_interface&>(config.interface[i]);
        restoreCount(state, interface.num_altsetting);
        for (int a = 0; a < interface.num_altsetting; ++a)
        {
            auto& descriptor = const_cast<libusb_interface_descriptor&>(interface.altsetting[a]);
            restoreCount(state, descriptor.bNumEndpoints);
            restoreExtra(state, descriptor);
            for (int e = 0; e < descriptor.bNumEndpoints; ++e)
                restoreExtra(state, const_cast<libusb_endpoint_descriptor&>(descriptor.endpoint[e]));
        }
    }
}
} // namespace

// Each block makes a type, fills it while it is on the stack and pops it. Numeric fields come from
// the table, while lists and extra bytes are added by hand. The entry with two null pointers ends
// each luaL_Reg list.
void registerDescriptorTypes(lua_State* L, int moduleIndex)
{
    newStructType(L, moduleIndex, names::deviceDescriptor, "device_descriptor", nullptr);
    setNumericFields(L, moduleIndex, names::deviceDescriptor);
    lua_pop(L, 1);

    const luaL_Reg endpointGetters[] = {{"extra", getExtra<libusb_endpoint_descriptor>}, {nullptr, nullptr}};
    const luaL_Reg endpointSetters[] = {{"extra", setExtra<libusb_endpoint_descriptor>}, {nullptr, nullptr}};
    // No finaliser: an endpoint lies inside its configuration's memory and has nothing of its own
    // to free. The same holds for interfaces and their descriptors.
    newStructType(L, moduleIndex, names::endpoint, "endpoint_descriptor", nullptr);
    setNumericFields(L, moduleIndex, names::endpoint);
    setStructTable(L, moduleIndex, "getters", endpointGetters);
    setStructTable(L, moduleIndex, "setters", endpointSetters);
    lua_pop(L, 1);

    const luaL_Reg interfaceDescriptorGetters[] = {
        {"endpoint", getEndpoints}, {"extra", getExtra<libusb_interface_descriptor>}, {nullptr, nullptr}};
    const luaL_Reg interfaceDescriptorSetters[] = {{"extra", setExtra<libusb_interface_descriptor>},
                                                   {nullptr, nullptr}};
    newStructType(L, moduleIndex, names::interfaceDescriptor, "interface_descriptor", nullptr);
    setNumericFields(L, moduleIndex, names::interfaceDescriptor);
    setStructTable(L, moduleIndex, "getters", interfaceDescriptorGetters);
    setStructTable(L, moduleIndex, "setters", interfaceDescriptorSetters);
    lua_pop(L, 1);

    const luaL_Reg interfaceGetters[] = {{"altsetting", getAltsettings}, {nullptr, nullptr}};
    newStructType(L, moduleIndex, names::interface, "interface", nullptr);
    setNumericFields(L, moduleIndex, names::interface);
    setStructTable(L, moduleIndex, "getters", interfaceGetters);
    lua_pop(L, 1);

    const luaL_Reg configGetters[] = {
        {"interface", getInterfaces}, {"extra", getExtra<libusb_config_descriptor>}, {nullptr, nullptr}};
    const luaL_Reg configSetters[] = {{"extra", setExtra<libusb_config_descriptor>}, {nullptr, nullptr}};
    // The one type here with a finaliser, because the configuration owns the memory that the
    // nested objects share.
    newStructType(L, moduleIndex, names::config, "config_descriptor", configFinaliser());
    setStructTable(L, moduleIndex, "methods", configDescriptorMethods());
    setNumericFields(L, moduleIndex, names::config);
    setStructTable(L, moduleIndex, "getters", configGetters);
    setStructTable(L, moduleIndex, "setters", configSetters);
    lua_pop(L, 1);
}

// Adds one field per call, so it relies on setStructTable extending the named table and not
// replacing it.
void setNumericFields(lua_State* L, int moduleIndex, const char* type)
{
    for (size_t i = 0; i < numFields; ++i)
    {
        // Compares the text, not the pointers, because equal names need not share an address.
        if (std::strcmp(fields[i].type, type) != 0)
            continue;
        const luaL_Reg getter[] = {{fields[i].name, getters.functions[i]}, {nullptr, nullptr}};
        const luaL_Reg setter[] = {{fields[i].name, setters.functions[i]}, {nullptr, nullptr}};
        setStructTable(L, moduleIndex, "getters", getter);
        setStructTable(L, moduleIndex, "setters", setter);
    }
}

// May be called again on the same object: the first call clears the slot and later ones return at
// once. The order matters: nested objects are disconnected first, then the originals are restored,
// then the memory is freed.
void releaseConfig(lua_State* L, int index)
{
    // The userdata holds a pointer to the C structure, not the structure itself, so an object can
    // be emptied while Lua still refers to it.
    auto** slot = static_cast<void**>(lua_touserdata(L, index));
    if (*slot == nullptr)
        return;

    // What was laid over this memory goes with it.
    pushDependants(L, index);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0)
    {
        // The dependants are the keys of the table. Popping the value leaves the key on top, where
        // its pointer is cleared and where the next lua_next expects it.
        lua_pop(L, 1);
        *static_cast<void**>(lua_touserdata(L, -1)) = nullptr;
    }
    lua_pop(L, 1);

    auto* config = static_cast<libusb_config_descriptor*>(*slot);
    *slot = nullptr;
    // A configuration read from bytes was not allocated by libusb, so it must not go to
    // libusb_free_config_descriptor.
    if (!isRaw(L, index))
    {
        // Must come before the free, which walks the counts and frees the extra pointers it finds.
        restoreOriginals(getState(L), *config);
        libusb_free_config_descriptor(config);
    }
}
} // namespace usb
