#pragma once

#include "midi/NuvraMidiPorts.h"
#include "shared/NuvraMidiQueue.h"
#include "shared/Threading.h"

#include <map>

/** The sending thread of an output device. It paces what it is given, so that no caller waits for the driver.

    Each send leaves its delay after the send before it, or after the call when that is later, and never overtakes it.
*/
class NuvraMidiSender : private juce::Thread
{
public:
    explicit NuvraMidiSender(const juce::String& deviceName);
    ~NuvraMidiSender() override;

    /** Starts sending to the port, or carries on with it in place of the present one. */
    void connect(std::unique_ptr<NuvraMidiPorts::Output> newPort);

    /** Sends what is due, drops what is not and closes the port. */
    void disconnect();

    void send(const juce::MidiMessage& message, double delayMs);

    /** Sample positions count at 44100 a second from the start of the send. */
    void send(const juce::MidiBuffer& buffer, double delayMs);

    /** Neither allocates nor waits. */
    void sendFromAudioThread(const juce::uint8* data, int size, double delayMs);

private:
    void run() override;

    void scheduleAudioThreadMessages();
    double startOfNextSend(double delayMs);
    std::optional<juce::MidiMessage> takeDueMessage(double time);
    void sendDueMessages(double time);
    double timeUntilNextMessage();
    void reportOverflow();

    const juce::String logLabel;

    juce::CriticalSection portLock;
    std::unique_ptr<NuvraMidiPorts::Output> port;

    // Times are those of juce::Time::getMillisecondCounterHiRes.
    juce::CriticalSection scheduleLock;
    std::multimap<double, juce::MidiMessage> schedule;
    double sendClock = 0.0;
    double endOfLastSend = 0.0;

    NuvraMidiQueue audioThreadQueue{256 * 1024}; // drained under scheduleLock; an event's time is its delay
    std::atomic<int> numOverflowed{0};
    NuvraWakeSignal wakeSignal;

    JUCE_DECLARE_NON_COPYABLE(NuvraMidiSender)
};
