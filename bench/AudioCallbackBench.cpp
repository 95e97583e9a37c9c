#include "Floor.h"
#include "midi/NuvraModulator.h"
#include "support/PanelTest.h"

namespace
{
/** A host's block: refilled before every callback, as the callback consumes it. */
struct Block
{
    explicit Block(int numEvents)
    {
        for (int i = 0; i < numEvents; ++i)
            events.addEvent(juce::MidiMessage::controllerEvent(1, i % 128, i % 128), i);
    }

    void refill()
    {
        midi.clear();
        midi.data.addArray(events.data);
    }

    void runThrough(NuvraProcessor& processor)
    {
        refill();
        processor.processBlock(audio, midi);
    }

    juce::AudioBuffer<float> audio{2, 256};
    juce::MidiBuffer events, midi;
};

void AudioCallbackWithoutPanels(benchmark::State& state)
{
    NuvraProcessor processor;
    processor.prepareToPlay(48000.0, 256);
    Block block((int) state.range(0));

    measureAgainstFloor(
        state, [&] { block.runThrough(processor); }, [&] { block.refill(); });
}
BENCHMARK(AudioCallbackWithoutPanels)->ArgName("events")->Arg(0)->Arg(16)->Arg(256);

/** Panels of 1,000 modulators that match the host's MIDI and pass it back. */
void AudioCallbackWithPanels(benchmark::State& state)
{
    PanelRig rig;
    for (int i = 0; i < state.range(0); ++i)
    {
        auto& panel = i == 0 ? rig.panel : rig.addPanel();
        panel.setProperty(Ids::panelMidiThruH2H, true);
        panel.setProperty(Ids::panelMidiInputFromHostCompare, true);

        for (int m = 0; m < 1000; ++m)
        {
            auto& modulator = *panel.createNewModulator(Ids::uiSlider);
            modulator.setProperty(Ids::name, "m" + juce::String(m));
            auto& message = modulator.getMainMidiMessage();
            message.setProperty(Ids::midiMessageType, CC);
            message.setProperty(Ids::midiMessageNuvraNumber, m % 128);
        }
    }

    NuvraProcessor empty;
    empty.prepareToPlay(48000.0, 256);
    Block block(64), floorBlock(64);

    measureAgainstFloor(
        state, [&] { block.runThrough(rig.processor); }, [&] { floorBlock.runThrough(empty); });
}
// Few enough blocks that the input threads, which are not paced by a sound card here, are left no endless backlog.
BENCHMARK(AudioCallbackWithPanels)->ArgName("panels")->Arg(1)->Arg(8)->Iterations(2000);
} // namespace
