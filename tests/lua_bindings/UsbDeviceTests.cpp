/*
 * Runs Lua scripts through libusb against an emulated echo device and checks descriptors, handles,
 * transfers and the release of contexts. SetUp puts ctx, list and dev into Lua globals; tests that
 * need an open device then call openAndClaim, which adds h. What a script writes to endpoint 0x01
 * comes back from 0x81, so one transfer can feed another. Callbacks run while the script handles
 * events, which is why asynchronous tests loop over handle_events_timeout. Expectations that start
 * with ! give a part of the result.
 */
#include "UsbEchoDevice.h"
#include "UsbScripts.h"

#include <cstdlib>

// Scripts against a real libusb that talks to an emulated device (see UsbEchoDevice).

namespace
{
/** First among the bases, so that the device outlives the panel and what its scripts left open. */
struct EmulatedDevice
{
    std::unique_ptr<UsbEchoDevice> device = UsbEchoDevice::canEmulate() ? std::make_unique<UsbEchoDevice>() : nullptr;
};

struct UsbDevice : EmulatedDevice, UsbScripts
{
    void SetUp() override
    {
        if (device == nullptr)
        {
            // Without emulation the tests are skipped, but where NUVRA_USB_EMULATION is set a skip
            // would hide a wrong setup, so the run fails instead.
            if (std::getenv("NUVRA_USB_EMULATION") != nullptr)
                FAIL() << "this program must run under umockdev-wrapper";
            GTEST_SKIP() << "run under umockdev-wrapper to emulate a USB device";
        }
        run(R"(ctx = usb.init(true)
               list = ctx:get_device_list()
               dev = list[1])");
    }

    // Opens dev and claims interface 0, which transfers on its endpoints require. A failed claim
    // returns nil with an error, and assert turns that into a script error here instead of a
    // puzzling failure later.
    void openAndClaim()
    {
        run(R"(h = dev:open()
               assert(h:claim_interface(0)))");
    }
};
} // namespace

TEST_F(UsbDevice, IsListedWithItsDescriptors)
{
    run(R"(desc = dev:get_device_descriptor()
           config = dev:get_active_config_descriptor()
           setting = config.interface[1].altsetting[1]
           bulkIn = setting.endpoint[2])");

    // Failing calls return nil, the error's name and its code. Lua keeps just the first value of a
    // call in the middle of a list, so the failing call comes last. The total length of 52 is 9
    // for the configuration, 9 for each of two alternate settings, 4 extra bytes and 7 for each of
    // three endpoints. Reading a nested field makes a new Lua object, so two reads are not equal.
    expect({{"#list, tostring(dev):match('^device: 0x%x+$') ~= nil", "1, true"},
            {"dev:get_bus_number(), dev:get_device_address()", "1, 2"},
            {"desc.bLength, desc.idVendor, desc.idProduct, desc.bcdUSB, desc.bDeviceClass, desc.bNumConfigurations",
             "18, 4617, 1, 512, 255, 1"},
            {"config.bNumInterfaces, #config.interface, config.bConfigurationValue, config.MaxPower, config.extra",
             "1, 1, 1, 50, nil"},
            {"config.interface[1].num_altsetting, #config.interface[1].altsetting", "2, 2"},
            {"setting.bNumEndpoints, setting.bInterfaceClass, setting.extra == '\\4\\36\\1\\2'", "3, 255, true"},
            {"bulkIn.bEndpointAddress, bulkIn.bmAttributes, bulkIn.wMaxPacketSize, bulkIn.extra", "129, 2, 64, nil"},
            {"setting.endpoint[3].bInterval, config.interface[1].altsetting[2].bNumEndpoints", "10, 0"},
            {"tostring(bulkIn):match('^endpoint_descriptor: 0x%x+$') ~= nil", "true"},
            {"config.interface[1] ~= config.interface[1], config.interface ~= config.interface", "true, true"},
            {"dev:get_max_packet_size(0x81), dev:get_max_iso_packet_size(0x82)", "64, 8"},
            {"dev:get_max_packet_size(0x05)", "nil, LIBUSB_ERROR_NOT_FOUND, -5"},
            {"dev:get_config_descriptor(0).wTotalLength, dev:get_config_descriptor(1)",
             "52, nil, LIBUSB_ERROR_NOT_FOUND, -5"},
            {"dev:get_config_descriptor_by_value(1).bLength, dev:get_config_descriptor_by_value(9)",
             "9, nil, LIBUSB_ERROR_NOT_FOUND, -5"},
            {"usb.open_device_with_vid_pid(ctx, 0x1209, 0x0001) ~= nil, usb.open_device_with_vid_pid(ctx, 1, 1)",
             "true, nil"},
            {"dev.colour", "nil"},
            {"(function() dev.colour = 1 end)()", "!no setter for field colour"}});
}

TEST_F(UsbDevice, DescriptorFieldsAreWrittenInPlaceWithinTheirWidth)
{
    run(R"(config = dev:get_active_config_descriptor()
           endpoint = config.interface[1].altsetting[1].endpoint[1])");
    // MaxPower is one byte wide, so 300 is stored as 300 - 256 = 44. A numeric string is accepted
    // for a number.
    run("config.MaxPower = 300 endpoint.bInterval = '7' endpoint.extra = 'abc'");
    expect({{"config.MaxPower, endpoint.bInterval, endpoint.extra", "44, 7, abc"},
            {"config.interface[1].altsetting[1].endpoint[1].bInterval", "7"}});
    // The object that was given the bytes goes; the structure still points at them.
    run("config.interface[1].altsetting[1].extra = ('ke'):rep(2)");
    // rep builds the text at run time, so no constant in the script keeps it alive. The new
    // strings of similar length could reuse its memory if nothing held on to it.
    run("collectgarbage() collectgarbage() for i = 1, 1000 do local s = ('xy'):rep(2) .. i end");
    expect({{"config.interface[1].altsetting[1].extra", "keke"}});

    // Negative values wrap to the width of the field, so -1 becomes 255, and a number given for
    // extra is stored as its text.
    run("config.MaxPower = -1 endpoint.extra = 12");
    expect({{"config.MaxPower, endpoint.extra", "255, 12"},
            {"(function() config.MaxPower = true end)()",
             "!invalid value for field MaxPower (number expected, got boolean)"},
            {"(function() endpoint.extra = {} end)()", "!invalid value for field extra (string expected, got table)"},
            {"(function() config.interface = 1 end)()", "!no setter for field interface"},
            {"(function() config.interface[1].altsetting = 1 end)()", "!no setter for field altsetting"},
            {"(function() endpoint.endpoint = 1 end)()", "!no setter for field endpoint"},
            {"config.MaxPower", "255"}});
}

TEST_F(UsbDevice, CountsNeverReachPastTheArraysBehindThem)
{
    run(R"(config = dev:get_active_config_descriptor()
           interface = config.interface[1]
           setting = interface.altsetting[1])");
    // The limits are the sizes of the arrays: 1 interface, 2 alternate settings and 3 endpoints. A
    // larger count would make a reader run past the end.
    expect({{"(function() config.bNumInterfaces = 2 end)()", "!invalid value for field bNumInterfaces (0 to 1 here)"},
            {"(function() interface.num_altsetting = 3 end)()", "!(0 to 2 here)"},
            {"(function() interface.num_altsetting = -1 end)()", "!(0 to 2 here)"},
            {"(function() setting.bNumEndpoints = 200 end)()", "!(0 to 3 here)"}});

    // Lower counts shorten the lists; the library still releases everything it allocated, and its own extra bytes.
    run("setting.bNumEndpoints = 1 interface.num_altsetting = 1 setting.extra = 'mine' config.extra = 'x'");
    // The limit stays at 3 even after the count was lowered to 1, so it can be raised again.
    // Freeing the configuration also ends interface and setting, which point into its memory;
    // using them raises an error.
    expect({{"#setting.endpoint, #interface.altsetting, setting.extra, config.extra", "1, 1, mine, x"},
            {"(function() setting.bNumEndpoints = 3 end)()", ""},
            {"#setting.endpoint", "3"},
            {"config:free_config_descriptor()", ""},
            {"config:free_config_descriptor()",
             "!calling 'free_config_descriptor' on bad self (context has already been deinitialized)"},
            {"interface.num_altsetting", "!context has already been deinitialized"},
            {"setting.endpoint", "!context has already been deinitialized"},
            {"(function() setting.bNumEndpoints = 1 end)()", "!context has already been deinitialized"}});
}

TEST_F(UsbDevice, NestedObjectsKeepTheirConfigurationAlive)
{
    // The configuration was a temporary and endpoint is the one variable left, so the endpoint
    // itself has to keep that memory.
    run(R"(endpoint = dev:get_active_config_descriptor().interface[1].altsetting[1].endpoint[2]
           collectgarbage() collectgarbage())");
    expect({{"endpoint.bEndpointAddress, endpoint.wMaxPacketSize", "129, 64"}});
}

TEST_F(UsbDevice, HandlesClaimAndConfigure)
{
    openAndClaim();
    // A buffer of 5 holds four characters and the closing zero, hence Test; a length of 0 has no
    // room even for the zero. The raw string descriptor starts with its own length: 2 header bytes
    // plus four characters of 2 bytes make 10.
    expect({{"tostring(h):match('^device_handle: ') ~= nil, h:get_configuration()", "true, 1"},
            {"h:set_configuration(1), h:set_interface_alt_setting(0, 1), h:set_interface_alt_setting(0, 0)",
             "true, true, true"},
            {"h:claim_interface(4)", "!nil, LIBUSB_ERROR_"},
            {"h:clear_halt(0x81), h:reset_device()", "true, true"},
            {"h:kernel_driver_active(0), h:detach_kernel_driver(0)", "false, nil, LIBUSB_ERROR_NOT_FOUND, -5"},
            {"h:release_interface(0), h:claim_interface(0)", "true, true"},
            {"h:get_string_descriptor_ascii(2, 64), h:get_string_descriptor_ascii(1, 5)", "Echo Device, Test"},
            {"h:get_string_descriptor(3, 0x0409, 255) == '\\10\\3\\48\\0\\48\\0\\48\\0\\49\\0'", "true"},
            {"h:get_string_descriptor_ascii(1, 0)", "!bad argument #2 to 'get_string_descriptor_ascii' (length of "
                                                    "at least 1 expected)"},
            {"h.get_device(dev)", "!struct libusb_device_handle expected, got userdata"}});

    // String index 0 stands for the list of languages and holds no text. The unchanged count shows
    // that the call is refused before a request reaches the device.
    const int requests = device->controlRequestsSeen();
    expect({{"h:get_string_descriptor_ascii(0, 64)", "nil, LIBUSB_ERROR_INVALID_PARAM, -2"}});
    EXPECT_EQ(device->controlRequestsSeen(), requests);
}

TEST_F(UsbDevice, ReadsAnyDescriptorRaw)
{
    openAndClaim();
    // The type may be a number, a short name or the full LIBUSB_DT_ name, but a digit string such
    // as '2' is not taken for a number. Device and configuration replies become descriptor
    // objects, while a string descriptor comes back as bytes. A configuration read this way has no
    // parsed interface list or extra bytes, so those fields raise an error.
    expect({{"h:get_descriptor('device', 0, 18).idVendor, dev:get_device_descriptor().idVendor", "4617, 4617"},
            {"h:get_descriptor(usb.DT_CONFIG, 0, 9).wTotalLength, h:get_descriptor('LIBUSB_DT_CONFIG', 0, "
             "64).bNumInterfaces",
             "52, 1"},
            {"h:get_descriptor(3, 0, 255) == '\\4\\3\\9\\4'", "true"},
            {"tostring(h:get_descriptor(usb.descriptor_type.config, 0, 64)):match('^config_descriptor')",
             "config_descriptor"},
            {"h:get_descriptor('2', 0, 9)",
             "!bad argument #1 to 'get_descriptor' (enum libusb_descriptor_type expected, got string)"},
            {"h:get_descriptor('nothing', 0, 9)", "!enum libusb_descriptor_type expected, got string"},
            {"h:get_descriptor({}, 0, 9)", "!enum libusb_descriptor_type expected, got table"},
            // A reply too short for the descriptor's fixed part gives no object to read beyond it.
            {"h:get_descriptor('device', 0, 4)", "nil, LIBUSB_ERROR_IO, -1"},
            {"h:get_descriptor('config', 0, 9).interface", "!field interface is not available on a descriptor read "
                                                           "as bytes"},
            {"h:get_descriptor('config', 0, 64).extra", "!field extra is not available"},
            {"(function() h:get_descriptor('config', 0, 64).extra = 'x' end)()", "!field extra is not available"},
            {"h:get_descriptor(9, 0, 4)", "nil, LIBUSB_ERROR_PIPE, -9"}});

    // The module's own table decides which names are known.
    run("usb.descriptor_type = {mine = 1}");
    // Names are looked up at the time of the call, so mine works now and device is unknown.
    expect({{"h:get_descriptor('mine', 0, 18).bLength", "18"}, {"h:get_descriptor('device', 0, 18)", "!enum"}});
}

TEST_F(UsbDevice, ObjectsOfTheSameDeviceAreReleasedIndependently)
{
    openAndClaim();
    run(R"(other = h:get_device()
           desc = dev:get_device_descriptor())");
    // other holds a reference of its own, so releasing dev leaves it working, as it does desc and
    // h. A second release through the same object is refused.
    expect({{"other:get_device_address(), dev:unref_device()", "2"},
            {"dev:unref_device()", "!calling 'unref_device' on bad self (context has already been deinitialized)"},
            {"desc.idProduct, other:get_bus_number(), other:unref_device()", "1, 1"},
            {"h:get_configuration(), h:close()", "1"},
            {"h:close()", "!calling 'close' on bad self (context has already been deinitialized)"}});
    // These objects were released by hand already; collecting them must not release them again.
    run("h = nil other = nil collectgarbage()");
}

TEST_F(UsbDevice, MovesDataSynchronously)
{
    openAndClaim();
    // The order matters, since a read returns what the write before it sent. The number 12345 goes
    // out as its text, 5 bytes. The top bit of the request type sets the direction: with 0xc0 the
    // fifth argument is a length to read, with 0x40 it is data to write. A timeout with nothing
    // received gives an empty string, not nil, before the error.
    expect({{"h:bulk_transfer(0x01, 'abc')", "3"},
            {"h:bulk_transfer(0x81, 64, 1000)", "abc"},
            {"h:bulk_transfer(0x01, 12345, 1000), h:bulk_transfer(0x81, '64')", "5, 12345"},
            {"h:bulk_transfer(0x81, 64, 30)", ", LIBUSB_ERROR_TIMEOUT, -7"},
            {"h:control_transfer(0xc0, 1, 0, 0, 8)", "\x10\x20\x30\x40"},
            {"h:control_transfer(0x40, 1, 0, 0, 'xyz', 1000), h:control_transfer(0xc0, 1, 0, 0, 2)", "3, xy"},
            {"h:control_transfer(0xc0, 9, 0, 0, 8)", "nil, LIBUSB_ERROR_PIPE, -9"},
            {"h:interrupt_transfer(0x82, 8) == '\\222\\173\\190\\239'", "true"},
            {"h:bulk_transfer(0x01, {})", "!bad argument #2 to 'bulk_transfer' (string expected, got table)"},
            {"h:control_transfer(0x40, 1, 0, 0, 4)",
             "!bad argument #5 to 'control_transfer' (string expected, got number)"},
            {"h:control_transfer(0xc0, 1, 0, 0, '8')", "!(number expected, got string)"},
            {"h:control_transfer(0xc0, 1, 0, 0)", "!(number expected, got no value)"},
            // wLength has 16 bits: longer data is refused rather than cut.
            {"h:control_transfer(0x40, 1, 0, 0, string.rep('x', 65536))", "!data of at most 65535 bytes expected"},
            {"h:control_transfer(0xc0, 1, 0, 0, 65536)", "!a length of 0 to 65535 expected"}});

    // A read that times out still returns what arrived.
    run("assert(h:control_transfer(0x40, 3, 1, 0, '')) assert(h:bulk_transfer(0x01, '12345'))");
    expect({{"h:bulk_transfer(0x81, 64, 30)", "12345, LIBUSB_ERROR_TIMEOUT, -7"}});
}

TEST_F(UsbDevice, MovesDataAsynchronouslyWithLuaCallbacks)
{
    openAndClaim();
    // The callback notes status, data and whether it was given the very object that was submitted.
    // drain reads the global expected, which therefore has to be set first, and gives up after 100
    // rounds of 0.01 seconds, so a lost callback fails the checks instead of hanging the test.
    run(R"(seen = {}
           function make(endpoint, buffer)
               local t = usb.alloc_transfer()
               t.dev_handle = h
               t.endpoint = endpoint
               t.type = usb.TRANSFER_TYPE_BULK
               t.timeout = 1000
               t.buffer = buffer
               t.callback = function(transfer, data)
                   seen[#seen + 1] = string.format('%d %s %s', transfer.status, tostring(data),
                                                   tostring(transfer == t))
               end
               return t
           end
           function drain() for i = 1, 100 do if #seen >= expected then return end ctx:handle_events_timeout(0.01) end end
           out = make(0x01, 'hello')
           into = make(0x81, 16)
           expected = 2
           assert(out:submit())
           assert(into:submit())
           drain())");
    // For a write the callback's data is the number of bytes sent, 5; for a read it is the text
    // received. The read has nothing to return until hello is echoed, so it finishes second. The
    // buffer keeps its length of 16, and actual_length tells how much of it was filled.
    expect({{"seen[1], seen[2]", "0 5 true, 0 hello true"},
            {"into.actual_length, into.status == usb.transfer_status.completed", "5, true"},
            {"into.buffer:sub(1, 5), #into.buffer", "hello, 16"}});

    // Control transfers carry their setup packet at the start of the buffer.
    run(R"(control = make(0, string.char(0xc0, 1, 0, 0, 0, 0, 8, 0) .. string.rep('\0', 8))
           control.type = usb.TRANSFER_TYPE_CONTROL
           control.endpoint = 0
           control.callback = function(transfer, data) seen.control = transfer.actual_length end
           assert(control:submit())
           for i = 1, 100 do if seen.control then break end ctx:handle_events_timeout(0.01) end)");
    // The setup packet takes the first 8 bytes, so the reply starts at Lua index 9. The 4 in
    // actual_length counts the reply without the setup packet.
    expect({{"seen.control, control.buffer:sub(9, 12) == '\\16\\32\\48\\64'", "4, true"}});

    // Cancelling a read that waits reports it to the callback.
    run(R"(seen = {} expected = 1
           assert(into:submit())
           assert(into:cancel())
           drain())");
    // Status 3 is the cancelled state. No bytes had arrived, so there is an empty string between
    // the two spaces.
    expect({{"seen[1]", "3  true"}, {"into.status == usb.TRANSFER_CANCELLED", "true"}});
}

TEST_F(UsbDevice, ACallbackThatFailsLeavesItsTransferUsable)
{
    openAndClaim();
    // pcall keeps the two refused calls from ending the callback, and select(2, ...) takes their
    // messages. The second round submits the same transfer again after its callback has raised an
    // error.
    run(R"(calls = 0
           t = usb.alloc_transfer()
           t.dev_handle = h t.endpoint = 0x01 t.type = usb.TRANSFER_TYPE_BULK t.buffer = 'x'
           t.callback = function(transfer)
               calls = calls + 1
               refused = select(2, pcall(h.bulk_transfer, h, 0x81, 1))
               exitRefused = select(2, pcall(ctx.exit, ctx))
               error('callback broke')
           end
           for round = 1, 2 do
               assert(t:submit())
               for i = 1, 100 do if calls == round then break end ctx:handle_events_timeout(0.01) end
           end)");
    expect({{"calls", "2"},
            {"refused", "!synchronous transfers cannot be made inside a transfer callback"},
            {"exitRefused", "!a context cannot be exited inside a transfer callback"},
            {"#ctx:get_device_list()", "1"}});
}

TEST_F(UsbDevice, ASubmittedTransferKeepsWhatItUses)
{
    openAndClaim();
    // Nothing has been written yet, so this read stays in flight and the checks below meet a busy
    // transfer.
    run(R"(done = 0
           t = usb.alloc_transfer()
           t.dev_handle = h t.endpoint = 0x81 t.type = usb.TRANSFER_TYPE_BULK t.buffer = 8
           t.callback = function(transfer, data) done = done + 1 got = data end
           assert(t:submit()))");
    // libusb works with the transfer's memory and handle until it completes, so freeing it,
    // changing these fields or closing h is refused during that time.
    expect({{"t:submit()", "nil, LIBUSB_ERROR_BUSY, -6"},
            {"t:free()", "!free is refused while the transfer is in flight"},
            {"(function() t.buffer = 4 end)()", "!buffer cannot change while the transfer is in flight"},
            {"(function() t.dev_handle = h end)()", "!dev_handle cannot change while the transfer is in flight"},
            {"(function() t.type = 1 end)()", "!field type cannot change while the transfer is in flight"},
            {"h:close()", "!the handle cannot be closed while transfers on it are in flight"}});

    // The echo of first completes the waiting read. Its callback may run during the synchronous
    // write or in the loop, and the loop's test of done covers both.
    run(R"(assert(h:bulk_transfer(0x01, 'first'))
           for i = 1, 100 do if done > 0 then break end ctx:handle_events_timeout(0.01) end)");
    expect({{"done, got", "1, first"}});

    // Every script reference dropped: the transfer, its buffer and its handle wait for the library all the same.
    run(R"(t = usb.alloc_transfer()
           t.dev_handle = h t.endpoint = 0x01 t.type = usb.TRANSFER_TYPE_BULK t.buffer = 'later'
           t.callback = function(transfer, data) done = done + 1 got = data end
           assert(t:submit())
           t = nil h = nil
           collectgarbage() collectgarbage()
           for i = 1, 100 do if done > 1 then break end ctx:handle_events_timeout(0.01) end)");
    // done rises to 2 although the script had dropped t and h. A write reports its byte count, so
    // got is 5, the length of later.
    expect({{"done, got", "2, 5"}});
}

TEST_F(UsbDevice, NothingOutlivesItsContextsExit)
{
    openAndClaim();
    run(R"(config = dev:get_active_config_descriptor()
           interface = config.interface[1]
           desc = dev:get_device_descriptor()
           t = usb.alloc_transfer()
           t.dev_handle = h t.endpoint = 0x81 t.type = usb.TRANSFER_TYPE_BULK t.buffer = 8
           t.callback = function() called = true end
           assert(t:submit())
           ctx:exit())");
    // The exit cancels the waiting read but does not run its callback, so called stays nil. desc
    // can still be read, as it does not depend on the context.
    expect({{"dev:get_bus_number()", "!context has already been deinitialized"},
            {"h:get_configuration()", "!context has already been deinitialized"},
            {"config.bNumInterfaces", "!context has already been deinitialized"},
            {"interface.num_altsetting", "!context has already been deinitialized"},
            {"t:submit()", "!the transfer's dev_handle has been closed"},
            {"(function() t.dev_handle = h end)()", "!bad argument #2 to '?' (context has already been deinitialized)"},
            {"t.status == usb.TRANSFER_CANCELLED, called, desc.idVendor", "true, nil, 4617"},
            {"t:free()", ""}});
}

TEST_F(UsbDevice, ThePerPanelDefaultContextReleasesItsObjectsAtTheLastExit)
{
    run(R"(usb.init() usb.init()
           d = usb.get_device_list()[1]
           handle = usb.open_device_with_vid_pid(nil, 0x1209, 1))");
    // Two inits need two exits: after the first one d still answers, after the second d and handle
    // are both ended.
    expect({{"d:get_device_address(), handle:get_configuration()", "2, 1"},
            {"usb.exit()", ""},
            {"d:get_device_address()", "2"},
            {"usb.exit()", ""},
            {"d:get_device_address()", "!context has already been deinitialized"},
            {"handle:get_configuration()", "!context has already been deinitialized"},
            {"usb.get_device_list()", "!default context is not initialised"}});
}

TEST_F(UsbDevice, APanelClosesWithTransfersInFlight)
{
    openAndClaim();
    // Nothing is written to the device, so the read is still in flight when the panel closes, with
    // h and a second handle on the default context open as well. The callback raises an error
    // because it must not be called at that point.
    run(R"(t = usb.alloc_transfer()
           t.dev_handle = h t.endpoint = 0x81 t.type = usb.TRANSFER_TYPE_BULK t.buffer = 64
           t.callback = function() error('must not run while the panel closes') end
           assert(t:submit())
           usb.init()
           other = usb.open_device_with_vid_pid(nil, 0x1209, 1))");
    // The rig closes the panel, and with it the Lua state.
}
