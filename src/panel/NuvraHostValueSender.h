#pragma once

#include "shared/Threading.h"

class NuvraModulator;
class NuvraPanel;

/** Turns the values that the host sets on the audio thread into MIDI: expressions and Lua hooks cannot run there. */
class NuvraHostValueSender : public juce::Thread
{
public:
    explicit NuvraHostValueSender(NuvraPanel& owner);
    ~NuvraHostValueSender() override;

    /** Makes room, so that add never has to allocate. */
    void reserve(int numModulators);

    void add(NuvraModulator& modulator);
    void remove(NuvraModulator& modulator);

private:
    void run() override;
    NuvraModulator* takeNext();

    NuvraPanel& panel;
    juce::CriticalSection lock;
    std::vector<NuvraModulator*> waiting;
    NuvraWakeSignal wake;
};
