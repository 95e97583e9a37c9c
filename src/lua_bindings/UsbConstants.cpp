/*
 * Publishes libusb's enum values to Lua scripts from one static list, so that a value's C name,
 * short name and number stay together. setConstants walks that list twice: first it puts each
 * value straight on the module table, then it builds one table per enum that accepts both the full
 * and the short name. The module's opening function calls it once the module table exists. The
 * per-enum tables also serve as lookup data, because checkEnumeration reads them to turn a string
 * argument into its number.
 */
#include "lua_bindings/UsbObjects.h"

#include <initializer_list>

namespace usb
{
namespace
{
struct Member
{
    const char* constant; // the library's name
    const char* shortName;
    int value;
};

struct Enumeration
{
    const char* table;
    // Only a view: the elements live in arrays that last as long as the static list below, because
    // that list is initialised directly from braces. An Enumeration filled from a function's local
    // list would dangle.
    std::initializer_list<Member> members;
};

// The name is both quoted and pasted, so USB_MEMBER(DT_HUB, "hub") becomes {"LIBUSB_DT_HUB",
// "hub", LIBUSB_DT_HUB}. setConstants relies on the seven-character prefix that is added here.
#define USB_MEMBER(name, shortName)                                                                                    \
    Member                                                                                                             \
    {                                                                                                                  \
        "LIBUSB_" #name, shortName, LIBUSB_##name                                                                      \
    }

// Short names need to be unique only within their own table: "device" stands for different values
// in descriptor_type, request_recipient and transfer_status. Table names are looked up as strings
// elsewhere, for example "descriptor_type" in getDescriptor, so renaming one here breaks that
// lookup.
const Enumeration enumerations[] = {
    {"class_code",
     {USB_MEMBER(CLASS_PER_INTERFACE, "per_interface"), USB_MEMBER(CLASS_AUDIO, "audio"),
      USB_MEMBER(CLASS_COMM, "comm"), USB_MEMBER(CLASS_HID, "hid"), USB_MEMBER(CLASS_PTP, "ptp"),
      USB_MEMBER(CLASS_PRINTER, "printer"), USB_MEMBER(CLASS_MASS_STORAGE, "mass_storage"),
      USB_MEMBER(CLASS_HUB, "hub"), USB_MEMBER(CLASS_DATA, "data"), USB_MEMBER(CLASS_WIRELESS, "wireless"),
      USB_MEMBER(CLASS_APPLICATION, "application"), USB_MEMBER(CLASS_VENDOR_SPEC, "vendor_spec")}},
    {"descriptor_type",
     {USB_MEMBER(DT_DEVICE, "device"), USB_MEMBER(DT_CONFIG, "config"), USB_MEMBER(DT_STRING, "string"),
      USB_MEMBER(DT_INTERFACE, "interface"), USB_MEMBER(DT_ENDPOINT, "endpoint"), USB_MEMBER(DT_HID, "hid"),
      USB_MEMBER(DT_REPORT, "report"), USB_MEMBER(DT_PHYSICAL, "physical"), USB_MEMBER(DT_HUB, "hub")}},
    {"endpoint_direction", {USB_MEMBER(ENDPOINT_IN, "in"), USB_MEMBER(ENDPOINT_OUT, "out")}},
    {"transfer_type",
     {USB_MEMBER(TRANSFER_TYPE_CONTROL, "control"), USB_MEMBER(TRANSFER_TYPE_ISOCHRONOUS, "isochronous"),
      USB_MEMBER(TRANSFER_TYPE_BULK, "bulk"), USB_MEMBER(TRANSFER_TYPE_INTERRUPT, "interrupt")}},
    {"iso_sync_type",
     {USB_MEMBER(ISO_SYNC_TYPE_NONE, "none"), USB_MEMBER(ISO_SYNC_TYPE_ASYNC, "async"),
      USB_MEMBER(ISO_SYNC_TYPE_ADAPTIVE, "adaptive"), USB_MEMBER(ISO_SYNC_TYPE_SYNC, "sync")}},
    {"iso_usage_type",
     {USB_MEMBER(ISO_USAGE_TYPE_DATA, "data"), USB_MEMBER(ISO_USAGE_TYPE_FEEDBACK, "feedback"),
      USB_MEMBER(ISO_USAGE_TYPE_IMPLICIT, "implicit")}},
    {"standard_request",
     {USB_MEMBER(REQUEST_GET_STATUS, "get_status"), USB_MEMBER(REQUEST_CLEAR_FEATURE, "clear_feature"),
      USB_MEMBER(REQUEST_SET_FEATURE, "set_feature"), USB_MEMBER(REQUEST_SET_ADDRESS, "set_address"),
      USB_MEMBER(REQUEST_GET_DESCRIPTOR, "get_descriptor"), USB_MEMBER(REQUEST_SET_DESCRIPTOR, "set_descriptor"),
      USB_MEMBER(REQUEST_GET_CONFIGURATION, "get_configuration"),
      USB_MEMBER(REQUEST_SET_CONFIGURATION, "set_configuration"), USB_MEMBER(REQUEST_GET_INTERFACE, "get_interface"),
      USB_MEMBER(REQUEST_SET_INTERFACE, "set_interface"), USB_MEMBER(REQUEST_SYNCH_FRAME, "synch_frame")}},
    {"request_type",
     {USB_MEMBER(REQUEST_TYPE_STANDARD, "standard"), USB_MEMBER(REQUEST_TYPE_CLASS, "class"),
      USB_MEMBER(REQUEST_TYPE_VENDOR, "vendor"), USB_MEMBER(REQUEST_TYPE_RESERVED, "reserved")}},
    {"request_recipient",
     {USB_MEMBER(RECIPIENT_DEVICE, "device"), USB_MEMBER(RECIPIENT_INTERFACE, "interface"),
      USB_MEMBER(RECIPIENT_ENDPOINT, "endpoint"), USB_MEMBER(RECIPIENT_OTHER, "other")}},
    {"error",
     {USB_MEMBER(ERROR_IO, "io"), USB_MEMBER(ERROR_INVALID_PARAM, "invalid_param"), USB_MEMBER(ERROR_ACCESS, "access"),
      USB_MEMBER(ERROR_NO_DEVICE, "no_device"), USB_MEMBER(ERROR_NOT_FOUND, "not_found"),
      USB_MEMBER(ERROR_BUSY, "busy"), USB_MEMBER(ERROR_TIMEOUT, "timeout"), USB_MEMBER(ERROR_OVERFLOW, "overflow"),
      USB_MEMBER(ERROR_PIPE, "pipe"), USB_MEMBER(ERROR_INTERRUPTED, "interrupted"), USB_MEMBER(ERROR_NO_MEM, "no_mem"),
      USB_MEMBER(ERROR_NOT_SUPPORTED, "not_supported"), USB_MEMBER(ERROR_OTHER, "other")}},
    // Two short names here are not the constant's tail: "out" and "device".
    {"transfer_status",
     {USB_MEMBER(TRANSFER_COMPLETED, "completed"), USB_MEMBER(TRANSFER_ERROR, "error"),
      USB_MEMBER(TRANSFER_TIMED_OUT, "out"), USB_MEMBER(TRANSFER_CANCELLED, "cancelled"),
      USB_MEMBER(TRANSFER_STALL, "stall"), USB_MEMBER(TRANSFER_NO_DEVICE, "device"),
      USB_MEMBER(TRANSFER_OVERFLOW, "overflow")}},
};

#undef USB_MEMBER
} // namespace

// moduleIndex must be an absolute stack index, since the pushes below would shift a relative one.
void setConstants(lua_State* L, int moduleIndex)
{
    // sizeof counts the terminating zero, so this is 8 - 1 = 7, and "LIBUSB_DT_HUB" + 7 is
    // "DT_HUB".
    constexpr size_t prefixLength = sizeof("LIBUSB_") - 1;

    // The flat names cannot collide between enums, because they are C enumerators that share one
    // scope.
    for (const auto& enumeration : enumerations)
        for (const auto& member : enumeration.members)
        {
            lua_pushinteger(L, member.value);
            lua_setfield(L, moduleIndex, member.constant + prefixLength);
        }

    for (const auto& enumeration : enumerations)
    {
        // Two keys per member: the four transfer types reserve eight hash slots. This is only a
        // size hint.
        lua_createtable(L, 0, (int) enumeration.members.size() * 2);
        for (const auto& member : enumeration.members)
        {
            lua_pushinteger(L, member.value);
            lua_setfield(L, -2, member.constant);
            lua_pushinteger(L, member.value);
            lua_setfield(L, -2, member.shortName);
        }
        // Pops the finished table, which leaves the stack as it was before this round.
        lua_setfield(L, moduleIndex, enumeration.table);
    }
}
} // namespace usb
