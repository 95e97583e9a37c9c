#include "Floor.h"
#include "midi/NuvraMidiInputComparator.h"
#include "support/ModulatorRig.h"

namespace
{
constexpr int streamLength = 4096;

/** A panel of modulators and a stream in which every message changes the value of the modulators it is meant for. */
struct MatchingRig : ModulatorRig
{
    using MessageMaker = std::function<juce::MidiMessage(int modulator, int value)>;

    /** The floor's key is the start of a message: the bytes that say whom it is for; the byte after it is the value. */
    MatchingRig(int count, int bytesInKey, const MessageMaker& makeMessage) : keySize((size_t) bytesInKey)
    {
        panel.setEditMode(false);

        juce::Random random(1);
        for (int i = 0; i < streamLength; ++i)
            stream.push_back(makeMessage(random.nextInt(count), random.nextInt(128)));
        for (const auto& message : stream)
            events.push_back({message.getRawData(), message.getRawDataSize()});

        // One value for every modulator, in the table entry of its key. A key of two bytes (status and number) is
        // an index, as plain code would use it; a longer one is hashed.
        if (keySize <= 2)
            directTable.resize(1 << 16);
        for (int i = 0; i < count; ++i)
        {
            modulatorKeys.push_back(keyOf(makeMessage(i, 0).getRawData()));
            if (keySize > 2)
                hashedTable.try_emplace(modulatorKeys.back());
            floorEntry(modulatorKeys.back()).values.push_back(0);
        }
    }

    struct FloorEntry
    {
        NuvraMidiMaskTable::Targets targets;
        std::vector<int> values;
    };

    FloorEntry& floorEntry(juce::uint64 key)
    {
        return keySize <= 2 ? directTable[(size_t) key] : hashedTable.find(key)->second;
    }

    juce::uint64 keyOf(const juce::uint8* data) const
    {
        if (keySize == 2)
            return (juce::uint64)(data[0] | data[1] << 8);

        juce::uint64 key = 0;
        std::memcpy(&key, data, keySize);
        return key;
    }

    /** The least that matching must do: find the modulators that a message is for, and store its value in each. */
    void lookUpAll()
    {
        for (const auto& event : events)
            for (auto& value : floorEntry(keyOf(event.data)).values)
                value = event.data[keySize];
    }

    /** Finding the modulators, without moving them. */
    void measureLookUp(benchmark::State& state)
    {
        NuvraMidiInputComparatorSingle tables(inputDevice);
        for (auto* modulator : panel.getModulators())
            tables.addModulator(*modulator);

        // The floor collects the same modulators from its own table, and stores nothing.
        const auto modulators = panel.getModulators();
        for (size_t i = 0; i < modulatorKeys.size(); ++i)
            floorEntry(modulatorKeys[i]).targets.push_back(modulators[(int) i]);

        NuvraMidiMaskTable::Targets targets, floorTargets;
        measureAgainstFloor(
            state,
            [&]
            {
                for (const auto& event : events)
                {
                    targets.clear();
                    tables.match(event.data, event.size, targets);
                }
            },
            [&]
            {
                for (const auto& event : events)
                {
                    const auto& found = floorEntry(keyOf(event.data)).targets;
                    floorTargets.clear();
                    floorTargets.insert(floorTargets.end(), found.begin(), found.end());
                }
            });
        state.SetItemsProcessed((juce::int64) state.iterations() * streamLength);

        if (targets.empty())
            state.SkipWithError("nothing matched");
        else if (targets.size() != floorTargets.size())
            state.SkipWithError("the floor found other modulators");
    }

    /** All that the input thread does for a message, and the panel's handing it on to its scripts. */
    void measureMatching(benchmark::State& state)
    {
        const auto matchAll = [this]
        {
            panel.getInputComparator().matchMidiBuffer(events);
            panel.handleUpdateNowIfNeeded();
        };
        matchAll();
        measure(state, matchAll);

        const auto modulators = panel.getModulators();
        if (std::none_of(modulators.begin(), modulators.end(),
                         [](auto* each) { return each->getModulatorValue() > 0; }))
            state.SkipWithError("nothing moved");
    }

    void measure(benchmark::State& state, const std::function<void()>& work)
    {
        measureAgainstFloor(state, work, [this] { lookUpAll(); });
        state.SetItemsProcessed((juce::int64) state.iterations() * streamLength);
    }

    const size_t keySize;
    std::vector<juce::MidiMessage> stream;
    NuvraMidiInputComparator::Events events;
    std::vector<juce::uint64> modulatorKeys;
    std::vector<FloorEntry> directTable;
    std::unordered_map<juce::uint64, FloorEntry> hashedTable;
};

/** There are 2,048 controllers, so beyond that several modulators share each. */
struct ControllerRig : MatchingRig
{
    static int channelOf(int modulator) { return modulator / 128 % 16 + 1; }

    explicit ControllerRig(int count)
        : MatchingRig(count, 2,
                      [](int modulator, int value)
                      { return juce::MidiMessage::controllerEvent(channelOf(modulator), modulator % 128, value); })
    {
        for (int i = 0; i < count; ++i)
        {
            auto& message = addModulator("cc" + juce::String(i), CC, i % 128).getMainMidiMessage();
            message.setProperty(Ids::midiMessageChannelOverride, true);
            message.setProperty(Ids::midiMessageChannel, channelOf(i));
        }
    }
};

struct SysExRig : MatchingRig
{
    static juce::String headerOf(int modulator)
    {
        return juce::String::formatted("F0 41 10 42 12 40 %02X %02X ", modulator / 128, modulator % 128);
    }

    explicit SysExRig(int count)
        : MatchingRig(count, 8,
                      [](int modulator, int value)
                      { return midi(headerOf(modulator) + juce::String::formatted("%02X 00 F7", value)); })
    {
        for (int i = 0; i < count; ++i)
            addSysEx("sysex" + juce::String(i), headerOf(i) + "xx z4 F7");
    }
};

template <typename Rig>
void MidiLookUp(benchmark::State& state)
{
    Rig((int) state.range()).measureLookUp(state);
}

template <typename Rig>
void MidiMatching(benchmark::State& state)
{
    Rig((int) state.range()).measureMatching(state);
}
} // namespace

// items_per_second counts messages; a DIN port carries about 1,000 a second. The iterations are fixed because every
// trial run would build the panel again.
BENCHMARK_TEMPLATE(MidiLookUp, ControllerRig)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(200);
BENCHMARK_TEMPLATE(MidiLookUp, SysExRig)->Arg(1000)->Iterations(200);
BENCHMARK_TEMPLATE(MidiMatching, ControllerRig)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(20);
BENCHMARK_TEMPLATE(MidiMatching, SysExRig)->Arg(1000)->Iterations(20);
