/*
 * Plays the part of the ALSA sequencer with sets and queues in memory. play() cuts a message into
 * pieces, queues one for every reading port and raises the eventfd's count; whoever polls that
 * descriptor then fetches the pieces in order through snd_seq_event_input. Output runs the other
 * way, as hexadecimal text that collects until takeReceived(). One mutex guards the shared state,
 * and the eventfd's count equals the number of waiting pieces.
 */
#include "alsa/FakeSequencer.h"

#include <alsa/asoundlib.h>
#include <deque>
#include <mutex>
#include <set>
#include <sys/eventfd.h>

namespace
{
// With port 0 this is the address that FakeSequencer::identifier spells as "24-0".
constexpr int deviceClient = 24;
constexpr int pieceSize = 256;

struct Piece
{
    int port;
    std::vector<juce::uint8> bytes;
};

std::mutex mutex;
juce::String deviceName;
bool busy = false;
// The program's own ports, those the device sends to, and those it receives from.
std::set<int> ownPorts, readers, writers;
std::deque<Piece> waiting;
juce::StringArray received;
// As a semaphore, a read takes one off the count instead of clearing it, so one read stands for
// one piece and the descriptor stays readable while more wait. Non-blocking, so that an empty
// queue gives an error and not a hang.
const int numWaiting = eventfd(0, EFD_SEMAPHORE | EFD_NONBLOCK);

// Takes the mutex, which is not recursive, so the caller must not hold it. Connecting a port twice
// counts once.
int subscribe(std::set<int>& connections, int port)
{
    const std::lock_guard lock(mutex);
    if (busy)
        return -EBUSY;

    connections.insert(port);
    return 0;
}

unsigned sizeOf(const std::set<int>& connections)
{
    const std::lock_guard lock(mutex);
    return (unsigned) connections.size();
}
} // namespace

// ownPorts stays as it is, because those ports belong to the program and not to the device.
void FakeSequencer::plugIn(const juce::String& name)
{
    const std::lock_guard lock(mutex);
    deviceName = name;
    busy = false;
    readers.clear();
    writers.clear();
}

void FakeSequencer::setBusy(bool isBusy)
{
    const std::lock_guard lock(mutex);
    busy = isBusy;
}

void FakeSequencer::play(const juce::MidiMessage& message)
{
    const std::lock_guard lock(mutex);
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();

    // A SysEx message of 1002 bytes goes out as 256, 256, 256 and 234 bytes. With two readers
    // their pieces alternate in the queue. Without a reader nothing is queued.
    for (int start = 0; start < size; start += pieceSize)
        for (const int port : readers)
        {
            waiting.push_back({port, {data + start, data + std::min(start + pieceSize, size)}});
            eventfd_write(numWaiting, 1);
        }
}

juce::StringArray FakeSequencer::takeReceived()
{
    const std::lock_guard lock(mutex);
    return std::exchange(received, {});
}

int FakeSequencer::getNumConnections()
{
    return (int) (sizeOf(readers) + sizeOf(writers));
}

// --- Clients ---

int snd_seq_open(snd_seq_t** handle, const char*, int, int)
{
    *handle = reinterpret_cast<snd_seq_t*>(&mutex);
    // No function here looks at what the handle points to.
    return 0;
}

// clang-format off
int snd_seq_close(snd_seq_t*) { return 0; }
int snd_seq_nonblock(snd_seq_t*, int) { return 0; }
int snd_seq_set_client_name(snd_seq_t*, const char*) { return 0; }
int snd_seq_client_id(snd_seq_t*) { return 128; }

// --- Queries ---

int snd_seq_system_info(snd_seq_t*, snd_seq_system_info_t*) { return 0; }
int snd_seq_system_info_get_cur_clients(const snd_seq_system_info_t*) { return 1; }
int snd_seq_client_info_get_num_ports(const snd_seq_client_info_t*) { return 1; }
int snd_seq_port_info_get_read_use(const snd_seq_port_info_t*) { return (int) sizeOf(readers); }
int snd_seq_port_info_get_write_use(const snd_seq_port_info_t*) { return (int) sizeOf(writers); }
// clang-format on

int snd_seq_get_any_port_info(snd_seq_t*, int client, int port, snd_seq_port_info_t*)
{
    return client == deviceClient && port == 0 ? 0 : -ENOENT;
}

// Never reports an end, so a caller has to stop at the client count of 1 given above. The same
// holds for ports.
int snd_seq_query_next_client(snd_seq_t*, snd_seq_client_info_t* info)
{
    snd_seq_client_info_set_client(info, deviceClient);
    return 0;
}

int snd_seq_query_next_port(snd_seq_t*, snd_seq_port_info_t* info)
{
    const std::lock_guard lock(mutex);
    snd_seq_port_info_set_port(info, 0);
    snd_seq_port_info_set_name(info, deviceName.toRawUTF8());
    snd_seq_port_info_set_capability(info, SND_SEQ_PORT_CAP_SUBS_READ | SND_SEQ_PORT_CAP_SUBS_WRITE);
    return 0;
}

// --- Ports ---

int snd_seq_create_simple_port(snd_seq_t*, const char*, unsigned, unsigned)
{
    const std::lock_guard lock(mutex);
    int port = 0;
    // Takes the lowest free number, so that of a deleted port is used again.
    while (!ownPorts.insert(port).second)
        ++port;
    return port;
}

int snd_seq_delete_simple_port(snd_seq_t*, int port)
{
    const std::lock_guard lock(mutex);
    // A deleted port takes its connections with it, or getNumConnections would go on counting
    // them.
    for (auto* ports : {&ownPorts, &readers, &writers})
        ports->erase(port);
    return 0;
}

int snd_seq_connect_from(snd_seq_t*, int port, int, int)
{
    return subscribe(readers, port);
}

int snd_seq_connect_to(snd_seq_t*, int port, int, int)
{
    return subscribe(writers, port);
}

// --- Events: all are passed as SysEx events, whose bytes the library copies whatever they are ---

int snd_seq_event_output_direct(snd_seq_t*, snd_seq_event_t* event)
{
    const std::lock_guard lock(mutex);
    if (event->type == SND_SEQ_EVENT_SYSEX && writers.count(event->source.port) > 0)
        received.add(juce::String::toHexString(event->data.ext.ptr, (int) event->data.ext.len));
    return 0;
}

int snd_seq_poll_descriptors_count(snd_seq_t*, short)
{
    return 1;
}

int snd_seq_poll_descriptors(snd_seq_t*, pollfd* descriptors, unsigned, short events)
{
    descriptors[0] = {numWaiting, events, 0};
    return 1;
}

int snd_seq_event_input_pending(snd_seq_t*, int)
{
    // Nothing is buffered on this side, so a caller goes back to polling after each event.
    return 0;
}

int snd_seq_event_input(snd_seq_t*, snd_seq_event_t** result)
{
    // Static, because the caller gets a pointer to the event, and the event points into the
    // piece's bytes. Both hold until the next call.
    static Piece piece;
    static snd_seq_event_t event;

    const std::lock_guard lock(mutex);
    // The count and the queue change under the same mutex, so after a successful read there is a
    // front piece to take.
    if (eventfd_t one; eventfd_read(numWaiting, &one) < 0)
        return -EAGAIN;

    piece = std::move(waiting.front());
    waiting.pop_front();

    snd_seq_ev_set_sysex(&event, (unsigned) piece.bytes.size(), piece.bytes.data());
    // 128 is the client number that snd_seq_client_id reports; the port tells which input the
    // piece is for.
    snd_seq_ev_set_dest(&event, 128, (unsigned char) piece.port);
    *result = &event;
    return 0;
}
