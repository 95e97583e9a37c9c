/*
 * Carries MIDI out of and into a panel. Outgoing messages go to the output device, if there is
 * one, and also to the host's queue if the panel sends there, unless output is paused. Incoming
 * messages are put in queues and an update is triggered; deliverReceivedMidi() then hands them to
 * the script methods and the listeners, stopping at a deadline and going on in a later round.
 */
#include "midi/NuvraMIDIDevice.h"
#include "midi/NuvraMidiMessage.h"
#include "midi/NuvraSysexProcessor.h"
#include "panel/NuvraPanelMIDISnapshot.h"
#include "panel/NuvraPanelMethods.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "shared/Listeners.h"
#include "shared/MidiUtilities.h"

namespace
{
/** Delivers what waits in the queue now, one at a time and outside the lock. A script may run a message loop and so
    come back here: the order still holds. What arrives meanwhile has posted an update of its own.
*/
template <typename Queue, typename Function>
void deliverWaiting(Queue& queue, const juce::CriticalSection& lock, Function&& deliver)
{
    const juce::ScopedLock scopedLock(lock);

    // The count is fixed at the start, so items added during delivery cannot keep this loop going.
    // The queue may also run empty early: with three waiting, a script called for the first may
    // come back here and deliver the other two.
    for (auto count = queue.size(); count > 0 && !queue.empty(); --count)
    {
        // Taken off the queue before the lock is released, or a nested call would deliver the same
        // item again.
        auto item = std::move(queue.front());
        queue.pop_front();

        const juce::ScopedUnlock unlock(lock);
        deliver(item);
    }
}
} // namespace

NuvraSysexProcessor* NuvraPanel::getSysexProcessor()
{
    return sysexProcessor.get();
}

void NuvraPanel::sendMidi(const NuvraMidiMessage& message, double timeMs)
{
    const auto& elements = message.getElements();
    // A single element takes the plain message path, which needs no buffer and checks the pause
    // itself. A message without elements sends nothing.
    if (elements.size() == 1)
        sendMidi(elements.begin()->message, timeMs);
    else if (elements.size() > 1 && !midiPausedOut)
    {
        // Loaded once into a local, so that the null check and the call use the same pointer even
        // if the output is changed meanwhile.
        if (auto* device = midiOutput.load())
            device->sendMidiBuffer(message.getMidiBuffer(), timeMs + globalMidiDelay);

        // The host's queue takes the elements as they are, without a buffer made for them.
        if (sendsToHost())
            manager.getProcessor().addMessageToOutputQueue(message);
    }
}

void NuvraPanel::sendMidi(const juce::MidiMessage& message, double timeMs)
{
    if (midiPausedOut)
        return;

    if (auto* device = midiOutput.load())
        device->sendMidiMessage(message, timeMs + globalMidiDelay);
    if (sendsToHost())
        manager.getProcessor().addMessageToOutputQueue(message);
}

void NuvraPanel::sendMidi(const juce::MidiBuffer& buffer, double timeMs)
{
    if (midiPausedOut)
        return;

    if (auto* device = midiOutput.load())
        device->sendMidiBuffer(buffer, timeMs + globalMidiDelay);
    if (sendsToHost())
        manager.getProcessor().addMidiBufferToOutputQueue(buffer);
}

// Takes raw bytes, so no message object has to be built here, and uses the host output's own entry
// for the audio thread. There is no caller's time, so the delay is the only time passed to the
// device.
void NuvraPanel::sendMidiFromAudioThread(const juce::uint8* data, int size)
{
    if (midiPausedOut)
        return;

    if (auto* device = midiOutput.load())
        device->sendMidiBytes(data, size, globalMidiDelay);
    if (sendsToHost())
        manager.getProcessor().getHostOutput().addFromAudioThread(data, size);
}

void NuvraPanel::sendPanelProgramChange()
{
    if (restoring)
        return;

    // Channels count from 1 here, so a stored 0 becomes 1 and anything above 16 becomes 16.
    const int channel = juce::jlimit(1, 16, (int) panelTree.getProperty(Ids::panelMidiOutputChannelDevice, 1));
    const int program = getProperty(Ids::panelMidiProgram);
    const int bankLsb = getProperty(Ids::panelMidiBankLsb);
    const int bankMsb = getProperty(Ids::panelMidiBankMsb);

    // Controllers 0 and 32 select the bank and must precede the program change, which is when a
    // device applies them. The masks keep seven bits: 130 goes out as 2.
    sendMidi(juce::MidiMessage::controllerEvent(channel, 0, bankMsb & 0x7f));
    sendMidi(juce::MidiMessage::controllerEvent(channel, 32, bankLsb & 0x7f));
    sendMidi(juce::MidiMessage::programChange(channel, program & 0x7f));

    // The script gets the stored numbers, not the masked ones.
    callMethod(programChangedMethod, program, bankLsb, bankMsb);
}

void NuvraPanel::sendSnapshot()
{
    // Requests made before the update runs merge into one snapshot.
    snapshot->triggerAsyncUpdate();
}

void NuvraPanel::queueMidiBuffer(const juce::MidiBuffer& buffer)
{
    receivedMidi.add(buffer);
    receivedUpdate.triggerAsyncUpdate();
}

void NuvraPanel::queueMidiMessage(const juce::uint8* data, int size)
{
    const NuvraMidiQueue::Event event{data, size};
    receivedMidi.add(&event, 1);
    receivedUpdate.triggerAsyncUpdate();
}

void NuvraPanel::queueMidiMessages(const std::vector<NuvraMidiQueue::Event>& events)
{
    if (events.empty())
        return;

    receivedMidi.add(events.data(), events.size());
    receivedUpdate.triggerAsyncUpdate();
}

void NuvraPanel::queueMultiMidiMessage(const NuvraMidiMessage& message)
{
    if (!methods[midiMultiReceivedMethod].isCallable())
        return;

    // Copied before the lock is taken, so the lock is held just for the push.
    auto copy = std::make_unique<NuvraMidiMessage>(message);
    {
        const juce::ScopedLock lock(receivedLock);
        receivedMultiMessages.push_back(std::move(copy));
    }
    receivedUpdate.triggerAsyncUpdate();
}

void NuvraPanel::deliverReceivedMidi()
{
    // These go ahead of the single messages and do not depend on the input pause.
    deliverWaiting(receivedMultiMessages, receivedLock,
                   [this](auto& message) { callMethod(midiMultiReceivedMethod, *message); });

    // Nobody to hand them to: dropped at once rather than one by one.
    if (midiPausedIn || (!methods[midiReceivedMethod].isCallable() && listeners.isEmpty()))
        return receivedMidi.discard();

    const double deadline = NuvraUpdateDispatcher::getRoundDeadline();
    const bool deliveredAll = receivedMidi.deliver(
        [this](const juce::MidiMessage& received)
        {
            // Asked again for each message, as a script may pause the input halfway; the remaining
            // ones are then passed to nobody.
            if (midiPausedIn)
                return;

            if (methods[midiReceivedMethod].isCallable())
            {
                // The script gets a message object of its own, while the listeners get the one
                // received.
                NuvraMidiMessage message(received);
                callMethod(midiReceivedMethod, message);
            }
            callNewestFirst(listeners, [&](Listener& listener) { listener.midiReceived(received, inputDevice); });
        },
        [deadline] { return juce::Time::getMillisecondCounterHiRes() >= deadline; });

    // The rest in the next round.
    if (!deliveredAll)
        receivedUpdate.triggerAsyncUpdate();
}
