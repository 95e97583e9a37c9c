#include "Floor.h"
#include "support/ModulatorRig.h"

namespace
{
/** A kind of message: how a modulator defines it, and the same bytes written and read by hand, in as many parts as
    the modulator sends.
*/
struct Cc
{
    static constexpr int size = 3, parts = 1;
    static NuvraModulator& add(ModulatorRig& rig) { return rig.addModulator("cc", CC, 7); }

    static std::array<juce::uint8, size> write(int value) { return {0xb0, 7, (juce::uint8) value}; }
    static int read(const juce::uint8* bytes) { return bytes[2]; }
};

struct Nrpn
{
    static constexpr int size = 12, parts = 4;
    static NuvraModulator& add(ModulatorRig& rig) { return rig.addNrpn("nrpn", 300); }

    static std::array<juce::uint8, size> write(int value)
    {
        return {0xb0, 99, 2, 0xb0, 98, 44, 0xb0, 6, (juce::uint8)(value >> 7), 0xb0, 38, (juce::uint8)(value & 0x7f)};
    }

    static int read(const juce::uint8* bytes) { return bytes[8] << 7 | bytes[11]; }
};

struct SysExWithChecksum
{
    static constexpr int size = 11, parts = 1;
    static NuvraModulator& add(ModulatorRig& rig) { return rig.addSysEx("sysex", "F0 41 10 42 12 40 00 7F xx z4 F7"); }

    static std::array<juce::uint8, size> write(int value)
    {
        const auto checksum = (juce::uint8)(-(0x40 + 0x7f + value) & 0x7f);
        return {0xf0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7f, (juce::uint8) value, checksum, 0xf7};
    }

    static int read(const juce::uint8* bytes) { return bytes[8]; }
};

/** Empties the host's queue every so often, as the audio callback would; both sides of a benchmark fill it alike. */
struct HostQueueDrain
{
    explicit HostQueueDrain(NuvraProcessor& processor) : output(processor.getHostOutput())
    {
        block.ensureSize(NuvraHostMidiOutput::reservedBytes);
    }

    void step()
    {
        if (++count % 128 != 0)
            return;

        block.clear();
        output.moveInto(block, 4096);
    }

    NuvraHostMidiOutput& output;
    juce::MidiBuffer block;
    int count = 0;
};

/** From the control's new value to the bytes in the host's queue. The floor writes the same bytes by hand and pushes
    them into the same queue.
*/
template <typename Kind>
void measureSending(benchmark::State& state, const char* expression)
{
    ModulatorRig rig;
    auto& modulator = Kind::add(rig);
    modulator.setProperty(Ids::modulatorValueExpression, expression);
    HostQueueDrain drain(rig.processor);

    int value = 0;
    measureAgainstFloor(
        state,
        [&]
        {
            ModulatorRig::move(modulator, ++value & 0x7f);
            drain.step();
        },
        [&]
        {
            const auto bytes = Kind::write(++value & 0x7f);
            constexpr int partSize = Kind::size / Kind::parts;
            for (int part = 0; part < Kind::parts; ++part)
                rig.processor.getHostOutput().add(bytes.data() + part * partSize, partSize);
            drain.step();
        });

    rig.processBlock();
    if (rig.processBlock().size() != 0)
        state.SkipWithError("The queue was left with a backlog");
}

/** From a matched message to the stored value. */
template <typename Kind>
void incomingMidiToValue(benchmark::State& state)
{
    ModulatorRig rig;
    auto& modulator = Kind::add(rig);

    // Two messages in turn, so that every one is a change.
    std::array<NuvraMidiMessage, 2> messages;
    const std::array bytes{Kind::write(1), Kind::write(2)};
    for (size_t i = 0; i < messages.size(); ++i)
    {
        ModulatorRig::move(modulator, Kind::read(bytes[i].data()));
        ModulatorRig::fill(messages[i], rig.processBlock());

        if (!messages[i].getData().matches(bytes[i].data(), Kind::size))
            return state.SkipWithError("The floor's bytes are not the modulator's");
    }

    // The floor is the plainest code for the same job: under a lock, the message's bytes over the modulator's own
    // and its value read from them; when it changed, stored, the host told through the processor, and an update
    // raised for the message thread (once, as nothing delivers it here).
    struct PlainModulator
    {
        juce::SpinLock lock;
        std::array<juce::uint8, Kind::size> held{};
        std::atomic<int> value{-1};
        std::atomic<bool> updatePosted{false};
    } plain;
    const int hostIndex = modulator.getProperty(Ids::vstIndex);
    const bool hostKnows = rig.processor.knowsParameter(hostIndex);

    size_t turn = 0;
    measureAgainstFloor(
        state, [&] { modulator.getProcessor().setValueFromMIDI(messages[turn++ & 1]); },
        [&]
        {
            int value = 0;
            {
                const juce::SpinLock::ScopedLockType lock(plain.lock);
                std::memcpy(plain.held.data(), bytes[turn++ & 1].data(), Kind::size);
                value = Kind::read(plain.held.data());
            }
            if (plain.value.exchange(value) != value)
            {
                if (hostKnows)
                    rig.processor.notifyHostOfParameter(hostIndex, (float) value / 127.0f);
                plain.updatePosted.exchange(true);
            }
        });
}

template <typename Kind>
void guiValueToMidi(benchmark::State& state)
{
    measureSending<Kind>(state, "modulatorValue");
}

void guiValueThroughExpressionToMidi(benchmark::State& state)
{
    measureSending<Cc>(state, "max(modulatorValue, 0) * 1");
}
} // namespace

BENCHMARK_TEMPLATE(guiValueToMidi, Cc);
BENCHMARK_TEMPLATE(guiValueToMidi, Nrpn);
BENCHMARK_TEMPLATE(guiValueToMidi, SysExWithChecksum);
BENCHMARK(guiValueThroughExpressionToMidi);
BENCHMARK_TEMPLATE(incomingMidiToValue, Cc);
BENCHMARK_TEMPLATE(incomingMidiToValue, Nrpn);
BENCHMARK_TEMPLATE(incomingMidiToValue, SysExWithChecksum);
