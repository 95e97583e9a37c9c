#pragma once

#include "shared/Juce.h"

class NuvraModulator;

/** Pushes a modulator's value to the modulator and the panel property that it is linked to. Message thread only. */
class NuvraModulatorLinks
{
public:
    explicit NuvraModulatorLinks(NuvraModulator& owner);
    ~NuvraModulatorLinks();

    void setTarget(NuvraModulator* modulator);
    void setLinkedToPanel(bool linked) { linkedToPanel = linked; }

    void push(int value);

private:
    /** False when the link names no usable property, which ends the whole push. */
    bool pushToModulator(NuvraModulator& modulator, int value, int hops);
    void pushValue(NuvraModulator& modulator, int value, int hops);
    void pushProperty(NuvraModulator& modulator, const juce::Identifier& property, int value);
    void pushToPanel(int value);

    NuvraModulator& owner;
    juce::WeakReference<NuvraModulator> target;
    bool linkedToPanel = false;

    /** How many links the value now waiting to be pushed has already travelled. */
    int receivedHops = 0;

    JUCE_DECLARE_NON_COPYABLE(NuvraModulatorLinks)
};
