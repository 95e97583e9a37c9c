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
}

NuvraPanelProcessor::~NuvraPanelProcessor()
{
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
    if (panel.getMidiOption(panelMidiInputFromHostCompare))
        panel.getMidiInputThread().handleMIDIFromHost(hostMidi);

    if (audioHook.isCallable())
    {
        const NuvraPanel::ScopedModulatorUse use(panel);
        panel.getMethodManager().call(audioHook, hostMidi, position);
    }

    NuvraLog::queueHostMidi(hostMidi, NuvraLog::MidiIn);

    if (panel.getMidiOption(panelMidiThruH2D | panelMidiThruH2H))
    {
        NuvraMidiInserter inserter(passThrough);
        for (const auto event : hostMidi)
            route(event, inserter);
    }
}

void NuvraPanelProcessor::route(const juce::MidiMessageMetadata& event, NuvraMidiInserter& passThrough)
{
    // Only channel messages are ever changed, and they fit on the stack.
    juce::uint8 copy[3];
    const bool hasChannel = event.data[0] < 0xf0 && event.numBytes <= (int) sizeof(copy);
    const juce::uint8* data = event.data;
    if (hasChannel)
        data = static_cast<const juce::uint8*>(std::memcpy(copy, event.data, (size_t) event.numBytes));

    const auto channelize = [&](int option, int channelKind)
    {
        if (hasChannel && panel.getMidiOption(option))
            copy[0] = (juce::uint8)((copy[0] & 0xf0) | (juce::jlimit(1, 16, panel.getMidiChannel(channelKind)) - 1));
    };

    if (panel.getMidiOption(panelMidiThruH2D))
    {
        channelize(panelMidiThruH2DChannelize, panelMidiOutputChannelDevice);
        panel.sendMidiFromAudioThread(data, event.numBytes);
    }

    if (panel.getMidiOption(panelMidiThruH2H))
    {
        channelize(panelMidiThruH2HChannelize, panelMidiOutputChannelHost);
        passThrough.add(data, event.numBytes, event.samplePosition);
    }
}
