#pragma once

#include "panel/NuvraPanel.h"
#include "plugin/NuvraProcessor.h"
#include "property_editor/NuvraPanelProperties.h"

#include <functional>
#include <memory>

/** The first component of this type below the parent that matches, or null. */
template <typename Type>
Type* findChild(juce::Component& parent, const std::function<bool(Type&)>& matches = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*>(child); found != nullptr && (!matches || matches(*found)))
            return found;
        if (auto* found = findChild<Type>(*child, matches))
            return found;
    }
    return nullptr;
}

/** The plug-in paints with its own copy of the framework, out of reach of the test. This is the same state opened in
    this process, whose editor lays itself out by the same code at the same size, to say where things are. */
struct Twin
{
    explicit Twin(const juce::ValueTree& state);
    ~Twin();

    /** The active panel, whose editor the window shows. */
    NuvraPanel& panel();
    NuvraPanelProperties& pane();

    void select(std::initializer_list<int> knobs);

    /** Narrows the pane as typing the text into its filter box and Return would. */
    void filter(const juce::String& text);

    /** Where the component's centre is in the plug-in's window. */
    juce::Point<int> centreOf(juce::Component& component);

    /** The row of the property; throws when the pane shows none. */
    juce::Component& row(const juce::String& property);

    /** Where the row is in the plug-in's window. */
    juce::Rectangle<int> areaOf(const juce::String& property);

    /** The row's editor: the part right of its label. */
    juce::Point<int> editorOf(const juce::String& property);

    NuvraProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
