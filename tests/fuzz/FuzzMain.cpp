// The libFuzzer program: NUVRA_FUZZ_TARGET names the decoder that it feeds (see scripts/fuzz.sh).
#include "fuzz/FuzzTargets.h"
#include "support/PanelTest.h"

#include <iostream>

// libFuzzer's library entry point, which leaves main to this program so that the framework and the
// rig stand before the first input.
extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv, int (*callback)(const uint8_t* data, size_t size));

namespace
{
const FuzzTarget* target = nullptr;

int runOne(const uint8_t* data, size_t size)
{
    target->run(data, size);

    // Log entries wait for the message loop.
    static int runs = 0;
    // Delivering messages costs up to a millisecond, so it happens on runs 1024, 2048 and so on,
    // not after each input.
    if (++runs % 1024 == 0)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const auto* name = std::getenv("NUVRA_FUZZ_TARGET");
    target = findFuzzTarget(name != nullptr ? name : "");
    if (target == nullptr)
    {
        std::cerr << "Set NUVRA_FUZZ_TARGET to one of:";
        for (const auto& each : fuzzTargets())
            std::cerr << ' ' << each.name;
        std::cerr << '\n';
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const Sandbox sandbox;
    PanelRig rig;
    setFuzzRig(&rig);

    const int result = LLVMFuzzerRunDriver(&argc, &argv, runOne);
    // The targets keep a bare pointer to the rig, a local of main, so it is cleared before the rig
    // goes.
    setFuzzRig(nullptr);
    return result;
}
