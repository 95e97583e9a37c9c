/*
 * Gives a test its own plug-in processor and the manager in it, and reads the panels and their
 * knobs back through that manager.
 */
#pragma once

#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "plugin/NuvraVstIndexMap.h"
#include "support/SavedPanels.h"
#include "support/TestSupport.h"

/** A plug-in instance as the host creates it. */
struct Instance
{
    NuvraProcessor processor;
    /* Bound to the processor above, which has to be declared first so that it exists by then. */
    NuvraManager& manager = processor.getManager();

    juce::StringArray getPanelNames() const
    {
        juce::StringArray names;
        for (int i = 0; i < manager.getNumPanels(); ++i)
            names.add(manager.getPanel(i)->getPanelName());
        return names;
    }

    NuvraModulator& knob(int number, int panelIndex = 0) const
    {
        return *manager.getPanel(panelIndex)->getModulatorByName("knob-" + juce::String(number));
    }
};

struct ManagerTest : testing::Test, Instance
{
};
