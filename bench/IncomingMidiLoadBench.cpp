#include "Floor.h"
#include "support/SessionHost.h"

#include <thread>

namespace
{
constexpr int numInstances = 8, numControls = 1000, automatedParameters = 8, incomingControllers = 4;
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

/** NUVRA_LOAD_SECONDS, else two minutes. */
double runSeconds()
{
    const auto text = juce::SystemStats::getEnvironmentVariable("NUVRA_LOAD_SECONDS", "120");
    return juce::jmax(1.0, text.getDoubleValue());
}

/** What the message thread went through while the session played. */
struct LoadFigures
{
    double longestGapMs = 0.0, busyShare = 0.0;
    juce::int64 blocks = 0, lateBlocks = 0;
};

/** Pumps the message loop as a host does, 20 ms at a time, for the time given, while something plays. The longest
    gap is the longer of the pump's longest return and a 10 ms timer's longest wait. */
LoadFigures pumpFor(double seconds)
{
    auto* messageManager = juce::MessageManager::getInstance();
    const MessageThreadWatch watch;
    const double start = juce::Time::getMillisecondCounterHiRes();
    double lastReturn = start, longestPumpGap = 0.0;
    while (lastReturn - start < seconds * 1000.0)
    {
        messageManager->runDispatchLoopUntil(20);
        const double now = juce::Time::getMillisecondCounterHiRes();
        longestPumpGap = std::max(longestPumpGap, now - lastReturn);
        lastReturn = now;
    }

    LoadFigures figures;
    figures.longestGapMs = std::max(longestPumpGap, watch.getLongestGapSeconds() * 1000.0);
    figures.busyShare = watch.getBusyShare();
    return figures;
}

LoadFigures playNuvraSession(double seconds)
{
    static const auto saved = SessionHost::makeState("Stream", numControls, true);
    SessionHost session(sampleRate, blockSize);
    for (int i = 0; i < numInstances; ++i)
        session.addInstance(saved);
    drainMessageQueue();

    session.startPlaying(automatedParameters, incomingControllers);
    auto figures = pumpFor(seconds);
    session.stopPlaying();

    const auto stats = session.getAudioStats();
    figures.blocks = stats.blocks;
    figures.lateBlocks = stats.lateBlocks;
    return figures;
}

/** The floor: a plain plug-in of the framework with a slider for each control, doing the same job in the least
    work: the audio side keeps the latest value of each knob, which incoming controllers and automation set, and
    the editor shows what changed once a frame. */
class PlainMatchingPlugin : public juce::AudioProcessor
{
public:
    /** As a host's automation reaches a plug-in. */
    void automate(int index, float value) { knobs[(size_t) index] = juce::roundToInt(value * 127.0f); }

    struct Editor : juce::AudioProcessorEditor, private juce::Timer
    {
        explicit Editor(PlainMatchingPlugin& owner) : AudioProcessorEditor(owner), plugin(owner)
        {
            canvas.setBounds(0, 0, 40 * 40, (numControls + 39) / 40 * 40);
            for (int i = 0; i < numControls; ++i)
            {
                auto* slider =
                    sliders.add(new juce::Slider(juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow));
                slider->setRange(0.0, 127.0, 1.0);
                slider->setValue(plugin.knobs[(size_t) i], juce::dontSendNotification);
                slider->setBounds(i % 40 * 40, i / 40 * 40, 40, 40);
                canvas.addAndMakeVisible(slider);
            }
            viewport.setViewedComponent(&canvas, false);
            addAndMakeVisible(viewport);
            setSize(800, 600);
            startTimerHz(60);
        }

        void resized() override { viewport.setBounds(getLocalBounds()); }

        void timerCallback() override
        {
            for (int i = 0; i < numControls; ++i)
                sliders[i]->setValue(plugin.knobs[(size_t) i], juce::dontSendNotification);
        }

        PlainMatchingPlugin& plugin;
        juce::Viewport viewport;
        juce::Component canvas;
        juce::OwnedArray<juce::Slider> sliders;
    };

    const juce::String getName() const override { return "Plain"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer& midi) override
    {
        for (const auto metadata : midi)
        {
            const auto message = metadata.getMessage();
            if (message.isController() && message.getChannel() == 1)
                for (int i = message.getControllerNumber(); i < numControls; i += 128)
                    knobs[(size_t) i] = message.getControllerValue();
        }
    }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return new Editor(*this); }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

private:
    std::array<std::atomic<int>, numControls> knobs{};
};

LoadFigures playPlainSession(double seconds)
{
    std::vector<std::pair<std::unique_ptr<PlainMatchingPlugin>, std::unique_ptr<juce::AudioProcessorEditor>>> plugins;
    for (int i = 0; i < numInstances; ++i)
    {
        auto plugin = std::make_unique<PlainMatchingPlugin>();
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        editor->setTopLeftPosition(24 * i, 24 * i);
        editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible(true);
        plugins.emplace_back(std::move(plugin), std::move(editor));
    }
    drainMessageQueue();

    // The same blocks as the session's: the automated parameters first, then the controllers.
    std::atomic<bool> playing{true};
    std::thread audioThread(
        [&]
        {
            using Clock = std::chrono::steady_clock;
            const auto period =
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(blockSize / sampleRate));
            juce::AudioBuffer<float> audio(2, blockSize);
            juce::MidiBuffer midi;
            midi.ensureSize(4096);
            auto due = Clock::now();
            for (int block = 1; playing; ++block)
            {
                std::this_thread::sleep_until(due);
                for (auto& plugin : plugins)
                {
                    for (int i = 0; i < automatedParameters; ++i)
                        plugin.first->automate(i, (float) ((block + i) % 128) / 127.0f);

                    midi.clear();
                    for (int i = 0; i < incomingControllers; ++i)
                        midi.addEvent(juce::MidiMessage::controllerEvent(1, i % 128, (block + i) % 128),
                                      i * blockSize / incomingControllers);
                    plugin.first->processBlock(audio, midi);
                }
                due = std::max(due + period, Clock::now() - period);
            }
        });

    const auto figures = pumpFor(seconds);
    playing = false;
    audioThread.join();

    for (auto& [plugin, editor] : plugins)
    {
        plugin->editorBeingDeleted(editor.get());
        editor.reset();
    }
    drainMessageQueue();
    return figures;
}

/** Eight instances, each with a panel of 1,000 sliders matched against the host's MIDI, their windows open, the host
    playing 256-sample blocks at 48 kHz in real time with 8 automated parameters and 4 incoming controllers a block
    (750 a second, some 8 sliders on each). Reported: the message thread's longest gap (goal under 250 ms) and its
    busy share (goal under half), against the same stream through the plain plug-in (the floor). Two minutes, and a
    quarter of that for the floor; NUVRA_LOAD_SECONDS changes that. */
void IncomingMidiStream(benchmark::State& state)
{
    const double seconds = runSeconds();
    for (auto _ : state)
    {
        const auto nuvra = playNuvraSession(seconds);
        // The floor holds steady sooner: a quarter of the time, at least 10 s.
        const auto plain = playPlainSession(std::min(seconds, std::max(10.0, seconds / 4.0)));

        state.SetIterationTime(seconds);
        state.counters["longest_gap_ms"] = nuvra.longestGapMs;
        state.counters["busy_percent"] = nuvra.busyShare * 100.0;
        state.counters["late_blocks"] = (double) nuvra.lateBlocks;
        state.counters["plain_gap_ms"] = plain.longestGapMs;
        state.counters["plain_busy_percent"] = plain.busyShare * 100.0;
        state.counters["x_floor"] = plain.busyShare > 0.0 ? nuvra.busyShare / plain.busyShare : 0.0;
    }
}
BENCHMARK(IncomingMidiStream)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
} // namespace
