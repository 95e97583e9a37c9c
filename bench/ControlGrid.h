#pragma once

#include "Floor.h"
#include "ids/NuvraIdentifiers.h"
#include "support/SavedPanels.h"

/** Controls of one size in rows, as the canvas benchmarks lay out both a panel and its floor of bare framework
    controls. */
struct ControlGrid
{
    int count, columns, width, height;

    juce::Rectangle<int> getArea() const { return {columns * width, count / columns * height}; }
    juce::Rectangle<int> placeOf(int index) const
    {
        return {index % columns * width, index / columns * height, width, height};
    }

    /** A saved panel in the V4 Light look with one control of the type in each place, named prefix-0, prefix-1 ...,
        each on its own host parameter and controller. */
    juce::ValueTree makePanel(const juce::String& prefix, const juce::Identifier& type, int (*valueOf)(int),
                              const juce::NamedValueSet& properties) const
    {
        auto panel = makeSavedPanel(prefix);
        panel.getChildWithName(Ids::uiPanelEditor)
            .setProperty(Ids::uiPanelLookAndFeel, "V4 Light", nullptr)
            .setProperty(Ids::uiPanelLegacyMode, false, nullptr)
            .setProperty(Ids::uiPanelCanvasRectangle, getArea().toString(), nullptr);

        for (int i = 0; i < count; ++i)
        {
            juce::ValueTree component(Ids::component);
            for (const auto& property : properties)
                component.setProperty(property.name, property.value, nullptr);
            component.setProperty(Ids::uiType, type.toString(), nullptr)
                .setProperty(Ids::componentRectangle, placeOf(i).toString(), nullptr);

            panel.appendChild(
                {Ids::modulator,
                 {{Ids::name, prefix + "-" + juce::String(i)}, {Ids::vstIndex, i}, {Ids::modulatorValue, valueOf(i)}},
                 {{Ids::midi, {{Ids::midiMessageType, 0}, {Ids::midiMessageNuvraNumber, i % 128}}}, component}},
                nullptr);
        }

        return panel;
    }
};

inline void paintInto(juce::Component& component, juce::Image& image)
{
    juce::Graphics g(image);
    component.paintEntireComponent(g, false);
}

/** One full repaint of an open panel's canvas against one of the floor's bare controls, both painted once first so
    that buffered images are filled on both sides. */
inline void measureRepaintAgainstFloor(benchmark::State& state, juce::Component& canvas, juce::Component& floor)
{
    juce::Image image(juce::Image::ARGB, canvas.getWidth(), canvas.getHeight(), true);
    paintInto(canvas, image);
    paintInto(floor, image);

    measureAgainstFloor(
        state,
        [&]
        {
            canvas.repaint();
            paintInto(canvas, image);
        },
        [&]
        {
            floor.repaint();
            paintInto(floor, image);
        });
}
