#include "support/PanelTest.h"

#include "midi/NuvraModulator.h"
#include "support/ProcessEvents.h"

PanelRig::PanelRig()
{
    processor.prepareToPlay(48000.0, 256);
}

NuvraPanel& PanelRig::addPanel()
{
    return *manager.addPanel(juce::ValueTree(Ids::panel));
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
