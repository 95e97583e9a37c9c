#pragma once

#include "midi/NuvraModulator.h"
#include "support/PanelTest.h"

/** A panel that sends to the host, so that processBlock returns what its modulators have sent. */
struct ModulatorRig : PanelRig
{
    static constexpr const char* nrpnList = "CC,ByteValue,MSB7bitValue,99,-2:CC,ByteValue,LSB7bitValue,98,-2:"
                                            "CC,ByteValue,MSB7bitValue,6,-1:CC,ByteValue,LSB7bitValue,38,-1";

    ModulatorRig() { panel.setProperty(Ids::panelMidiOutputToHost, true); }

    NuvraModulator& addNrpn(const juce::String& name, int number)
    {
        auto& modulator = addModulator(name, Multi, number);
        modulator.setProperty(Ids::modulatorMax, 16383);
        modulator.getMainMidiMessage().setProperty(Ids::midiMessageMultiList, nrpnList);
        return modulator;
    }

    NuvraModulator& addSysEx(const juce::String& name, const juce::String& formula)
    {
        auto& modulator = addModulator(name, SysEx);
        modulator.getMainMidiMessage().setProperty(Ids::midiMessageSysExFormula, formula);
        return modulator;
    }

    /** As when the user moves the control. */
    static void move(NuvraModulator& modulator, int value) { modulator.getProcessor().setValue({value, changedByGUI}); }

    /** As when a comparator has matched the messages. */
    static void receive(NuvraModulator& modulator, const juce::StringArray& hexTexts, int deviceType = inputDevice)
    {
        NuvraMidiMessage incoming;
        fill(incoming, hexTexts);
        modulator.getProcessor().setValueFromMIDI(incoming, deviceType);
    }

    static void fill(NuvraMidiMessage& message, const juce::StringArray& hexTexts)
    {
        for (const auto& text : hexTexts)
        {
            const auto part = midi(text);
            message.appendElement(part.getRawData(), part.getRawDataSize());
        }
    }

    /** Everything sent since the last call, the messages separated by commas. */
    juce::String sent() { return processBlock().joinIntoString(", "); }
};
