#pragma once

#include "shared/Juce.h"

struct PanelRig;

/** One decoder of outside data, fed with arbitrary bytes. The same functions run under libFuzzer (FuzzMain.cpp) and
    over the seed and regression inputs in the test suite.
*/
struct FuzzTarget
{
    const char* name;
    void (*run)(const juce::uint8* data, size_t size);
};

const std::vector<FuzzTarget>& fuzzTargets();
const FuzzTarget* findFuzzTarget(const juce::String& name);

/** The running plug-in with one panel, for the targets that need a modulator. Whoever runs them sets it first. */
void setFuzzRig(PanelRig* rig);

/** Where each target's regression inputs are kept: <folder>/<target>/. */
juce::File fuzzRegressionFolder();
