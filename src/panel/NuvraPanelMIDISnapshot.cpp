#include "panel/NuvraPanelMIDISnapshot.h"

#include "components/NuvraComponent.h"
#include "lua/NuvraLuaMethodManager.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "shared/MidiUtilities.h"

namespace
{
bool belongsInSnapshot(const NuvraModulator& modulator)
{
    auto* component = modulator.getComponent();
    if (modulator.isStatic() || component == nullptr || modulator.getProperty(Ids::modulatorExcludeFromSnapshot))
        return false;

    return component->getRadioGroupId() < 1 || component->getToggleState();
}
} // namespace

NuvraPanelMIDISnapshot::NuvraPanelMIDISnapshot(NuvraPanel& owner) : Thread("MIDI Snapshot"), panel(owner) {}

NuvraPanelMIDISnapshot::~NuvraPanelMIDISnapshot()
{
    stop();
}

void NuvraPanelMIDISnapshot::stop()
{
    cancelPendingUpdate();
    stopTimer();
    stopThread(-1);
}

void NuvraPanelMIDISnapshot::handleAsyncUpdate()
{
    stop();
    collect();
    panel.getMethodManager().call(beforeMethod, buffer);
    startThread();
    startTimer(100);
}

void NuvraPanelMIDISnapshot::collect()
{
    buffer.clear();

    for (auto* modulator : panel.getModulators())
        if (belongsInSnapshot(*modulator))
        {
            const auto& message = modulator->getMainMidiMessage();
            const NuvraMidiMessage::ScopedLock lock(message);

            // Joined whole, because a MidiBuffer searches from its start for every event that is added.
            juce::MidiBuffer parts;
            appendMessageArrayData(parts, message);
            buffer.data.addArray(parts.data);
        }
}

void NuvraPanelMIDISnapshot::run()
{
    for (const auto event : buffer)
    {
        if (threadShouldExit())
            return;

        panel.sendMidi(event.getMessage());
        wait(delayMs);
    }
}

void NuvraPanelMIDISnapshot::timerCallback()
{
    if (isThreadRunning())
        return;

    stopTimer();
    panel.getMethodManager().call(afterMethod, buffer);
}
