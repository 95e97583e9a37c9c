/*
 * Runs Lua snippets against the usb module and compares what expressions yield with expected text.
 * run() executes statements and expect() takes pairs of expression and result, where a leading "!"
 * marks an expected error message or a part of it. Globals set by one call stay visible to later
 * calls in the same test, so the order of the pairs matters wherever an expression changes state.
 */
#include "UsbScripts.h"

// Everything here needs no device: there is none, unless a test emulates one.

namespace
{
using UsbModule = UsbScripts;
} // namespace

TEST_F(UsbModule, OffersEveryConstantInBothForms)
{
    // With upper set, count() takes just the upper-case names with number values, which leaves out
    // the module's functions and group tables; without it, each entry of a table counts.
    run(R"(function count(t, upper)
               local n = 0
               for k, v in pairs(t) do
                   if not upper or (type(k) == 'string' and k:match('^[A-Z_0-9]+$') and type(v) == 'number') then
                       n = n + 1
                   end
               end
               return n
           end)");

    // The group tables hold each constant twice, under a short name and under its LIBUSB_ name, so
    // their counts are double: 24 for class_code means 12 constants. Half of the eleven group
    // counts adds up to the 73 of the flat form, so a new constant changes two numbers here. The
    // short names in transfer_status are just the last word, which is why TRANSFER_TIMED_OUT is
    // found as out and timed_out is nil.
    expect({{"usb == package.loaded.usb, type(usb.init)", "true, function"},
            {"count(usb, true)", "73"},
            {"usb.DT_CONFIG, usb.descriptor_type.config, usb.descriptor_type.LIBUSB_DT_CONFIG", "2, 2, 2"},
            {"usb.transfer_status.out == usb.TRANSFER_TIMED_OUT, usb.transfer_status.timed_out", "true, nil"},
            {"usb.transfer_status.device == usb.TRANSFER_NO_DEVICE, usb.TRANSFER_COMPLETED", "true, 0"},
            {"usb.error.no_device, usb.ERROR_NO_DEVICE, usb.error.LIBUSB_ERROR_NO_DEVICE", "-4, -4, -4"},
            {"usb.error.success, usb.SUCCESS, usb.ERROR_OTHER", "nil, nil, -99"},
            {"usb.ENDPOINT_IN, usb.REQUEST_TYPE_VENDOR, usb.CLASS_VENDOR_SPEC, usb.ISO_USAGE_TYPE_IMPLICIT",
             "128, 64, 255, 2"},
            {"count(usb.class_code), count(usb.descriptor_type), count(usb.endpoint_direction)", "24, 18, 4"},
            {"count(usb.transfer_type), count(usb.iso_sync_type), count(usb.iso_usage_type)", "8, 8, 6"},
            {"count(usb.standard_request), count(usb.request_type), count(usb.request_recipient)", "22, 8, 8"},
            {"count(usb.error), count(usb.transfer_status), getmetatable(usb.error)", "26, 14, nil"}});
}

TEST_F(UsbModule, ContextsFollowInitAndExit)
{
    // The default context is counted: three calls of init need three of exit, after which using it
    // is an error again. The three exits print two nils because Lua adjusts the first two calls to
    // one value each, while the last adds none.
    expect({{"usb.get_device_list()", "!default context is not initialised"},
            {"usb.exit()", "!default context is not initialised"},
            {"usb.init(), usb.init(false), usb.init(nil)", "true, true, true"},
            {"#usb.get_device_list(), #usb.get_device_list(nil)", "0, 0"},
            {"usb.exit(), usb.exit(), usb.exit()", "nil, nil"},
            {"usb.handle_events()", "!default context is not initialised"}});

    run("ctx = usb.init(true)");
    // Passing true to init yields a separate context object that works without the default one.
    // The select('#') call shows that a failed open returns exactly one value. From ctx:exit() on,
    // the userdata still exists but its uses must raise an error, so those pairs have to stay
    // last.
    expect(
        {{"type(ctx), getmetatable(ctx) == debug.getregistry().libusb_context", "userdata, true"},
         {"#ctx:get_device_list(), #usb.get_device_list(ctx)", "0, 0"},
         {"select('#', ctx:open_device_with_vid_pid(0x1209, 1)), ctx:open_device_with_vid_pid(1, 2)", "1, nil"},
         {"ctx:handle_events_timeout(0.01), ctx:pollfds_handle_timeouts(), ctx:set_debug(0)", "true, true"},
         {"type(ctx:get_pollfds()), type(ctx:get_pollfds()[1].fd)", "table, number"},
         {"usb.exit(false)", "!bad argument #1 to 'exit' (libusb_context expected, got boolean)"},
         {"usb.get_device_list('x')", "!bad argument #1 to 'get_device_list' (libusb_context expected, got string)"},
         {"ctx:handle_events_timeout()", "!bad argument #1 to 'handle_events_timeout' (number expected, got no value)"},
         {"ctx:exit()", ""},
         {"ctx:exit()", "!calling 'exit' on bad self (context has already been deinitialized)"},
         {"ctx:get_device_list()", "!context has already been deinitialized"},
         {"usb.handle_events(ctx)", "!bad argument #1 to 'handle_events' (context has already been deinitialized)"}});
}

TEST_F(UsbModule, WaitsForACompletionFlagOnlyInMemoryItCanRead)
{
    run("ctx = usb.init(true)");
    // The flag is argument 1 in the method form and argument 2 in the function form. newproxy()
    // makes a userdata without any memory, too small for the 4-byte flag, so it must be refused
    // before being read.
    expect({{"ctx:handle_events_completed(false)",
             "!bad argument #1 to 'handle_events_completed' (userdata expected, got boolean)"},
            {"usb.handle_events_completed(ctx, false)", "!bad argument #2 to 'handle_events_completed'"},
            {"ctx:handle_events_completed(newproxy())", "!userdata of at least 4 bytes expected"},
            // A transfer object is a userdata whose memory is not zero: the flag reads as set.
            {"ctx:handle_events_completed(usb.alloc_transfer())", "true"}});
}

TEST_F(UsbModule, TransfersCheckWhatTheirFieldsAreGiven)
{
    run("t = usb.alloc_transfer() ctx = usb.init(true)");
    expect(
        {{"tostring(t):match('^transfer: 0x%x+$') ~= nil, t.buffer, t.callback, t.dev_handle", "true, nil, nil, nil"},
         {"t.status, t.actual_length, t.timeout, t.flags", "0, 0, 0, 0"},
         {"t.nothing, t.submit == getmetatable(t).methods.submit", "nil, true"}});

    // A number assigned to buffer allocates that many zero bytes, whereas a string supplies the
    // content itself.
    run("t.buffer = 16");
    expect({{"t.buffer == string.rep('\\0', 16)", "true"}});
    // Values are converted to the width of the C field: -1 becomes 4294967295 in the unsigned
    // timeout, 0x181 keeps its low byte 0x81 = 129 as the endpoint, and 2^31 wraps to -2147483648
    // in the signed length. The string '7' is accepted as a number.
    run("t.buffer = 'xy' t.timeout = -1 t.endpoint = 0x181 t.status = '7' t.actual_length = 2^31");
    expect({{"t.buffer, t.timeout, t.endpoint, t.status, t.actual_length", "xy, 4294967295, 129, 7, -2147483648"}});

    // An assignment is a statement in Lua, so it is wrapped in a function called on the spot to
    // serve as an expression. Cancelling a transfer that was never submitted is reported through
    // return values, not raised.
    expect(
        {{"(function() t.buffer = {} end)()", "!invalid value for field buffer (string or number expected, got table)"},
         {"(function() t.callback = 5 end)()", "!invalid value for field callback (function expected, got number)"},
         {"(function() t.dev_handle = ctx end)()",
          "!invalid value for field dev_handle (device_handle expected, got userdata)"},
         {"(function() t.timeout = true end)()", "!invalid value for field timeout (number expected, got boolean)"},
         {"(function() t.colour = 1 end)()", "!no setter for field colour"},
         {"(function() t.flags = 2 end)()", "!FREE_BUFFER and FREE_TRANSFER are refused"},
         {"(function() t.flags = 4 end)()", "!are refused"},
         {"t:submit()", "!the transfer has no dev_handle"},
         {"t:cancel()", "nil, LIBUSB_ERROR_NOT_FOUND, -5"}});

    // Flag 1 is accepted, unlike 2 and 4 above. The callback is given as a function but reads back
    // as a thread.
    run("t.flags = 1 t.callback = function() end");
    // The conversions keep 16 bits and drop fractions: 0x12345 becomes 0x2345 = 9029, and -1
    // becomes 65535. After free(), status raises an error for reading and writing, while callback
    // and dev_handle can still be read.
    expect({{"t.flags, type(t.callback)", "1, thread"},
            {"usb.cpu_to_le16(0x12345), usb.cpu_to_le16(65535.9), usb.le16_to_cpu(-1)", "9029, 65535, 65535"},
            {"t:free()", ""},
            {"t:free()", "!calling 'free' on bad self (context has already been deinitialized)"},
            {"t.status", "!context has already been deinitialized"},
            {"(function() t.status = 1 end)()", "!context has already been deinitialized"},
            {"type(t.callback), t.dev_handle", "thread, nil"}});
}

TEST_F(UsbModule, AccessorsRefuseObjectsOfAnotherType)
{
    run("t = usb.alloc_transfer() ctx = usb.init(true)");
    // Fetching the accessors from the metatable bypasses the usual t.field path, so each must
    // check its object itself; otherwise the memory of a context would be read as a transfer.
    expect({{"getmetatable(t).getters.status(ctx)", "!struct libusb_transfer expected, got userdata"},
            {"getmetatable(t).setters.status(5, 1)", "!struct libusb_transfer expected, got number"},
            {"getmetatable(t).getters.buffer({})", "!struct libusb_transfer expected, got table"},
            {"getmetatable(t).methods.submit(ctx)", "!struct libusb_transfer expected, got userdata"},
            {"usb.get_device_list(t)", "!libusb_context expected, got userdata"}});
}

// Mixes the default context, separate contexts and transfers, with and without buffer and
// callback, held in globals and in a table. The collection runs while they are all reachable, so
// their release is left to the closing of the state.
TEST_F(UsbModule, ObjectsLeftOpenGoWithThePanel)
{
    // The state closes with all of these still reachable; nothing may be released twice or in the wrong order.
    run(R"(usb.init()
           ctx = usb.init(true)
           t = usb.alloc_transfer(4)
           t.buffer = 8
           t.callback = function() end
           kept = {usb.init(true), usb.alloc_transfer()}
           collectgarbage())");
}
