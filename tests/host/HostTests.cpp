/*
 * Checks the built VST3 module from the host's side, without a display: what a scan reports, which
 * symbols it exports, and how it treats audio, MIDI, parameters and saved state. Most tests load a
 * small state from stateWithPanel, whose panel properties switch on the routing under test, then
 * run blocks and compare the MIDI that comes out as hex strings. Parameter and controller changes
 * reach the modulators with a delay, so tests poll with waitUntil before reading the result.
 */
#include "host/HostedPlugin.h"

#include <link.h>

namespace
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Clang answers through __has_feature and GCC through the __SANITIZE_ macros. The two conditions
// are nested because a compiler without __has_feature could not parse it within the same #if.
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#elif defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

/** The alignment of a loaded module's thread-local block (0 when it has none), or nothing when it is not loaded. */
std::optional<size_t> threadDataAlignment(const juce::File& module)
{
    struct Search
    {
        juce::File module;
        std::optional<size_t> alignment;
    } search{module, {}};

    // The callback is a plain C function pointer, so the lambda captures nothing and gets its
    // search through the data pointer. The call returns only after the walk, so the local object
    // lives long enough.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data)
        {
            auto& wanted = *static_cast<Search*>(data);
            // The main program is listed with an empty name and some entries have no path, while
            // juce::File expects an absolute one. Returning 0 goes on to the next module.
            if (info->dlpi_name == nullptr || *info->dlpi_name != '/' || juce::File(info->dlpi_name) != wanted.module)
                return 0;
            // Set before the headers are read, so a loaded module without a thread-local block
            // gives 0, and only a module that was not found leaves the optional empty.
            wanted.alignment = 0;
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_TLS)
                    wanted.alignment = (size_t) info->dlpi_phdr[i].p_align;
            // A value other than 0 ends the walk.
            return 1;
        },
        &search);
    return search.alignment;
}

/** A saved project: one panel with these properties and a slider on CC 7, exported as the first parameter. */
juce::ValueTree stateWithPanel(std::initializer_list<juce::NamedValueSet::NamedValue> properties)
{
    const juce::ValueTree slider(
        Ids::modulator, {{Ids::name, "volume"}, {Ids::vstIndex, 0}, {Ids::modulatorValue, 0}},
        {{Ids::midi, {{Ids::midiMessageType, 0}, {Ids::midiMessageNuvraNumber, 7}}},
         {Ids::component, {{Ids::uiType, "uiSlider"}, {Ids::uiSliderMin, 0}, {Ids::uiSliderMax, 127}}}});

    return {Ids::manager, {}, {{Ids::panel, properties, {{Ids::uiPanelEditor, {}}, slider}}}};
}

// A missing panel or modulator also reads as 0, because an invalid ValueTree gives an empty var;
// the tests here therefore wait for values other than 0.
int savedSliderValue(HostedPlugin& plugin)
{
    return plugin.getState().getChildWithName(Ids::panel).getChildWithName(Ids::modulator)[Ids::modulatorValue];
}
} // namespace

TEST(Host, ScanFindsOneInstrumentWithMidiAndSixtyFourParameters)
{
    const auto found = HostedPlugin::scan(HostedPlugin::builtBundle());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "NuvraX");
    EXPECT_EQ(found[0].manufacturerName, "NuvraX");
    EXPECT_EQ(found[0].version, "5.6.30");
    EXPECT_EQ(found[0].category, "Instrument|Tools");

    // A fresh instance with no panel loaded: a parameter takes its modulator's name once there is
    // one, and would then drop out of the count below.
    HostedPlugin plugin;
    EXPECT_TRUE(plugin->acceptsMidi());
    EXPECT_TRUE(plugin->producesMidi());

    // The wrapper adds a bypass and its stand-ins for MIDI controllers.
    const auto& parameters = plugin->getParameters();
    EXPECT_EQ(std::count_if(parameters.begin(), parameters.end(),
                            [](auto* parameter) { return parameter->getName(64).startsWith("undefined_"); }),
              64);
}

// Lua symbols visible outside the module could be bound to those of a host or another plugin that
// brings its own Lua.
TEST(Host, ModuleKeepsItsLuaToItself)
{
    const HostedPlugin plugin;
    const auto module = HostedPlugin::builtBundle().findChildFiles(juce::File::findFiles, true, "*.so")[0];

    juce::DynamicLibrary library(module.getFullPathName());
    // The VST3 entry point has to be found first; it proves that the lookup works, so that null
    // for the Lua names means they are hidden.
    EXPECT_NE(library.getFunction("GetPluginFactory"), nullptr);
    for (const char* symbol : {"lua_pcall", "luaL_newstate", "luaopen_bit"})
        EXPECT_EQ(library.getFunction(symbol), nullptr) << symbol;
}

// The sanitizers' runtime misreads where a loaded module's thread-local block lies when the block starts 16 bytes into
// a page, which a small block aligned to 16 bytes or less does about one time in 64; the leak check at exit then dies.
TEST(Host, SanitizedModuleAlignsItsThreadDataForTheLeakCheck)
{
    if (!sanitized)
        GTEST_SKIP() << "only the sanitizers' runtime misreads it";

    // Keeps the module loaded while its program headers are searched.
    const HostedPlugin plugin;
    const auto module = HostedPlugin::builtBundle().findChildFiles(juce::File::findFiles, true, "*.so")[0];
    const auto alignment = threadDataAlignment(module);
    ASSERT_TRUE(alignment.has_value()) << module.getFullPathName() << " is not loaded";
    // Alignments are powers of two, so this asks for at least 32; a module with no thread-local
    // block gives 0 and fails too.
    EXPECT_GT(*alignment, 16u);
}

TEST(Host, AudioIsUntouchedAndRoutedMidiKeepsItsPlace)
{
    HostedPlugin plugin;
    EXPECT_EQ(plugin.process({"90 3c 64"}), juce::StringArray()) << "no panel passes it on";

    plugin.setState(stateWithPanel({{Ids::panelMidiThruH2H, true}}));

    juce::AudioBuffer<float> audio(2, HostedPlugin::blockSize);
    juce::Random random(1);
    // Noise between -1 and 1 from a fixed seed, so each run compares the same samples.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < HostedPlugin::blockSize; ++i)
            audio.setSample(channel, i, random.nextFloat() * 2.0f - 1.0f);
    const juce::AudioBuffer<float> original(audio);

    juce::MidiBuffer events;
    events.addEvent(midi("90 3c 64"), 10);
    events.addEvent(midi("f0 43 10 4c f7"), 200);
    plugin->processBlock(audio, events);

    // Compares bytes, not values, so even a change from 0 to -0 would count.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ(std::memcmp(audio.getReadPointer(channel), original.getReadPointer(channel),
                              sizeof(float) * HostedPlugin::blockSize),
                  0);
    EXPECT_EQ(hex(events), juce::StringArray("90 3c 64", "f0 43 10 4c f7"));
    EXPECT_EQ(events.getFirstEventTime(), 10);
    EXPECT_EQ(events.getLastEventTime(), 200);
}

TEST(Host, OutputsWithoutAnInputAreSilentWhenTheInputBusIsOff)
{
    HostedPlugin plugin;
    // JUCE wants the bus layout changed only while the processor is not prepared, so it is
    // released first and prepared again afterwards.
    plugin->releaseResources();
    auto layout = plugin->getBusesLayout();
    ASSERT_EQ(layout.inputBuses.size(), 1);
    layout.inputBuses.getReference(0) = juce::AudioChannelSet::disabled();
    ASSERT_TRUE(plugin->setBusesLayout(layout));
    plugin->prepareToPlay(48000.0, HostedPlugin::blockSize);
    ASSERT_EQ(plugin->getTotalNumInputChannels(), 0);
    ASSERT_EQ(plugin->getTotalNumOutputChannels(), 2);

    // What a host's buffers may hold: stale audio, or values near 1e30. Each block, and the one after, must be silent.
    for (const float stale : {0.5f, 1.0e30f, -3.0f})
    {
        // With the input bus off, both channels belong to the outputs alone, and whatever they
        // hold before the block must be overwritten.
        juce::AudioBuffer<float> audio(2, HostedPlugin::blockSize);
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill(audio.getWritePointer(channel), stale, HostedPlugin::blockSize);

        juce::MidiBuffer events;
        events.addEvent(midi("90 3c 64"), 10);
        plugin->processBlock(audio, events);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < HostedPlugin::blockSize; ++i)
                ASSERT_EQ(audio.getSample(channel, i), 0.0f)
                    << "stale " << stale << ", channel " << channel << ", sample " << i;
    }
}

TEST(Host, StateComesBackByteForByteInAnotherInstance)
{
    HostedPlugin first;
    // The name holds a letter outside ASCII, a line break and quotes, which the XML has to escape
    // to bring them back unchanged.
    first.setState(stateWithPanel({{Ids::name, juce::String::fromUTF8("Z\xc3\xbcrich\n\"1\"")}}));
    first->getParameters()[0]->setValue(1.0f);
    // A parameter change travels with the next block, so one is run before the state is taken.
    first.process();

    const auto chunk = first.getChunk();
    const auto length = juce::ByteOrder::littleEndianInt(chunk.begin() + 4);
    // Ten bytes surround the text: a four-byte mark, a four-byte little-endian length and two
    // closing zeros. A text of 300 bytes makes a chunk of 310.
    ASSERT_EQ(chunk.getSize(), length + 10);
    EXPECT_EQ(juce::String::toHexString(chunk.begin(), 4), "40 10 00 00");
    EXPECT_EQ(juce::String::toHexString(chunk.end() - 2, 2), "00 00");

    const auto text = juce::String::fromUTF8(chunk.begin() + 8, (int) length);
    EXPECT_TRUE(text.startsWith("<manager "));
    EXPECT_FALSE(text.containsAnyOf("\r\n"));

    HostedPlugin second;
    const auto fresh = second.getChunk();
    // Going from the panel to the fresh state and back shows that each load replaces what was
    // there and leaves nothing behind. The order matters for the last check too, which needs the
    // panel's state loaded at the end.
    for (const auto& state : {chunk, fresh, chunk})
    {
        second.setChunk(state);
        second.process();
        EXPECT_TRUE(second.getChunk() == state);
    }
    EXPECT_EQ(second->getParameters()[0]->getValue(), 1.0f);
}

TEST(Host, ParametersTakeTheirModulatorsNames)
{
    HostedPlugin plugin;
    plugin.setState(stateWithPanel({}));

    EXPECT_TRUE(waitUntil([&] { return plugin->getParameters()[0]->getName(64) == "volume"; }));
}

TEST(Host, DamagedStateLeavesTheCurrentOne)
{
    HostedPlugin plugin;
    plugin.setState(stateWithPanel({{Ids::name, "Kept"}}));
    const auto good = plugin.getChunk();

    juce::MemoryBlock noise(500);
    juce::Random(2).fillBitsRandomly(noise.getData(), noise.getSize());

    // Three kinds of damage: random bytes without a proper header, a header with no text after it,
    // and a header followed by only 92 bytes of the text it announces.
    for (const auto& damaged : {noise, juce::MemoryBlock(good.getData(), 8), juce::MemoryBlock(good.getData(), 100)})
    {
        plugin.setChunk(damaged);
        EXPECT_TRUE(plugin.getChunk() == good);
    }
}

TEST(Host, NoteRoutedHostToHostComesBackOnTheHostChannel)
{
    HostedPlugin plugin;
    plugin.setState(stateWithPanel({{Ids::panelMidiThruH2H, true},
                                    {Ids::panelMidiThruH2HChannelize, true},
                                    {Ids::panelMidiOutputChannelHost, 3}}));

    // The low digit of a status byte is the channel less one, so a note on channel 1, 90, leaves
    // on channel 3 as 92. System exclusive has no channel and passes unchanged.
    EXPECT_EQ(plugin.process({"90 3c 64", "f0 7d 01 f7"}), juce::StringArray("92 3c 64", "f0 7d 01 f7"));
}

TEST(Host, ControllerMovesAModulatorAndArrivesAtSampleZero)
{
    HostedPlugin plugin;
    plugin.setState(stateWithPanel({{Ids::panelMidiThruH2H, true}, {Ids::panelMidiInputFromHostCompare, true}}));

    juce::AudioBuffer<float> audio(2, HostedPlugin::blockSize);
    juce::MidiBuffer events;
    // Placed at sample 100 to show that the position is lost; the value, hex 64, is 100 as well,
    // which the modulator has to take.
    events.addEvent(midi("b0 07 64"), 100);
    plugin->processBlock(audio, events);

    // VST3 has no controller events: they travel as parameter changes, and lose their place on the way.
    EXPECT_EQ(hex(events), juce::StringArray("b0 07 64"));
    EXPECT_EQ(events.getFirstEventTime(), 0);
    EXPECT_TRUE(waitUntil([&] { return savedSliderValue(plugin) == 100; }));
}

TEST(Host, AutomationBecomesMidiUnlessOutputIsPaused)
{
    HostedPlugin plugin;

    plugin.setState(stateWithPanel({{Ids::panelMidiOutputToHost, true}, {Ids::panelMidiPauseOut, true}}));
    plugin->getParameters()[0]->setValue(0.5f);
    EXPECT_EQ(plugin.process(), juce::StringArray());
    // Half of 127 is 63.5, which rounds to 64. Once the modulator holds it, a second block shows
    // that no message was merely late.
    ASSERT_TRUE(waitUntil([&] { return savedSliderValue(plugin) == 64; }));
    EXPECT_EQ(plugin.process(), juce::StringArray());

    // Loads the same panel without the pause, with its slider back at 0, so that the next change
    // has to produce a message.
    plugin.setState(stateWithPanel({{Ids::panelMidiOutputToHost, true}}));
    plugin->getParameters()[0]->setValue(1.0f);
    juce::StringArray output;
    // The message may need several blocks to appear; the assignment keeps the first block that is
    // not empty, which must hold this one message and no other.
    EXPECT_TRUE(waitUntil([&] { return !(output = plugin.process()).isEmpty(); }));
    EXPECT_EQ(output, juce::StringArray("b0 07 7f"));
}
