/*
 * Builds saved panels as value trees and moves saved state in and out of the plug-in.
 * makeSavedPanel gives a tree that addSavedMethod can extend with Lua code, and embedInstance
 * writes such trees, compressed, as resources of a bundle in the temporary folder. The last two
 * functions turn an answer given through a callback into a return value.
 */
#include "support/SavedPanels.h"

#include "panel/NuvraPanel.h"
#include "support/TestSupport.h"

namespace
{
// The remainder keeps the value and the MIDI number within 0 to 127: slider 130 is named
// "knob-130" but gets 2 for both. The vstIndex is not wrapped.
juce::ValueTree makeSlider(int number, int vstIndex)
{
    return {Ids::modulator,
            {{Ids::name, "knob-" + juce::String(number)},
             {Ids::vstIndex, vstIndex},
             {Ids::modulatorVstExported, true},
             {Ids::modulatorValue, number % 128}},
            {{Ids::midi, {{Ids::midiMessageType, 0}, {Ids::midiMessageNuvraNumber, number % 128}}},
             {Ids::component,
              {{Ids::uiType, Ids::uiSlider.toString()},
               {Ids::uiSliderMin, 0},
               {Ids::uiSliderMax, 127},
               {Ids::componentRectangle, "8 8 64 64"}}}}};
}

void embedTree(int id, const juce::ValueTree& tree)
{
    const auto file = bundleResource(id);
    // Removes older content, which the stream would otherwise append to; create() also makes the
    // missing parent folders.
    file.deleteFile();
    file.create();

    juce::FileOutputStream stream(file);
    // Declared after the file stream and so destroyed before it, which lets the compressor write
    // its last bytes while the file is still open.
    juce::GZIPCompressorOutputStream compressor(stream);
    tree.writeToStream(compressor);
}
} // namespace

juce::ValueTree makeSavedPanel(const juce::String& name, int numSliders, int firstVstIndex)
{
    // The UID is new on each call, so two panels of the same name still differ.
    juce::ValueTree panel(
        Ids::panel, {{Ids::name, name}, {Ids::panelAuthorName, "Ada"}, {Ids::panelUID, juce::Uuid().toString()}},
        {{Ids::uiPanelEditor, {{Ids::uiPanelEditMode, false}, {Ids::uiPanelCanvasRectangle, "0 0 500 320"}}}});

    // Indices run on from the first: three sliders starting at 10 get 10, 11 and 12.
    for (int i = 0; i < numSliders; ++i)
        panel.appendChild(makeSlider(i, firstVstIndex + i), nullptr);

    return panel;
}

// A ValueTree copy refers to the same data, so the caller's panel changes although it is passed by
// value.
void addSavedMethod(juce::ValueTree panel, const juce::Identifier& property, const juce::String& parameters,
                    const juce::String& body)
{
    // One name serves as the property's value, the method's name and the Lua function's name,
    // which ties the property to the code. Parameters "mod" and body "seen = mod" give "function",
    // the name, then "(mod) seen = mod end".
    const auto name = property.toString();
    panel.setProperty(property, name, nullptr)
        .getOrCreateChildWithName(Ids::luaManager, nullptr)
        .getOrCreateChildWithName(Ids::luaManagerMethods, nullptr)
        .appendChild({Ids::luaMethod,
                      {{Ids::luaMethodName, name},
                       {Ids::luaMethodCode, "function " + name + "(" + parameters + ") " + body + " end"},
                       {Ids::luaMethodSource, 0},
                       {Ids::uuid, juce::Uuid().toString()}}},
                     nullptr);
}

juce::File sandboxBundle()
{
    return tempFolder().getChildFile("Nuvra.vst3");
}

juce::File bundleResource(int id, const juce::File& bundle)
{
    return bundle.getChildFile("Contents/Resources/" + juce::String(id) + ".bin");
}

void embedInstance(const juce::ValueTree& panel, const juce::ValueTree& resources)
{
    embedTree(1040, panel);
    embedTree(1041, resources);
}

juce::MemoryBlock getChunk(juce::AudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation(chunk);
    return chunk;
}

void setChunk(juce::AudioProcessor& processor, const juce::MemoryBlock& chunk)
{
    processor.setStateInformation(chunk.getData(), (int) chunk.getSize());
}

juce::String savePanelNow(NuvraPanel& panel)
{
    // Stays as it is unless the callback runs before savePanel returns, which it must, since it
    // writes to this local variable.
    juce::String result = "no answer";
    panel.savePanel([&result](const juce::String& error) { result = error; });
    return result;
}

std::optional<bool> askSaveChangesNow(NuvraPanel& panel, bool ask)
{
    // Empty means that no answer came during the call, which differs from an answer of false.
    std::optional<bool> result;
    panel.askSaveChanges(ask, [&result](bool mayClose) { result = mayClose; });
    return result;
}
