#pragma once

#include "editor/EditorTest.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanelWindowManager.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "support/XInput.h"
#include "windows/WindowTestSupport.h"

/** A saved slider named so, at that place. */
inline juce::ValueTree savedSlider(const juce::String& name, const juce::String& rectangle = "8 8 40 40")
{
    juce::ValueTree component{Ids::component, {{Ids::uiType, "uiSlider"}, {Ids::componentRectangle, rectangle}}};
    return juce::ValueTree{Ids::modulator, {{Ids::name, name}}, {component}};
}

/** Waits for the condition while the window keeps getting its X events. */
inline bool waitWhileSettling(XInput& input, const std::function<bool()>& condition)
{
    return waitUntil(
        [&]
        {
            input.settle(20);
            return condition();
        },
        15000);
}

/** The plug-in with a panel of these controls and its tool windows at hand. */
struct ListsTest : EditorTest
{
    NuvraPanel& openPanel(std::initializer_list<juce::ValueTree> controls = {}, Properties panelProperties = {})
    {
        auto saved = savedPanel();
        for (const auto& control : controls)
            saved.appendChild(control, nullptr);
        for (const auto& property : panelProperties)
            saved.setProperty(property.name, property.value, nullptr);

        auto& panel = *manager().addPanel(saved);
        deliverMessages();
        return panel;
    }

    /** Opens the panel's tool window of that kind and gives its content. */
    template <typename Content>
    Content& openWindow(NuvraPanel& panel, int kind)
    {
        panel.getWindowManager().toggleWindow(kind, true);
        auto* window = panel.getWindowManager().getWindow(kind);
        if (window == nullptr || dynamic_cast<Content*>(window->getContent()) == nullptr)
            throw std::runtime_error("no window; is there a display?");
        deliverMessages();
        return *dynamic_cast<Content*>(window->getContent());
    }
};
