#include "Floor.h"
#include "support/TestMessageOwner.h"

#include <numeric>

namespace
{
/** The work of one control change, against writing the same bytes into a ready buffer as the floor says. */
template <size_t size, typename WriteByHand>
void measureNewValue(benchmark::State& state, NuvraMidiMessage& message, int maxValue, WriteByHand writeByHand)
{
    std::array<juce::uint8, size> bytes{};
    message.setValue(maxValue);
    message.getData().copyTo(bytes.data(), 0, size);
    benchmark::DoNotOptimize(bytes.data());

    int value = 0;
    const auto nextValue = [&] { return value = (value + 1) & maxValue; };

    measureAgainstFloor(
        state, [&] { message.setValue(nextValue()); }, [&] { writeByHand(bytes.data(), nextValue()); });

    message.setValue(value);

    if (!message.getData().matches(bytes.data(), size))
        state.SkipWithError("the floor writes other bytes than the message");
}

/** The floor's plainest way to write a message's value: the message's variable bytes as a list made from its
    definition, read at run time, each written in turn. */
struct Patch
{
    enum Part
    {
        statusWithChannel, // the part's status, or the upper nibble of a SysEx byte, with the channel's
        valueHigh,
        valueLow,
        checksum // the Roland checksum over the span of bytes before it
    };

    int position;
    Part part;
    int base = 0;
};

void writeValue(const std::vector<Patch>& patches, juce::uint8* bytes, int value, int channel)
{
    for (const auto& patch : patches)
    {
        auto& byte = bytes[patch.position];
        switch (patch.part)
        {
        case Patch::statusWithChannel: byte = (juce::uint8)(patch.base | (channel - 1)); break;
        case Patch::valueHigh: byte = (juce::uint8)(value >> 7 & 0x7f); break;
        case Patch::valueLow: byte = (juce::uint8)(value & 0x7f); break;
        case Patch::checksum:
            byte =
                (juce::uint8)(-std::accumulate(bytes + patch.position - patch.base, bytes + patch.position, 0) & 0x7f);
            break;
        }
    }
}

template <size_t size>
void measureAgainstPatches(benchmark::State& state, NuvraMidiMessage& message, int maxValue, std::vector<Patch> patches)
{
    int channel = 1;
    benchmark::DoNotOptimize(patches.data());
    benchmark::DoNotOptimize(channel);
    measureNewValue<size>(state, message, maxValue,
                          [&](juce::uint8* bytes, int value) { writeValue(patches, bytes, value, channel); });
}

void controllerFromValue(benchmark::State& state)
{
    TestMessageOwner owner;
    owner.message.setProperty(Ids::midiMessageType, CC);
    owner.message.setProperty(Ids::midiMessageNuvraNumber, 7);

    measureAgainstPatches<3>(state, owner.message, 0x7f, {{0, Patch::statusWithChannel, 0xb0}, {2, Patch::valueLow}});
}

void nrpnFromValue(benchmark::State& state)
{
    TestMessageOwner owner;
    owner.defineMulti(nrpnMultiList, 300);

    // Four controllers: the number's two halves, then the value's.
    measureAgainstPatches<12>(state, owner.message, 0x3fff,
                              {{0, Patch::statusWithChannel, 0xb0},
                               {3, Patch::statusWithChannel, 0xb0},
                               {6, Patch::statusWithChannel, 0xb0},
                               {8, Patch::valueHigh},
                               {9, Patch::statusWithChannel, 0xb0},
                               {11, Patch::valueLow}});
}

void sysExWithChecksumFromValue(benchmark::State& state)
{
    TestMessageOwner owner;
    owner.defineSysEx(
        "F0 41 1y 42 12 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 MS LS zF F7");

    measureAgainstPatches<32>(state, owner.message, 0x3fff,
                              {{2, Patch::statusWithChannel, 0x10},
                               {28, Patch::valueHigh},
                               {29, Patch::valueLow},
                               {30, Patch::checksum, 15}});
}
} // namespace

BENCHMARK(controllerFromValue);
BENCHMARK(nrpnFromValue);
BENCHMARK(sysExWithChecksumFromValue);
