#include "Floor.h"
#include "support/SessionHost.h"

#include <numeric>

namespace
{
constexpr int numControls = 1000;

/** The floor: a plain plug-in of the framework with the same buses, a host parameter and a slider for each of the
    panel's controls, its state kept as the framework's own plug-ins keep it. */
class PlainPlugin : public juce::AudioProcessor
{
public:
    PlainPlugin() : parameters(*this, nullptr, "PARAMETERS", makeLayout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (int i = 0; i < numControls; ++i)
            layout.add(std::make_unique<juce::AudioParameterInt>(juce::ParameterID("knob-" + juce::String(i), 1),
                                                                 "knob-" + juce::String(i), 0, 127, i % 128));
        return layout;
    }

    struct Editor : juce::AudioProcessorEditor
    {
        explicit Editor(PlainPlugin& owner) : AudioProcessorEditor(owner)
        {
            canvas.setBounds(0, 0, 40 * 40, (numControls + 39) / 40 * 40);
            for (int i = 0; i < numControls; ++i)
            {
                auto* slider =
                    sliders.add(new juce::Slider(juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow));
                slider->setBounds(i % 40 * 40, i / 40 * 40, 40, 40);
                canvas.addAndMakeVisible(slider);
                attachments.add(new juce::AudioProcessorValueTreeState::SliderAttachment(
                    owner.parameters, "knob-" + juce::String(i), *slider));
            }
            viewport.setViewedComponent(&canvas, false);
            addAndMakeVisible(viewport);
            setSize(800, 600);
        }

        void resized() override { viewport.setBounds(getLocalBounds()); }

        juce::Viewport viewport;
        juce::Component canvas;
        juce::OwnedArray<juce::Slider> sliders;
        juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> attachments;
    };

    const juce::String getName() const override { return "Plain"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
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

    void getStateInformation(juce::MemoryBlock& destination) override
    {
        if (const auto xml = parameters.copyState().createXml())
            copyXmlToBinary(*xml, destination);
    }

    void setStateInformation(const void* data, int size) override
    {
        if (const auto xml = getXmlFromBinary(data, size))
            parameters.replaceState(juce::ValueTree::fromXml(*xml));
    }

    juce::AudioProcessorValueTreeState parameters;
};

struct PlainSession
{
    ~PlainSession()
    {
        while (!instances.empty())
        {
            auto& [processor, editor] = instances.back();
            processor->editorBeingDeleted(editor.get());
            editor.reset();
            instances.pop_back();
        }
    }

    void add(const juce::MemoryBlock& state)
    {
        auto processor = std::make_unique<PlainPlugin>();
        processor->setStateInformation(state.getData(), (int) state.getSize());
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditorIfNeeded());
        editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible(true);
        instances.emplace_back(std::move(processor), std::move(editor));
    }

    std::vector<std::pair<std::unique_ptr<PlainPlugin>, std::unique_ptr<juce::AudioProcessorEditor>>> instances;
};

/** Of the sizes before the first, after the first and after the last instance: the bytes that each instance after
    the first adds, or with one instance what it adds to the process. */
double bytesPerInstance(const std::vector<double>& sizes, int count)
{
    return count == 1 ? sizes[1] - sizes[0] : (sizes.back() - sizes[1]) / (double) (count - 1);
}

/** A host opening a session of N instances, each restored with a panel of 1,000 sliders, its window open, then
    closing it. Reported: the load of the last instance over that of the first, the memory each instance costs over
    what a plain plug-in of the framework costs with the same controls (the floor), the longest that the message
    thread does not answer once the last has loaded, and the time to close them all over the time to load them. */
void SessionOpenAndClose(benchmark::State& state)
{
    const int count = (int) state.range(0);
    static const auto saved = SessionHost::makeState("Synth", numControls);
    static const auto plainSaved = []
    {
        PlainPlugin plugin;
        juce::MemoryBlock block;
        plugin.getStateInformation(block);
        return block;
    }();

    for (auto _ : state)
    {
        drainMessageQueue();
        std::vector<double> sizes{proportionalSetSize()}, loads, closes;
        double stall = 0.0;
        {
            SessionHost host;
            for (int i = 0; i < count; ++i)
            {
                loads.push_back(host.addInstance(saved));
                if (i == 0 || i == count - 1)
                    sizes.push_back(proportionalSetSize());
            }

            // A host's own timer from here on: the longest it waits is the stall.
            const MessageThreadWatch watch;
            const double drained = drainMessageQueue();
            juce::MessageManager::getInstance()->runDispatchLoopUntil(500);
            stall = std::max(drained, watch.getLongestGapSeconds());

            while (host.getNumInstances() > 0)
                closes.push_back(host.closeInstance());
        }
        drainMessageQueue();

        std::vector<double> plainSizes{proportionalSetSize()};
        {
            PlainSession plain;
            for (int i = 0; i < count; ++i)
            {
                plain.add(plainSaved);
                if (i == 0 || i == count - 1)
                    plainSizes.push_back(proportionalSetSize());
            }
            drainMessageQueue();
        }
        drainMessageQueue();

        const double loadTotal = std::accumulate(loads.begin(), loads.end(), 0.0);
        const double closeTotal = std::accumulate(closes.begin(), closes.end(), 0.0);
        const double bytes = bytesPerInstance(sizes, count), plainBytes = bytesPerInstance(plainSizes, count);
        state.SetIterationTime(loadTotal);
        state.counters["first_load_s"] = loads.front();
        state.counters["last_over_first"] = loads.back() / loads.front();
        state.counters["MiB_each"] = bytes / 1048576.0;
        state.counters["plain_MiB_each"] = plainBytes / 1048576.0;
        state.counters["x_floor"] = bytes / plainBytes;
        state.counters["stall_ms"] = stall * 1000.0;
        state.counters["close_over_load"] = closeTotal / loadTotal;
    }
}
BENCHMARK(SessionOpenAndClose)
    ->ArgName("instances")
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
