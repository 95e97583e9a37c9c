#include "ControlGrid.h"
#include "components/NuvraSlider.h"
#include "midi/NuvraMIDIDevice.h"
#include "midi/NuvraMIDIDeviceManager.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/ModulatorRig.h"
#include "support/VirtualPorts.h"

#include <chrono>

namespace
{
/** The bytes of a message kind written by hand, as the device queue takes them. */
void pushCc(NuvraMIDIDevice& device, int value)
{
    const juce::uint8 bytes[] = {0xb0, 7, (juce::uint8) value};
    device.sendMidiMessage(juce::MidiMessage(bytes, 3), 0.0);
}

void pushNrpn(NuvraMIDIDevice& device, int value)
{
    const juce::uint8 bytes[] = {
        0xb0, 99, 2, 0xb0, 98, 44, 0xb0, 6, (juce::uint8)(value >> 7), 0xb0, 38, (juce::uint8)(value & 0x7f)};
    juce::MidiBuffer buffer;
    for (int i = 0; i < 12; i += 3)
        buffer.addEvent(bytes + i, 3, 0);
    device.sendMidiBuffer(buffer, 0.0);
}

void pushSysEx(NuvraMIDIDevice& device, int value)
{
    const auto checksum = (juce::uint8)(-(0x40 + 0x7f + value) & 0x7f);
    const juce::uint8 bytes[] = {0xf0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7f, (juce::uint8) value, checksum, 0xf7};
    device.sendMidiMessage(juce::MidiMessage(bytes, 11), 0.0);
}

/** One step of a drag: the knob's new value, through the widget and the modulator, to the bytes queued for the
    panel's output device; against the same bytes built by hand and queued for the same device. */
template <typename AddModulator>
void dragStep(benchmark::State& state, AddModulator&& add, void (*floor)(NuvraMIDIDevice&, int))
{
    ports().addOutput("Bench out");
    ModulatorRig rig;
    rig.manager.getMIDIDeviceManager().refreshDevices();
    rig.panel.setProperty(Ids::panelMidiOutputToHost, false);
    rig.panel.setProperty(Ids::panelMidiOutputDevice, "Bench out");
    auto* device = rig.manager.getMIDIDeviceManager().getDeviceByName("Bench out", outputDevice, true);
    if (device == nullptr)
        return state.SkipWithError("no output device");

    auto& modulator = add(rig);
    modulator.createComponent(juce::ValueTree::fromXml("<component uiType='uiSlider'/>"));
    auto& knob = dynamic_cast<NuvraSlider&>(*modulator.getComponent());
    auto& slider = knob.getOwnedSlider();

    // Work and floor take turns, so that both meet the device's sending thread in the same state: timed one after
    // the other, the ratio mostly measured that thread's wake-ups.
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double, std::nano> work{}, hand{};
    int value = 0;

    for (auto _ : state)
    {
        auto start = Clock::now();
        slider.setValue(++value & 0x7f, juce::sendNotificationSync);
        work += Clock::now() - start;

        state.PauseTiming();
        start = Clock::now();
        floor(*device, ++value & 0x7f);
        hand += Clock::now() - start;
        state.ResumeTiming();
    }

    state.counters["floor_ns"] = hand.count() / (double) state.iterations();
    state.counters["x_floor"] = work.count() / hand.count();
    ports().remove("Bench out");
}

void SliderDragStepCc(benchmark::State& state)
{
    dragStep(
        state, [](ModulatorRig& rig) -> NuvraModulator& { return rig.addModulator("cc", CC, 7); }, pushCc);
}

void SliderDragStepNrpn(benchmark::State& state)
{
    dragStep(
        state, [](ModulatorRig& rig) -> NuvraModulator& { return rig.addNrpn("nrpn", 300); }, pushNrpn);
}

void SliderDragStepSysExWithChecksum(benchmark::State& state)
{
    dragStep(
        state,
        [](ModulatorRig& rig) -> NuvraModulator& { return rig.addSysEx("sysex", "F0 41 10 42 12 40 00 7F xx z4 F7"); },
        pushSysEx);
}

// A bounded run: the virtual port keeps what it is sent.
BENCHMARK(SliderDragStepCc)->Iterations(100000);
BENCHMARK(SliderDragStepNrpn)->Iterations(100000);
BENCHMARK(SliderDragStepSysExWithChecksum)->Iterations(100000);

constexpr int numKnobs = 500;
const ControlGrid grid{numKnobs, 25, 72, 96};

juce::ValueTree panelOfKnobs()
{
    return grid.makePanel("knob", Ids::uiSlider, [](int i) { return i % 128; }, {{Ids::componentVisibleName, "knob"}});
}

/** The floor: the framework's own sliders, as many, as big, with the same value box and the same look. */
struct BareKnobs : juce::Component
{
    BareKnobs()
    {
        setLookAndFeel(&look);
        setBounds(grid.getArea());

        for (int i = 0; i < numKnobs; ++i)
        {
            auto& label = *labels.add(new juce::Label({}, "knob"));
            label.setJustificationType(juce::Justification::centred);
            label.setBounds(grid.placeOf(i).removeFromTop(14));
            addAndMakeVisible(label);

            auto& slider = *sliders.add(new juce::Slider(juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow));
            slider.setRange(0, 127, 1);
            slider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 64, 10);
            slider.setValue(i % 128, juce::dontSendNotification);
            slider.setBounds(grid.placeOf(i).withTrimmedTop(14));
            addAndMakeVisible(slider);
        }
    }

    ~BareKnobs() override
    {
        sliders.clear();
        labels.clear();
        setLookAndFeel(nullptr);
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::white); }

    juce::LookAndFeel_V4 look{juce::LookAndFeel_V4::getLightColourScheme()};
    juce::OwnedArray<juce::Slider> sliders;
    juce::OwnedArray<juce::Label> labels;
};

/** One full repaint of a panel of knobs against one of the bare sliders. */
void KnobPanelRepaint(benchmark::State& state)
{
    NuvraProcessor processor;
    auto* panel = processor.getManager().addPanel(panelOfKnobs());
    BareKnobs knobs;
    measureRepaintAgainstFloor(state, *panel->getCanvas(), knobs);
}
BENCHMARK(KnobPanelRepaint)->Unit(benchmark::kMillisecond);
} // namespace
