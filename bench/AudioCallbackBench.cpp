#include "Floor.h"
#include "midi/NuvraModulator.h"
#include "support/PanelTest.h"

#include <thread>

namespace
{
/** A host's block: refilled before every callback, as the callback consumes it. */
struct Block
{
    explicit Block(int numEvents, int numSamples = 256) : audio(2, numSamples)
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

    juce::AudioBuffer<float> audio;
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

/** Plays blocks as a host does: one per period, with the message thread delivering what the panels posted (their
    received MIDI, the values that moved) in between. Back to back, with nothing delivered, the input threads would
    compete with the callback and the panels' queues would grow for ever, which no host lets happen.
*/
struct PacedHost
{
    /** The nanoseconds that the callback took. */
    double play(NuvraProcessor& processor, Block& block)
    {
        std::this_thread::sleep_until(due);
        const auto start = Clock::now();
        block.runThrough(processor);
        const auto end = Clock::now();

        deliverPosted();
        due = end + std::chrono::duration_cast<Clock::duration>(period);
        return std::chrono::duration<double, std::nano>(end - start).count();
    }

    static void deliverPosted()
    {
        bool reached = false;
        juce::MessageManager::callAsync([&reached] { reached = true; });
        while (!reached)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
    }

    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::duration<double> period{64.0 / 48000.0};
    Clock::time_point due = Clock::now();
};

/** Panels of 1,000 modulators that match the host's MIDI and pass it back, in 64-sample blocks. */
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
    Block block(64, 64), floorBlock(64, 64);
    for (auto* processor : {&rig.processor, &empty})
        processor->prepareToPlay(48000.0, block.audio.getNumSamples());

    // Work and floor take turns, so that both meet the same load and start from the same pause.
    PacedHost host;
    double workNanos = 0.0, floorNanos = 0.0;
    for (auto _ : state)
    {
        const double nanos = host.play(rig.processor, block);
        workNanos += nanos;
        floorNanos += host.play(empty, floorBlock);
        state.SetIterationTime(nanos * 1.0e-9);
    }

    const double iterations = (double) state.iterations();
    state.counters["floor_ns"] = floorNanos / iterations;
    state.counters["x_floor"] = workNanos / floorNanos;
    state.counters["pct_of_block"] = 100.0 * workNanos / iterations / (PacedHost::period.count() * 1.0e9);
}
BENCHMARK(AudioCallbackWithPanels)->ArgName("panels")->Arg(1)->Arg(8)->Iterations(1000)->UseManualTime();
} // namespace
