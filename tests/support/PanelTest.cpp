/*
 * Sets up the processor with a running panel that tests fill with modulators and drive one block
 * at a time. The members are initialised before the constructor's body, so the first panel is
 * already added when prepareToPlay runs.
 */
#include "support/PanelTest.h"

#include "midi/NuvraModulator.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/ProcessEvents.h"

PanelRig::PanelRig()
{
    // The block size matches the 256 samples that processEvents passes in.
    processor.prepareToPlay(48000.0, 256);
}

NuvraPanel& PanelRig::addPanel()
{
    // A new panel opens in edit mode, where incoming MIDI moves nothing.
    auto& added = *manager.addPanel(juce::ValueTree(Ids::panel));
    added.getEditor()->setProperty(Ids::uiPanelEditMode, false);
    return added;
}

NuvraModulator& PanelRig::addModulator(const juce::String& name, int messageType, int number)
{
    auto& modulator = *panel.createNewModulator(Ids::uiSlider);
    modulator.setProperty(Ids::name, name);
    modulator.setProperty(Ids::modulatorMax, 127);
    modulator.getMainMidiMessage().setProperty(Ids::midiMessageType, messageType);
    modulator.getMainMidiMessage().setProperty(Ids::midiMessageNuvraNumber, number);
    return modulator;
}

juce::StringArray PanelRig::processBlock(const juce::StringArray& hostEvents)
{
    return processEvents(processor, hostEvents);
}
