/*
 * Keeps MIDI messages in a schedule ordered by due time, from which one background thread hands
 * them to the port. Ordinary sends enter the schedule directly under scheduleLock; those from the
 * audio thread pass through a queue that is emptied into it before the next send or take. The port
 * has to be set before the thread starts and is released only after the thread has been stopped.
 */
#include "midi/NuvraMidiSender.h"

#include "plugin/NuvraLog.h"
#include "shared/MidiUtilities.h"

namespace
{
constexpr double samplesPerMs = 44.1;
constexpr double idleWaitMs = 500.0;

/** Events of a buffer that are closer than this belong together, like the parts of an NRPN. */
constexpr double burstGapMs = 1.0;

/** Closing sends slightly ahead of time, so as not to cut such a burst in two. */
constexpr double closingLookAheadMs = 10.0;

double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}
} // namespace

NuvraMidiSender::NuvraMidiSender(const juce::String& deviceName)
    : juce::Thread("MIDI OUTPUT THREAD"), logLabel(deviceName + "[JUCE]")
{
}

NuvraMidiSender::~NuvraMidiSender()
{
    disconnect();
}

void NuvraMidiSender::connect(std::unique_ptr<NuvraMidiPorts::Output> newPort)
{
    // Here rather than at closing, when a send may still be on its way in.
    if (port == nullptr)
    {
        const juce::ScopedLock lock(scheduleLock);
        audioThreadQueue.clear();
        schedule.clear();
        sendClock = endOfLastSend = 0.0;
    }

    {
        const juce::ScopedLock lock(portLock);
        // The former port is now in newPort and closes when this method returns, outside portLock.
        port.swap(newPort);
    }
    startThread(Priority::highest);
}

void NuvraMidiSender::disconnect()
{
    if (port == nullptr)
        return;

    signalThreadShouldExit();
    wakeSignal.signal();
    stopThread(5000);

    // Runs on the caller, as the thread has been stopped. A message due in 8 ms still goes out;
    // one due in 500 ms stays behind and is counted below.
    sendDueMessages(now() + closingLookAheadMs);
    port.reset();

    const juce::ScopedLock lock(scheduleLock);
    if (!schedule.empty())
        logWarning("NuvraMIDIDevice::closeDevice " + logLabel +
                   " closed with messages not sent: " + juce::String(schedule.size()));
}

void NuvraMidiSender::send(const juce::MidiMessage& message, double delayMs)
{
    if (message.getRawDataSize() <= 0)
        return;

    const juce::ScopedLock lock(scheduleLock);
    // What the audio thread queued earlier is placed first, so this message can't overtake it.
    // Equal due times keep their order of insertion.
    scheduleAudioThreadMessages();
    schedule.emplace(startOfNextSend(delayMs), message);
    wakeSignal.signal();
}

void NuvraMidiSender::send(const juce::MidiBuffer& buffer, double delayMs)
{
    if (buffer.isEmpty())
        return;

    const juce::ScopedLock lock(scheduleLock);
    scheduleAudioThreadMessages();
    const double start = startOfNextSend(delayMs);

    // With start at 1000, samples 0, 22 and 44 fall due at 1000, 1000.5 and just under 1001, so
    // endOfLastSend follows to the third. Sample 44100 is due at 2000 and leaves it there.
    for (const auto event : buffer)
    {
        const double due = start + juce::jmax(0, event.samplePosition) / samplesPerMs;
        schedule.emplace(due, event.getMessage());

        // Later sends wait for the opening burst, but not for a note-off that is planned for a second from now.
        if (due - endOfLastSend < burstGapMs)
            endOfLastSend = due;
    }
    wakeSignal.signal();
}

void NuvraMidiSender::sendFromAudioThread(const juce::uint8* data, int size, double delayMs)
{
    // A full queue drops the message; the count is logged later, outside this call.
    if (!audioThreadQueue.push({data, size, delayMs}))
        ++numOverflowed;
    wakeSignal.signal();
}

void NuvraMidiSender::run()
{
    while (!threadShouldExit())
    {
        sendDueMessages(now());
        wakeSignal.wait(timeUntilNextMessage());
    }
}

void NuvraMidiSender::scheduleAudioThreadMessages()
{
    audioThreadQueue.drain(
        [this](const NuvraMidiQueue::Event& event)
        { schedule.emplace(startOfNextSend(event.time), midiMessageFromBytes(event.data, event.size)); });
}

// Needs scheduleLock. With sendClock at 1000 and a delay of 50, a call at 1020 gives 1050; one at
// 1200 restarts the clock and gives 1250. A later endOfLastSend wins over both.
double NuvraMidiSender::startOfNextSend(double delayMs)
{
    const double delay = delayMs > 0.0 ? delayMs : 0.0;

    if (const double time = now(); time > sendClock + delay)
        sendClock = time;

    sendClock += delay;
    endOfLastSend = juce::jmax(endOfLastSend, sendClock);
    return endOfLastSend;
}

std::optional<juce::MidiMessage> NuvraMidiSender::takeDueMessage(double time)
{
    const juce::ScopedLock lock(scheduleLock);
    scheduleAudioThreadMessages();

    if (schedule.empty() || schedule.begin()->first > time)
        return std::nullopt;

    return std::move(schedule.extract(schedule.begin()).mapped());
}

void NuvraMidiSender::sendDueMessages(double time)
{
    while (const auto message = takeDueMessage(time))
    {
        NuvraLog::logMidiOutput(logLabel, *message);

        // Taken per message, with scheduleLock already released: a slow driver holds up connect,
        // but no send.
        const juce::ScopedLock lock(portLock);
        port->send(*message);
    }
    reportOverflow();
}

double NuvraMidiSender::timeUntilNextMessage()
{
    const juce::ScopedLock lock(scheduleLock);
    return schedule.empty() ? idleWaitMs : juce::jmin(idleWaitMs, schedule.begin()->first - now());
}

void NuvraMidiSender::reportOverflow()
{
    // Reads and clears in one step, so a drop counted meanwhile reaches the next report.
    if (const int count = numOverflowed.exchange(0); count > 0)
        logWarning("NuvraMIDIDevice::sendMidiBytes " + logLabel +
                   " had no room for messages from the host: " + juce::String(count));
}
