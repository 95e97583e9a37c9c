/*
 * Supplies an owned MIDI message with the channel, global variables and SysEx processor it asks
 * its owner for, so that a test can define and use one without a panel.
 */
#pragma once

#include "midi/NuvraOwnedMidiMessage.h"
#include "midi/NuvraSysexProcessor.h"
#include "support/TestSupport.h"

constexpr const char* nrpnMultiList = "CC,ByteValue,MSB7bitValue,99,-2:CC,ByteValue,LSB7bitValue,98,-2:"
                                      "CC,ByteValue,MSB7bitValue,6,-1:CC,ByteValue,LSB7bitValue,38,-1";

/** One owned message with what a panel would give it. */
struct TestMessageOwner : NuvraMidiMessageOwner
{
    /* Provides 64 globals, each starting at -1. */
    TestMessageOwner() { globals.insertMultiple(0, -1, 64); }

    void defineSysEx(const juce::String& formula)
    {
        message.setProperty(Ids::midiMessageType, SysEx);
        message.setProperty(Ids::midiMessageSysExFormula, formula);
    }

    void defineMulti(const juce::String& list, int number)
    {
        message.setProperty(Ids::midiMessageType, Multi);
        message.setProperty(Ids::midiMessageNuvraNumber, number);
        message.setProperty(Ids::midiMessageMultiList, list);
    }

    int getOwnerMidiChannel() override { return channel; }
    NuvraSysexProcessor* getSysexProcessor() override { return &sysexProcessor; }
    const NuvraGlobalVariables& getGlobalVariables() override { return globals; }

    int channel = 1;
    NuvraGlobalVariables globals;
    NuvraSysexProcessorOwned sysexProcessor{*this};
    /* Declared last, so the members that the owner functions hand out are constructed before it
       and destroyed after it. */
    NuvraOwnedMidiMessage message{*this};
};
