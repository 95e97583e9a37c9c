/*
 * Runs the registered benchmarks while the JUCE initialiser and the sandbox are both alive.
 */
#include "support/TestSupport.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const juce::ScopedJuceInitialiser_GUI framework;
    const Sandbox sandbox;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
