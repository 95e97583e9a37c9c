#include "midi/NuvraPanelMIDIInputThread.h"

#include "midi/NuvraMIDIDeviceManager.h"
#include "midi/NuvraMidiInputComparator.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "shared/MidiUtilities.h"
#include "shared/NuvraMidiInserter.h"

namespace
{
// Waking a thread is a system call that costs the audio thread microseconds, once per panel and block. So while the
// host's blocks bring MIDI the thread looks at its queue this often by itself, and only after a quiet spell does it
// ask to be woken again.
constexpr double hostPollMs = 2.0;
constexpr double hostQuietMs = 100.0;
constexpr size_t smallQueueBytes = 8192;
constexpr size_t hostQueueBytes = 512 * 1024; // the audio thread cannot make room

/** A MidiBuffer searches from its start for every event that is added, and refuses events of 64 KB. */
constexpr int forwardingBufferBytes = 2048;

/** Marks a host block queued as a MidiBuffer's storage. */
constexpr int hostBlockTag = 1;

void takeEvents(NuvraMidiQueue& queue, std::vector<NuvraMidiQueue::Event>& events)
{
    events.clear();
    queue.drain(
        [&events](const NuvraMidiQueue::Event& event)
        {
            if (event.tag != hostBlockTag)
            {
                events.push_back(event);
                return;
            }

            // Each event of the block is its position, its size and its bytes; those before the block's start are
            // left out.
            constexpr int headerSize = midiBufferHeaderSize;
            for (const auto* at = event.data; at < event.data + event.size;)
            {
                const auto position = juce::readUnaligned<juce::int32>(at);
                const int size = juce::readUnaligned<juce::uint16>(at + sizeof(juce::int32));
                if (position >= 0 && size > 0)
                    events.push_back({at + headerSize, size, event.time});
                at += headerSize + size;
            }
        });
}
} // namespace

NuvraPanelMIDIInputThread::NuvraPanelMIDIInputThread(NuvraPanel& owner, NuvraMIDIDeviceType deviceType)
    : juce::Thread("PANEL MIDI INPUT THREAD"), panel(owner), type(deviceType),
      comparator(std::make_unique<NuvraMidiInputComparator>(owner, deviceType)), deviceQueue(smallQueueBytes),
      hostQueue(0)
{
    addListener(this);
    // A panel may match the host's MIDI before its threads are made.
    if (panel.getMidiOption(panelMidiInputFromHostCompare))
        prepareForHostMidi();
}

NuvraPanelMIDIInputThread::~NuvraPanelMIDIInputThread()
{
    jassert(!isThreadRunning());
    removeListener(this);
    closeInputDevice();
}

bool NuvraPanelMIDIInputThread::setInputDevice(const juce::String& deviceName)
{
    auto* found = panel.getManager().getMIDIDeviceManager().getDeviceByName(deviceName, inputDevice, true);
    listenTo(found);
    return found != nullptr;
}

void NuvraPanelMIDIInputThread::closeInputDevice()
{
    listenTo(nullptr);
}

void NuvraPanelMIDIInputThread::listenTo(NuvraMIDIDevice* newDevice)
{
    if (newDevice != nullptr)
    {
        newDevice->addUser();
        newDevice->addListener(this);
    }

    if (auto* former = device.exchange(newDevice))
    {
        if (former != newDevice)
            former->removeListener(this);
        former->removeUser();
    }
}

void NuvraPanelMIDIInputThread::rebuildComparator(bool dontRehash)
{
    comparator->clearComparator(dontRehash);
}

void NuvraPanelMIDIInputThread::removeModulator(NuvraModulator&)
{
    comparator->modulatorsChanged();
}

void NuvraPanelMIDIInputThread::midiChannelChanged(int channelKind)
{
    if (channelKind == panelMidiOutputChannelDevice)
        rebuildComparator(panel.getEditMode());
}

int NuvraPanelMIDIInputThread::getListenerInputMidiChannel()
{
    return panel.getMidiChannel(type == controllerDevice ? panelMidiControllerChannelDevice
                                                         : panelMidiInputChannelDevice);
}

void NuvraPanelMIDIInputThread::handleMIDIFromDevice(const juce::MidiMessage& message)
{
    if (message.getRawDataSize() == 1 && panel.getMidiOption(panelMidiRealtimeIgnore))
        return;

    if (!deviceQueue.pushGrowing({message.getRawData(), message.getRawDataSize(), message.getTimeStamp()}))
        ++numOverflowed;
    wakeSignal.signal();
}

void NuvraPanelMIDIInputThread::prepareForHostMidi()
{
    if (type == inputDevice)
        hostQueue.reserve(hostQueueBytes);
}

void NuvraPanelMIDIInputThread::handleMIDIFromHost(const juce::MidiBuffer& buffer)
{
    if (const int refused = hostQueue.pushStorage(buffer, juce::Time::getMillisecondCounter() * 0.001, hostBlockTag);
        refused > 0)
        numOverflowed += refused;

    // Once, at the end: woken earlier, the thread would compete with the audio thread for the queue.
    if (waitsForHostSignal.load())
        wakeSignal.signal();
}

void NuvraPanelMIDIInputThread::run()
{
    double lastHostMidiMs = -hostQuietMs;

    while (!threadShouldExit())
    {
        processInput();

        const double now = juce::Time::getMillisecondCounterHiRes();
        if (!hostEvents.empty())
            lastHostMidiMs = now;

        if (now - lastHostMidiMs < hostQuietMs)
        {
            wakeSignal.wait(hostPollMs);
            continue;
        }

        // Raised before the queue is looked at: what the audio thread queues from then on comes with a signal.
        waitsForHostSignal = true;
        if (!hostQueue.hasWaiting())
            wakeSignal.wait(idleWaitMs.load());
        waitsForHostSignal = false;
    }
    logWarning("NuvraPanelMIDIInputThread::run stopping");
}

void NuvraPanelMIDIInputThread::processInput()
{
    takeEvents(deviceQueue, deviceEvents);
    takeEvents(hostQueue, hostEvents);

    // Forwarding comes first, as matching may have to wait for a script.
    if (panel.getMidiOption(panelMidiThruD2D))
        forwardToDevice();
    if (panel.getMidiOption(panelMidiThruD2H))
        forwardToHost();

    comparator->matchMidiBuffer(deviceEvents);
    if (panel.getMidiOption(panelMidiInputFromHostCompare))
        comparator->matchMidiBuffer(hostEvents);

    if (const int count = numOverflowed.exchange(0); count > 0)
        logWarning("NuvraPanelMIDIInputThread::processInput had no room for incoming messages: " + juce::String(count));
}

void NuvraPanelMIDIInputThread::forwardToDevice()
{
    // What arrived together is sent together, so that the panel's delay is paid once for all of it.
    juce::MidiBuffer buffer;
    const auto flush = [&]
    {
        if (!buffer.isEmpty())
            panel.sendMidi(buffer, 0.0);
        buffer.clear();
    };

    for (const auto& event : deviceEvents)
    {
        if (buffer.data.size() + event.size > forwardingBufferBytes)
            flush();

        if (event.size > forwardingBufferBytes)
            panel.sendMidi(midiMessageFromBytes(event.data, event.size), 0.0);
        else
            buffer.addEvent(event.data, event.size, 0);
    }
    flush();
}

void NuvraPanelMIDIInputThread::forwardToHost()
{
    const bool channelize = panel.getMidiOption(panelMidiThruD2HChannelize);
    const int channel = juce::jlimit(1, 16, panel.getMidiChannel(panelMidiOutputChannelHost));

    for (const auto& event : deviceEvents)
    {
        auto message = midiMessageFromBytes(event.data, event.size);
        if (channelize)
            message.setChannel(channel); // leaves system messages alone
        panel.getManager().getProcessor().addMessageToOutputQueue(message);
    }
}
