#include "Floor.h"
#include "panel/NuvraPanel.h"
#include "components/NuvraComponent.h"
#include "midi/NuvraModulator.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "property_editor/NuvraPanelComponentProperties.h"
#include "property_editor/NuvraPanelProperties.h"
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

/** The same number of bare framework knobs (the panel's controls are rotary sliders with a value box below), each
    in its cell of a plain parent: the same drawing with none of the panel's trees, modulators and MIDI behind it. */
struct PlainComponents
{
    PlainComponents()
    {
        parent.setBounds(canvasArea);
        for (int i = 0; i < numControls; ++i)
        {
            auto* child = children.add(
                new juce::Slider(juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow));
            child->setRange(0.0, 127.0, 1.0);
            child->setBounds(cellOf(i));
            parent.addAndMakeVisible(child);
        }
    }

    /** Fills its background, as the canvas does. */
    struct Parent : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::grey); }
    } parent;
    juce::OwnedArray<juce::Slider> children;
};

void OpenPanelIntoEditor(benchmark::State& state)
{
    NuvraProcessor processor;
    auto& manager = processor.getManager();
    const auto saved = bigPanel();

    // Each side delivers the messages it posted (every slider and label posts one when its value is set), as a host's
    // message loop does between opens. Left in the queue, they would pile up for the whole run, each holding a block
    // in the middle of the heap that the opens after it reuse.
    measureAgainstFloor(
        state,
        [&]
        {
            auto* panel = manager.addPanel(saved);
            benchmark::DoNotOptimize(panel->getCanvas());
            manager.removePanel(panel->getEditor(false));
            deliverMessages();
        },
        [&]
        {
            PlainComponents plain;
            benchmark::DoNotOptimize(plain.children.getLast());
            deliverMessages();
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

// One step of a mouse drag of 100 selected controls, next to moving 100 bare framework components.
void DragHundredSelectedControls(benchmark::State& state)
{
    NuvraProcessor processor;
    auto& panel = *processor.getManager().addPanel(bigPanel());
    auto& editor = *panel.getEditor();
    auto& canvas = *panel.getCanvas();
    editor.setProperty(Ids::uiPanelEditMode, true);
    editor.setProperty(Ids::uiPanelSnapActive, true);

    juce::Array<NuvraComponent*> dragged;
    for (int i = 0; i < 100; ++i)
    {
        auto* component = panel.getModulatorByIndex(i)->getComponent();
        editor.getSelection().addToSelection(component);
        dragged.add(component);
    }

    // Shift held, as a drag of several controls needs, pressed on the first of them.
    auto* first = dragged.getFirst();
    const auto mods = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    const juce::Time pressed(1000);
    canvas.mouseDown({juce::Desktop::getInstance().getMainMouseSource(), {4.0f, 4.0f}, mods, 1.0f, 0.0f, 0.0f, 0.0f,
                      0.0f, first, first, pressed, {4.0f, 4.0f}, pressed, 1, false});

    PlainComponents plain;
    int step = 0;

    measureAgainstFloor(
        state,
        [&]
        {
            const float offset = (float) (++step % 2 == 0 ? 16 : 32);
            canvas.mouseDrag({juce::Desktop::getInstance().getMainMouseSource(), {4.0f + offset, 4.0f + offset},
                              mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, first, first, juce::Time(2000 + step),
                              {4.0f, 4.0f}, pressed, 1, true});
        },
        [&]
        {
            const int offset = step % 2 == 0 ? 16 : 32;
            for (int i = 0; i < 100; ++i)
                plain.children[i]->setTopLeftPosition(cellOf(i).getPosition() + juce::Point(offset, offset));
            ++step;
        });
}
BENCHMARK(DragHundredSelectedControls)->Unit(benchmark::kMicrosecond);
// One step of a mouse drag of 10 selected controls with the property pane shown, whose merged sheet follows the
// selection, next to the same step with the pane hidden and the sheet hearing nothing.
void MultiSelectionDragStep(benchmark::State& state)
{
    constexpr int selected = 10;

    struct Editing
    {
        Editing(NuvraManager& owner, bool paneShown) : manager(owner)
        {
            auto saved = makeSavedPanel("Drag", selected);
            int index = 0;
            for (auto child : saved)
                if (child.hasType(Ids::modulator))
                    child.getChildWithName(Ids::component)
                        .setProperty(Ids::componentRectangle, cellOf(index++).withSize(40, 40).toString(), nullptr);

            panel = manager.addPanel(saved);
            auto& editor = *panel->getEditor();
            editor.setProperty(Ids::uiPanelEditMode, true);
            editor.setSize(1200, 700);

            auto& pane = *editor.getPropertyPane();
            if (!paneShown)
            {
                editor.getSelection().removeChangeListener(&pane);
                editor.getSelection().removeChangeListener(&pane.getSheet());
                pane.setVisible(false);
            }

            for (int i = 0; i < selected; ++i)
                editor.getSelection().addToSelection(panel->getModulatorByIndex(i)->getComponent());
            deliverMessages();

            // Shift held, as a drag of several controls needs, pressed on the first of them.
            first = panel->getModulatorByIndex(0)->getComponent();
            panel->getCanvas()->mouseDown({juce::Desktop::getInstance().getMainMouseSource(), {4.0f, 4.0f}, mods, 1.0f,
                                           0.0f, 0.0f, 0.0f, 0.0f, first, first, pressed, {4.0f, 4.0f}, pressed, 1,
                                           false});
            deliverMessages();
        }

        ~Editing() { manager.removePanel(panel->getEditor(false)); }

        void step()
        {
            const float offset = (float) (++steps % 2 == 0 ? 16 : 32);
            panel->getCanvas()->mouseDrag({juce::Desktop::getInstance().getMainMouseSource(),
                                           {4.0f + offset, 4.0f + offset}, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, first,
                                           first, juce::Time(2000 + steps), {4.0f, 4.0f}, pressed, 1, true});
            deliverMessages();
        }

        const juce::ModifierKeys mods{juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier};
        const juce::Time pressed{1000};
        NuvraManager& manager;
        NuvraPanel* panel = nullptr;
        NuvraComponent* first = nullptr;
        int steps = 0;
    };

    NuvraProcessor processor;
    Editing shown(processor.getManager(), true), hidden(processor.getManager(), false);
    measureAgainstFloor(
        state, [&] { shown.step(); }, [&] { hidden.step(); });
}
BENCHMARK(MultiSelectionDragStep)->Unit(benchmark::kMicrosecond);
} // namespace
