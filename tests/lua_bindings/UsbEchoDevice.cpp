/*
 * Builds a umockdev test bed with one USB device and answers the usbfs ioctls that arrive on its
 * node. A submitted request block becomes an Urb: control, interrupt and bulk OUT blocks finish at
 * once and go to the done queue, while bulk IN blocks queue in waiting until echoed bytes can fill
 * them. A later reap takes the front of done and writes the outcome into the client's memory. The
 * ioctl handler and the public queries share this state under one mutex.
 */
#include "UsbEchoDevice.h"

#include <umockdev.h>

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace
{
// Must name the same node as the N: and DEVNAME lines in description(), because the ioctl handler
// is attached by this path.
constexpr const char* devnode = "/dev/bus/usb/001/002";

// The descriptors as the device would send them: device, then the configuration with one interface in two
// alternate settings. Setting 0 carries a class-specific descriptor and three endpoints: bulk OUT 0x01, bulk IN
// 0x81 and interrupt IN 0x82.
constexpr unsigned char deviceDescriptor[] = {0x12, 0x01, 0x00, 0x02, 0xff, 0x00, 0x00, 0x40, 0x09,
                                              0x12, 0x01, 0x00, 0x00, 0x01, 0x01, 0x02, 0x03, 0x01};
constexpr unsigned char configDescriptor[] = {
    0x09, 0x02, 0x34, 0x00, 0x01, 0x01, 0x00, 0x80, 0x32,  // configuration 1, 100 mA
    0x09, 0x04, 0x00, 0x00, 0x03, 0xff, 0x00, 0x00, 0x00,  // interface 0, setting 0
    0x04, 0x24, 0x01, 0x02,                                // class-specific bytes
    0x07, 0x05, 0x01, 0x02, 0x40, 0x00, 0x00,              // bulk OUT
    0x07, 0x05, 0x81, 0x02, 0x40, 0x00, 0x00,              // bulk IN
    0x07, 0x05, 0x82, 0x03, 0x08, 0x00, 0x0a,              // interrupt IN
    0x09, 0x04, 0x00, 0x01, 0x00, 0xff, 0x00, 0x00, 0x00}; // interface 0, setting 1
// The third and fourth bytes of the configuration state its total length, so they must follow each
// change to the array: 9 + 9 + 4 + 3 * 7 + 9 = 52 = 0x34.
static_assert(sizeof(configDescriptor) == 0x34);

// String descriptor n is strings[n - 1], as number 0 is the language list. control() widens a
// string into a buffer with room for 32 characters, and its bound of 3 must follow the size of
// this array.
constexpr const char* strings[] = {"Test Maker", "Echo Device", "0001"};

constexpr unsigned char interruptReport[] = {0xde, 0xad, 0xbe, 0xef};

// Writes two lower-case digits per byte, high half first, so 0x0a becomes "0a"; the H: line of the
// device description takes binary data in this form.
std::string hex(const unsigned char* bytes, size_t size)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i)
    {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// The umockdev text form of the device: P is the sysfs path, N the node, E a uevent property, A a
// text attribute and H a binary one in hex. The descriptors attribute holds the device descriptor
// directly followed by the configuration, as in the kernel's sysfs file.
std::string description()
{
    return std::string("P: /devices/pci0000:00/0000:00:14.0/usb1/1-1\n"
                       "N: bus/usb/001/002\n"
                       "E: DEVNAME=/dev/bus/usb/001/002\n"
                       "E: DEVTYPE=usb_device\n"
                       "E: SUBSYSTEM=usb\n"
                       "E: BUSNUM=001\n"
                       "E: DEVNUM=002\n"
                       "A: busnum=1\n"
                       "A: devnum=2\n"
                       "A: speed=480\n"
                       "A: bConfigurationValue=1\n"
                       "A: bNumConfigurations=1\n"
                       "H: descriptors=") +
           hex(deviceDescriptor, sizeof(deviceDescriptor)) + hex(configDescriptor, sizeof(configDescriptor)) + "\n";
}
} // namespace

// The signal handler receives a raw pointer to this object, so it must stay at one address while
// attached; the owner keeps it on the heap for its whole life.
struct UsbEchoDevice::Emulation
{
    /** A submitted request block: what the device answers is written back into the client's memory when the
        client reaps it, on data resolved afresh then. */
    struct Urb
    {
        // Where the block lies in the client's memory. It serves as the block's identity:
        // discard() searches by it and reap() hands it back.
        unsigned long address = 0;
        unsigned char type = 0, endpoint = 0;
        int bufferLength = 0;
        std::vector<unsigned char> sent; // what the client's buffer held when it submitted
        // The status is 0 or a negative errno, as usbfs reports it. It is separate from the result
        // of the submitting ioctl, which succeeds even for a stalled request.
        int status = 0, actualLength = 0;
        std::vector<unsigned char> reply; // bytes for the client's buffer, from replyOffset on
        int replyOffset = 0;
    };

    Emulation()
    {
        GError* error = nullptr;
        // The device has to exist in the test bed before a handler can be attached to its node,
        // and the signal is connected before attaching so that the first ioctl already finds
        // onIoctl().
        testbed = umockdev_testbed_new();
        if (!umockdev_testbed_add_from_string(testbed, description().c_str(), &error))
            fail(error);

        handler = umockdev_ioctl_base_new();
        g_signal_connect(handler, "handle-ioctl", G_CALLBACK(onIoctl), this);
        if (!umockdev_testbed_attach_ioctl(testbed, devnode, handler, &error))
            fail(error);
    }

    ~Emulation()
    {
        // Detaching comes first, while the handler and the test bed are both still referenced.
        umockdev_testbed_detach_ioctl(testbed, devnode, nullptr);
        g_object_unref(handler);
        g_object_unref(testbed);
    }

    [[noreturn]] static void fail(GError* error)
    {
        // The text is copied before g_clear_error() frees it, since the exception outlives the
        // GError.
        const std::string message = error != nullptr ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("umockdev: " + message);
    }

    static gboolean onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self)
    {
        auto& emulation = *static_cast<Emulation*>(self);
        // Held across handle() and the completion, so the methods below must not lock again:
        // std::mutex is not recursive.
        const std::lock_guard<std::mutex> lock(emulation.mutex);
        int error = 0;
        const long result = emulation.handle(client, error);
        // Completes the client's ioctl with the result and errno, and syncs changes made to
        // resolved data back into its memory. TRUE then tells umockdev that the request has been
        // dealt with.
        umockdev_ioctl_client_complete(client, result, error);
        return TRUE;
    }

    /** A plain value argument behind the ioctl's pointer. */
    template <typename T>
    static T* resolve(UMockdevIoctlClient* client)
    {
        // The argument's own bytes are the client's pointer. Resolving offset 0 follows it and
        // yields a local copy of sizeof(T) bytes, so writing through the returned pointer reaches
        // the client on completion.
        auto* data = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, sizeof(T), nullptr);
        return data != nullptr ? reinterpret_cast<T*>(data->data) : nullptr;
    }

    // Returns the ioctl's result; refuse() sets the errno and yields the -1 that goes with it.
    // Expects the mutex to be held.
    long handle(UMockdevIoctlClient* client, int& error)
    {
        const auto request = umockdev_ioctl_client_get_request(client);
        auto refuse = [&error](int code)
        {
            error = code;
            return -1L;
        };

        switch (request)
        {
        // With NO_PACKET_SIZE_LIM and no scatter-gather or continuation flag, libusb sends a bulk
        // transfer as one block instead of splitting it, so one waiting Urb stands for a whole
        // read.
        case USBDEVFS_GET_CAPABILITIES:
            *resolve<uint32_t>(client) = USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_NO_PACKET_SIZE_LIM;
            return 0;
        case USBDEVFS_CLAIMINTERFACE:
        case USBDEVFS_RELEASEINTERFACE: return *resolve<unsigned int>(client) == 0 ? 0 : refuse(EINVAL);
        case USBDEVFS_SETINTERFACE:
        {
            const auto& setting = *resolve<usbdevfs_setinterface>(client);
            return setting.interface == 0 && setting.altsetting <= 1 ? 0 : refuse(EINVAL);
        }
        // Accepts the one existing configuration and the two values for "unconfigured". Nothing is
        // stored, so bConfigurationValue in sysfs stays 1.
        case USBDEVFS_SETCONFIGURATION:
        {
            const int value = *resolve<int>(client);
            return value == 1 || value == -1 || value == 0 ? 0 : refuse(EINVAL);
        }
        case USBDEVFS_CLEAR_HALT:
        case USBDEVFS_RESETEP:
        case USBDEVFS_RESET: return 0;
        case USBDEVFS_GETDRIVER:
        case USBDEVFS_IOCTL: return refuse(ENODATA);           // no kernel driver to report or detach
        case USBDEVFS_DISCONNECT_CLAIM: return refuse(ENOTTY); // an old kernel: the library claims instead
        case USBDEVFS_SUBMITURB: return submit(client) ? 0 : refuse(EINVAL);
        case USBDEVFS_DISCARDURB: return discard(client) ? 0 : refuse(EINVAL);
        // Both forms answer at once: even the blocking one gets EAGAIN when nothing is finished,
        // because handle() does not wait.
        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY: return done.empty() ? refuse(EAGAIN) : reap(client) ? 0 : refuse(EFAULT);
        default: return refuse(ENOTTY);
        }
    }

    bool submit(UMockdevIoctlClient* client)
    {
        auto* urbData =
            umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, sizeof(usbdevfs_urb), nullptr);
        if (urbData == nullptr)
            return false;
        const auto& fields = *reinterpret_cast<const usbdevfs_urb*>(urbData->data);

        Urb urb;
        urb.address = urbData->client_addr;
        urb.type = fields.type;
        urb.endpoint = fields.endpoint;
        urb.bufferLength = fields.buffer_length;
        if (fields.buffer_length > 0)
        {
            // Follows the buffer pointer inside the block. The bytes are copied for reads too, as
            // a control read carries its setup packet there.
            auto* buffer = umockdev_ioctl_data_resolve(urbData, offsetof(usbdevfs_urb, buffer),
                                                       (gsize) fields.buffer_length, nullptr);
            if (buffer == nullptr)
                return false;
            urb.sent.assign(buffer->data, buffer->data + fields.buffer_length);
        }

        switch (urb.type)
        {
        case USBDEVFS_URB_TYPE_CONTROL: control(urb); break;
        case USBDEVFS_URB_TYPE_BULK:
            if (urb.endpoint == 0x01)
            {
                // The write is queued as done before the reads it feeds, so the client reaps the
                // OUT block first and then the IN blocks it completed.
                echo.insert(echo.end(), urb.sent.begin(), urb.sent.end());
                urb.actualLength = urb.bufferLength;
                done.push_back(std::move(urb));
                serveWaiting();
                return true;
            }
            if (urb.endpoint != 0x81)
                return false;
            // A read joins the back of the queue even when echo has data, so earlier reads are
            // served first.
            waiting.push_back(std::move(urb));
            serveWaiting();
            return true;
        case USBDEVFS_URB_TYPE_INTERRUPT:
            if (urb.endpoint != 0x82)
                return false;
            // The report is ready at once and is cut to the buffer: a 2-byte read gets 0xde 0xad.
            urb.reply.assign(interruptReport,
                             interruptReport + std::min<size_t>((size_t) urb.bufferLength, sizeof(interruptReport)));
            urb.actualLength = (int) urb.reply.size();
            break;
        default: return false;
        }

        done.push_back(std::move(urb));
        return true;
    }

    /** Bulk reads take what the echo holds; in the waiting mode they complete only when full. */
    void serveWaiting()
    {
        // With 5 bytes in echo and two reads of 4, the first takes 4 and the second 1. The second
        // then completes short, or in the waiting mode stays at the front until 3 more bytes come.
        while (!waiting.empty() && !echo.empty())
        {
            auto& urb = waiting.front();
            const int count = std::min<int>(urb.bufferLength - urb.actualLength, (int) echo.size());
            urb.reply.insert(urb.reply.end(), echo.begin(), echo.begin() + count);
            echo.erase(echo.begin(), echo.begin() + count);
            urb.actualLength += count;

            // A read is short here only when echo has run dry, so stopping holds nobody up. The
            // partial bytes stay with the read for the next write or a discard.
            if (waitUntilFull && urb.actualLength < urb.bufferLength)
                break;
            done.push_back(std::move(urb));
            waiting.pop_front();
        }
    }

    // Has no return value: success, data and stall are recorded in the Urb and seen when it is
    // reaped.
    void control(Urb& urb)
    {
        // The buffer starts with the 8-byte setup packet, which is read below without further
        // checks. A shorter block is not counted as a request.
        if (urb.bufferLength < 8)
        {
            urb.status = -EINVAL;
            return;
        }

        const auto* setup = urb.sent.data();
        const unsigned char requestType = setup[0], request = setup[1];
        const int value = setup[2] | setup[3] << 8, index = setup[4] | setup[5] << 8;
        // The requested length is capped by the room after the setup packet, which keeps reads of
        // data and the later copy inside the buffer: wLength 255 in a 72-byte buffer gives 64.
        const int length = std::min(setup[6] | setup[7] << 8, urb.bufferLength - 8);
        const auto* data = setup + 8;
        ++controlRequests;
        urb.replyOffset = 8;

        // Cuts the answer to what was asked for, so a 9-byte request for the configuration gets
        // the first 9 of its 52 bytes. The actual length leaves out the setup packet.
        auto reply = [&](const unsigned char* source, int size)
        {
            urb.actualLength = std::min(size, length);
            urb.reply.assign(source, source + urb.actualLength);
        };

        if (requestType == 0x80 && request == 6)
        {
            // The high byte selects the kind and the low byte the number: 0x0302 is string 2,
            // "Echo Device". A combination not matched below falls through to the stall.
            const int type = value >> 8, number = value & 0xff;
            if (type == 1)
                return reply(deviceDescriptor, sizeof(deviceDescriptor));
            if (type == 2 && number == 0)
                return reply(configDescriptor, sizeof(configDescriptor));
            if (type == 3 && number == 0)
            {
                const unsigned char languages[] = {4, 3, 0x09, 0x04};
                return reply(languages, sizeof(languages));
            }
            if (type == 3 && number <= 3 && index == 0x0409)
            {
                // Each character takes two bytes, low byte first; the high ones stay zero from the
                // initialiser. "0001" gives 2 + 2 * 4 = 10 bytes, which is also the first byte.
                unsigned char text[2 + 64] = {0, 3};
                const char* ascii = strings[number - 1];
                const int size = (int) std::strlen(ascii);
                for (int i = 0; i < size; ++i)
                    text[2 + 2 * i] = (unsigned char) ascii[i];
                text[0] = (unsigned char) (2 + 2 * size);
                return reply(text, text[0]);
            }
        }
        else if (requestType == 0x40 && request == 1)
        {
            // Replaces the register together with its size: after a 2-byte write, a read returns 2
            // bytes at most.
            registerBytes.assign(data, data + length);
            urb.actualLength = length;
            return;
        }
        else if (requestType == 0xc0 && request == 1)
        {
            return reply(registerBytes.data(), (int) registerBytes.size());
        }
        else if (requestType == 0x40 && request == 3)
        {
            waitUntilFull = value == 1;
            return;
        }

        // Unknown requests and unknown descriptors end here; usbfs reports a stalled endpoint as
        // -EPIPE.
        urb.status = -EPIPE;
    }

    bool discard(UMockdevIoctlClient* client)
    {
        const auto* arg = umockdev_ioctl_client_get_arg(client);
        unsigned long address = 0;
        // Here the argument is itself the address of the block, so its bytes are taken as they are
        // and not followed.
        std::memcpy(&address, arg->data, std::min<size_t>(sizeof(address), (size_t) arg->data_len));

        for (auto it = waiting.begin(); it != waiting.end(); ++it)
            if (it->address == address)
            {
                // A discarded read still has to be reaped, so it moves to done with -ENOENT and
                // keeps the bytes it had received. A block that is already done is not found, and
                // the ioctl fails with EINVAL.
                it->status = -ENOENT;
                done.push_back(std::move(*it));
                waiting.erase(it);
                return true;
            }
        return false;
    }

    bool reap(UMockdevIoctlClient* client)
    {
        const Urb urb = std::move(done.front());
        done.pop_front();

        // Point the client's pointer at its request block, then fill that block in.
        auto* target = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, sizeof(void*), nullptr);
        if (target == nullptr)
            return false;
        auto address = urb.address;
        // Writes the block's address into the client's pointer variable; the next resolve follows
        // that new value to reach the block itself.
        umockdev_ioctl_data_update(target, 0, reinterpret_cast<guint8*>(&address), sizeof(address));

        auto* urbData = umockdev_ioctl_data_resolve(target, 0, sizeof(usbdevfs_urb), nullptr);
        if (urbData == nullptr)
            return false;
        auto& fields = *reinterpret_cast<usbdevfs_urb*>(urbData->data);
        fields.status = urb.status;
        fields.actual_length = urb.actualLength;

        // The reply fits behind replyOffset because control() and serveWaiting() limited it to
        // bufferLength. Writes and failed control requests have no reply and leave the buffer
        // alone.
        if (!urb.reply.empty())
        {
            auto* buffer =
                umockdev_ioctl_data_resolve(urbData, offsetof(usbdevfs_urb, buffer), (gsize) urb.bufferLength, nullptr);
            if (buffer == nullptr)
                return false;
            std::copy(urb.reply.begin(), urb.reply.end(), buffer->data + urb.replyOffset);
        }
        return true;
    }

    UMockdevTestbed* testbed = nullptr;
    UMockdevIoctlBase* handler = nullptr;

    mutable std::mutex mutex;
    // Bulk reads in order of submission, and finished blocks in the order the client will reap
    // them.
    std::deque<Urb> waiting, done;
    std::deque<unsigned char> echo;
    std::vector<unsigned char> registerBytes{0x10, 0x20, 0x30, 0x40};
    bool waitUntilFull = false;
    int controlRequests = 0;
};

UsbEchoDevice::UsbEchoDevice() : emulation(std::make_unique<Emulation>()) {}

// Defined here because the unique_ptr can destroy Emulation only where the type is complete.
UsbEchoDevice::~UsbEchoDevice() = default;

bool UsbEchoDevice::canEmulate()
{
    // umockdev_in_mock_environment() answers whether a test bed exists already, not whether one can.
    const char* preload = std::getenv("LD_PRELOAD");
    // LD_PRELOAD may list several libraries with paths and version suffixes, hence the search for
    // a part of the name.
    return preload != nullptr && std::strstr(preload, "libumockdev-preload") != nullptr;
}

std::string UsbEchoDevice::pendingEcho() const
{
    // Returns a copy made under the lock. Bytes already handed to a partly filled read have left
    // echo and are not included.
    const std::lock_guard<std::mutex> lock(emulation->mutex);
    return {emulation->echo.begin(), emulation->echo.end()};
}

int UsbEchoDevice::controlRequestsSeen() const
{
    const std::lock_guard<std::mutex> lock(emulation->mutex);
    return emulation->controlRequests;
}
