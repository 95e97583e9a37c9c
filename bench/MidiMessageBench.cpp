#include "Floor.h"
#include "support/TestMessageOwner.h"

#include <numeric>

namespace
{
/** The work of one control change, against writing the same bytes by hand into a ready buffer. */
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

void controllerFromValue(benchmark::State& state)
{
    TestMessageOwner owner;
    owner.message.setProperty(Ids::midiMessageType, CC);
    owner.message.setProperty(Ids::midiMessageNuvraNumber, 7);

    measureNewValue<3>(state, owner.message, 0x7f,
                       [](juce::uint8* bytes, int value)
                       {
                           bytes[0] = 0xb0;
                           bytes[1] = 7;
                           bytes[2] = (juce::uint8) value;
                       });
}

void nrpnFromValue(benchmark::State& state)
{
    TestMessageOwner owner;
    owner.defineMulti(nrpnMultiList, 300);

    measureNewValue<12>(state, owner.message, 0x3fff,
                        [](juce::uint8* bytes, int value)
                        {
                            std::memcpy(bytes, "\xb0\x63\x02\xb0\x62\x2c\xb0\x06\x00\xb0\x26", 11);
                            bytes[8] = (juce::uint8)(value >> 7);
                            bytes[11] = value & 0x7f;
                        });
}

void sysExWithChecksumFromValue(benchmark::State& state)
{
    TestMessageOwner owner;
    owner.defineSysEx(
        "F0 41 1y 42 12 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 MS LS zF F7");

    measureNewValue<32>(state, owner.message, 0x3fff,
                        [](juce::uint8* bytes, int value)
                        {
                            bytes[2] = 0x10;
                            bytes[28] = (juce::uint8)(value >> 7);
                            bytes[29] = value & 0x7f;
                            bytes[30] = -std::accumulate(bytes + 15, bytes + 30, 0) & 0x7f;
                        });
}
} // namespace

BENCHMARK(controllerFromValue);
BENCHMARK(nrpnFromValue);
BENCHMARK(sysExWithChecksumFromValue);
