#pragma once

#include "panel/NuvraPanel.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "support/TestSupport.h"

/** The plug-in with one empty, running panel, as tests and benchmarks need it. */
struct PanelRig
{
    PanelRig();

    NuvraPanel& addPanel();

    /** A modulator with the range 0 to 127 and a message of this type and number, matched at once. */
    NuvraModulator& addModulator(const juce::String& name, int messageType = 0, int number = 1);

    /** Runs one audio callback with these events and returns what the host gets back, as hexadecimal texts. */
    juce::StringArray processBlock(const juce::StringArray& hostEvents = {});

    NuvraProcessor processor;
    NuvraManager& manager = processor.getManager();
    NuvraPanel& panel = addPanel();
};

struct PanelTest : testing::Test, PanelRig
{
};
