#pragma once

#include <memory>
#include <string>

/** An emulated USB device that libusb finds through umockdev's preload: a vendor-specific device with one
    interface (alternate settings 0 and 1), a bulk endpoint pair that echoes what it receives, an interrupt
    endpoint and a few vendor requests. The test program must run under libumockdev-preload.

    Vendor requests: 0x40/0x01 stores its data as the register, 0xc0/0x01 reads the register back; 0x40/0x03 with
    wValue 1 makes bulk reads wait until their buffer is full (so that a time-out returns what came so far).
    Anything else stalls. */
class UsbEchoDevice
{
public:
    static constexpr int vendorId = 0x1209, productId = 0x0001;

    UsbEchoDevice();
    ~UsbEchoDevice();

    /** True when the process runs under the preload, without which no device can be emulated. */
    static bool canEmulate();

    /** Bytes that the bulk IN endpoint will send next. */
    std::string pendingEcho() const;

    /** How many control requests reached the device. */
    int controlRequestsSeen() const;

private:
    struct Emulation;
    std::unique_ptr<Emulation> emulation;
};
