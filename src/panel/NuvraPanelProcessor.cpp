/*
 * Handles a panel's share of the host's audio block: it compares the incoming MIDI, runs the audio
 * hook, logs the events and passes them on. The object is registered with the processor only while
 * a host option is on. For each event processBlock() asks route(), which itself sends to the
 * device and returns the status byte to pass back to the host, or -1 for nothing.
 */
#include "panel/NuvraPanelProcessor.h"

#include "lua/NuvraLuaMethodManager.h"
#include "midi/NuvraPanelMIDIInputThread.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "shared/NuvraMidiInserter.h"

namespace
{
constexpr int hostOptions = panelMidiInputFromHost | panelMidiOutputToHost | panelMidiThruH2H | panelMidiThruH2D;

constexpr int headerSize = midiBufferHeaderSize;

// Channel messages fit on the stack.
constexpr int maxChannelMessageSize = 3;
} // namespace

NuvraPanelProcessor::~NuvraPanelProcessor()
{
    // The processor holds a pointer to this object, so it has to let go before the object is gone.
    panel.getManager().getProcessor().removePanelProcessor(this);
}

void NuvraPanelProcessor::midiOptionChanged(int option)
{
    if ((option & hostOptions) == 0)
        return;

    auto& processor = panel.getManager().getProcessor();
    if (panel.getMidiOption(hostOptions))
        processor.addPanelProcessor(this);
    else
        processor.removePanelProcessor(this);
}

void NuvraPanelProcessor::processBlock(juce::MidiBuffer& hostMidi, juce::MidiBuffer& passThrough,
                                       const juce::AudioPlayHead::CurrentPositionInfo& position)
{
    // Comes before the hook, so the comparison gets the host's events as they arrived, whatever
    // the script does with the buffer.
    if (panel.getMidiOption(panelMidiInputFromHostCompare))
        panel.getMidiInputThread().handleMIDIFromHost(hostMidi);

    if (audioHook.isCallable())
    {
        // Keeps a modulator that is removed meanwhile from being deleted under the running hook.
        const NuvraPanel::ScopedModulatorUse use(panel);
        panel.getMethodManager().call(audioHook, hostMidi, position);
    }

    NuvraLog::queueHostMidi(hostMidi, NuvraLog::MidiIn);

    if (!panel.getMidiOption(panelMidiThruH2D | panelMidiThruH2H))
        return;

    // The host's events are in order of time, so those passed back are appended whole, header and all, and a run of
    // them that needs no change is appended at once.
    auto& out = passThrough.data;
    // The run points into the host's buffer and is empty when both ends are equal. The host's
    // buffer must not change while the loop runs.
    const juce::uint8* runStart = nullptr;
    const juce::uint8* runEnd = nullptr;
    const auto flush = [&]
    {
        if (runStart != runEnd)
            out.addArray(runStart, (int) (runEnd - runStart));
        runStart = runEnd = nullptr;
    };

    for (const auto event : hostMidi)
    {
        // An event's data pointer stands at the message bytes; its time and size lie just before
        // them in the buffer.
        const auto* record = event.data - headerSize;
        const auto* recordEnd = event.data + event.numBytes;
        const int status = route(event);

        if (status < 0)
            flush();
        else if (status == event.data[0])
        {
            // If A, B and C pass unchanged and D gets a new channel, A to C are appended in one
            // go, D on its own, and the next unchanged event starts a new run.
            if (runEnd != record)
            {
                flush();
                runStart = record;
            }
            runEnd = recordEnd;
        }
        else
        {
            flush();
            out.addArray(record, (int) (recordEnd - record));
            // Only the copy is altered. With 100 bytes in the output after a three-byte message,
            // its status byte is at index 97.
            out.set(out.size() - event.numBytes, (juce::uint8) status);
        }
    }
    // The last run is still waiting when the loop ends.
    flush();
}

int NuvraPanelProcessor::route(const juce::MidiMessageMetadata& event)
{
    // Only the status byte of a channel message is ever changed.
    const bool hasChannel = event.data[0] < 0xf0 && event.numBytes <= maxChannelMessageSize;
    int status = event.data[0];

    // Swaps the low four bits for the channel: status 0x93 with channel 5 becomes 0x90 | 4, which
    // is 0x94.
    const auto channelize = [&](int option, int channelKind)
    {
        if (hasChannel && panel.getMidiOption(option))
            status = (status & 0xf0) | (juce::jlimit(1, 16, panel.getMidiChannel(channelKind)) - 1);
    };

    if (panel.getMidiOption(panelMidiThruH2D))
    {
        channelize(panelMidiThruH2DChannelize, panelMidiOutputChannelDevice);
        if (status == event.data[0])
            panel.sendMidiFromAudioThread(event.data, event.numBytes);
        else
        {
            // The status can differ only for messages with a channel, which are at most three
            // bytes long, so the copy fits.
            juce::uint8 copy[maxChannelMessageSize];
            std::memcpy(copy, event.data, (size_t) event.numBytes);
            copy[0] = (juce::uint8) status;
            panel.sendMidiFromAudioThread(copy, event.numBytes);
        }
    }

    // The event may have gone to the device by now; nothing of it goes back to the host.
    if (!panel.getMidiOption(panelMidiThruH2H))
        return -1;

    channelize(panelMidiThruH2HChannelize, panelMidiOutputChannelHost);
    return status;
}
