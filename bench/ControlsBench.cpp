#include "ControlGrid.h"

#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "support/TestSupport.h"
#include <chrono>

namespace
{
constexpr int numButtons = 1000;
const ControlGrid grid{numButtons, 25, 88, 48};
const juce::Rectangle<int> canvasArea = grid.getArea();

juce::ValueTree panelOfToggles()
{
    return grid.makePanel("toggle", Ids::uiToggleButton, [](int i) { return i % 2; },
                          {{Ids::uiToggleButtonText, "Button"}});
}

/** The floor: the framework's own toggle buttons, as many, as big and drawn in the same look. */
struct BareButtons : juce::Component
{
    BareButtons()
    {
        setLookAndFeel(&look);
        setBounds(canvasArea);

        for (int i = 0; i < numButtons; ++i)
        {
            auto& button = *buttons.add(new juce::ToggleButton("Button"));
            button.setBufferedToImage(true);
            button.setToggleState(i % 2 == 1, juce::dontSendNotification);
            button.setBounds(grid.placeOf(i));
            addAndMakeVisible(button);
        }
    }

    ~BareButtons() override
    {
        buttons.clear();
        setLookAndFeel(nullptr);
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::white); }

    juce::LookAndFeel_V4 look{juce::LookAndFeel_V4::getLightColourScheme()};
    juce::OwnedArray<juce::ToggleButton> buttons;
};

/** Making every control from the panel's tree and painting the canvas once, against making and painting the bare
    buttons. Closing is not timed on either side: a panel waits for its MIDI threads to end. */
void ToggleButtonPanelOpen(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    NuvraProcessor processor;
    auto& manager = processor.getManager();
    const auto saved = panelOfToggles();
    juce::Image image(juce::Image::ARGB, canvasArea.getWidth(), canvasArea.getHeight(), true);
    std::chrono::duration<double, std::nano> work{}, floor{};

    for (auto _ : state)
    {
        const auto start = Clock::now();
        auto* panel = manager.addPanel(saved);
        paintInto(*panel->getCanvas(), image);
        work += Clock::now() - start;

        state.PauseTiming();
        manager.removePanel(panel->getEditor(false));

        const auto floorStart = Clock::now();
        {
            auto buttons = std::make_unique<BareButtons>();
            paintInto(*buttons, image);
            floor += Clock::now() - floorStart;
        }
        state.ResumeTiming();
    }

    state.counters["floor_ns"] = floor.count() / (double) state.iterations();
    state.counters["x_floor"] = work.count() / floor.count();
}
BENCHMARK(ToggleButtonPanelOpen)->Unit(benchmark::kMillisecond);

/** One full repaint of the open panel's canvas against one of the bare buttons. */
void ToggleButtonPanelRepaint(benchmark::State& state)
{
    NuvraProcessor processor;
    auto* panel = processor.getManager().addPanel(panelOfToggles());
    BareButtons buttons;
    measureRepaintAgainstFloor(state, *panel->getCanvas(), buttons);
}
BENCHMARK(ToggleButtonPanelRepaint)->Unit(benchmark::kMillisecond);
} // namespace
