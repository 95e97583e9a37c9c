#pragma once

#include "shared/Juce.h"

#include <optional>

/** A panel as a file holds it, with the sliders "knob-0", "knob-1" ... on consecutive host parameters. Each has its
    number as its controller and as its value, both modulo 128.
*/
juce::ValueTree makeSavedPanel(const juce::String& name, int numSliders = 0, int firstVstIndex = 0);

/** Gives a saved panel a Lua method and makes the panel's property name it. */
void addSavedMethod(juce::ValueTree panel, const juce::Identifier& property, const juce::String& parameters,
                    const juce::String& body);

/** The plug-in's bundle in the sandbox, and the file of one of a bundle's resources. */
juce::File sandboxBundle();
juce::File bundleResource(int id, const juce::File& bundle = sandboxBundle());

/** Makes the sandbox's bundle an exported instance, for the processors created from now on. */
void embedInstance(const juce::ValueTree& panel,
                   const juce::ValueTree& resources = juce::ValueTree("resourceExportList"));

juce::MemoryBlock getChunk(juce::AudioProcessor& processor);
void setChunk(juce::AudioProcessor& processor, const juce::MemoryBlock& chunk);

class NuvraPanel;

/** The panel's save and its question before closing, answered at once by the fake dialogs: what the callback got, or
    "no answer" / nullopt when it never came. */
juce::String savePanelNow(NuvraPanel& panel);
std::optional<bool> askSaveChangesNow(NuvraPanel& panel, bool ask = true);
