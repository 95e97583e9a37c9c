#include "Floor.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "support/SavedPanels.h"
#include "support/TestSupport.h"

namespace
{
constexpr int numControls = 1000, columns = 40, cell = 24;
const juce::Rectangle<int> canvasArea(0, 0, columns * cell, numControls / columns * cell);

juce::Rectangle<int> cellOf(int index)
{
    return {index % columns * cell, index / columns * cell, cell, cell};
}

/** A saved panel of 1,000 controls, each in its own cell of a grid that fills the canvas. */
juce::ValueTree bigPanel()
{
    auto saved = makeSavedPanel("Synth", numControls);
    saved.getChildWithName(Ids::uiPanelEditor)
        .setProperty(Ids::uiPanelCanvasRectangle, canvasArea.toString(), nullptr);

    int index = 0;
    for (auto child : saved)
        if (child.hasType(Ids::modulator))
            child.getChildWithName(Ids::component)
                .setProperty(Ids::componentRectangle, cellOf(index++).toString(), nullptr);

    return saved;
}

/** The same number of bare framework components, each in its cell of a plain parent. */
struct PlainComponents
{
    PlainComponents()
    {
        parent.setBounds(canvasArea);
        for (int i = 0; i < numControls; ++i)
        {
            auto* child = children.add(new juce::Component());
            child->setBounds(cellOf(i));
            parent.addAndMakeVisible(child);
        }
    }

    /** Fills its background, as the canvas does. */
    struct Parent : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::grey); }
    } parent;
    juce::OwnedArray<juce::Component> children;
};

void OpenPanelIntoEditor(benchmark::State& state)
{
    NuvraProcessor processor;
    auto& manager = processor.getManager();
    const auto saved = bigPanel();

    measureAgainstFloor(
        state,
        [&]
        {
            auto* panel = manager.addPanel(saved);
            benchmark::DoNotOptimize(panel->getCanvas());
            manager.removePanel(panel->getEditor(false));
        },
        [&]
        {
            PlainComponents plain;
            benchmark::DoNotOptimize(plain.children.getLast());
        });
}
BENCHMARK(OpenPanelIntoEditor)->Unit(benchmark::kMillisecond);

void RepaintWholeCanvas(benchmark::State& state)
{
    NuvraProcessor processor;
    auto& panel = *processor.getManager().addPanel(bigPanel());
    auto& canvas = *panel.getCanvas();
    canvas.getEditor().setProperty(Ids::uiPanelEditMode, true);
    PlainComponents plain;
    juce::Image image(juce::Image::ARGB, canvasArea.getWidth(), canvasArea.getHeight(), true);

    measureAgainstFloor(
        state,
        [&]
        {
            juce::Graphics g(image);
            canvas.paintEntireComponent(g, false);
        },
        [&]
        {
            juce::Graphics g(image);
            plain.parent.paintEntireComponent(g, false);
        });
}
BENCHMARK(RepaintWholeCanvas)->Unit(benchmark::kMicrosecond);
} // namespace
