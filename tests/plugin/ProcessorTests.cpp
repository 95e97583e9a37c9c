/*
 * Tests the processor from the host's side: host detection, parameters, saved state, identity
 * queries, MIDI and its log. Some tests construct their own NuvraProcessor, and those on the
 * ProcessorTest fixture share its processor, manager and panel. Outgoing MIDI takes two steps,
 * first into the processor's queue and then, with processBlock, into the host's buffer, so a
 * queued message shows only after a block has run.
 */
#include "midi/NuvraModulator.h"
#include "plugin/HostStateChunk.h"
#include "plugin/NuvraPaths.h"
#include "support/PanelTest.h"

namespace
{
using ProcessorTest = PanelTest;

void writeOverrides(const juce::String& text)
{
    // The processor takes its overrides from this file beside the module as it is constructed, so
    // a test has to write it first.
    NuvraPaths::get().moduleFile.getSiblingFile("Nuvra.overrides").replaceWithText(text);
}

struct ParameterRecorder : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        // Keeps each call in order, repeats included, so that a notification too many shows as
        // well.
        changes.emplace_back(index, value);
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<std::pair<int, float>> changes;
};
} // namespace

TEST(Processor, KnowsHostsByTheirProgramsName)
{
    // The program's name decides, not its folder: "/opt/Live 8.2/reaper" gives 11. Case can
    // matter, as "FLStudio.exe" gives 24 and "flstudio.exe" gives 0, the answer for a program that
    // is not recognised.
    const std::pair<const char*, int> cases[] = {
        {"C:\\Ableton\\Live 8.2.exe", 3}, {"C:\\Ableton\\Ableton Live 11.exe", 4},
        {"/opt/Live 8.2/reaper", 11},     {"C:\\SONAR 8\\SONARPDR.exe", 7},
        {"/usr/bin/FLStudio.exe", 24},    {"flstudio.exe", 0},
        {"samplitude.exe", 23},           {"/usr/bin/ardour", 0}};
    for (const auto& [path, code] : cases)
        EXPECT_EQ(NuvraProcessor::detectHostType(path), code) << path;
}

TEST(Processor, OverridesFileReplacesTheDefaultsWhenItParses)
{
    // Text that does not parse leaves the default of 64. A file that parses takes the place of the
    // defaults instead of adding to them, so one without the parameter count gives 1, not 64.
    const std::pair<const char*, int> cases[] = {{"not xml", 64},
                                                 {"<nuvraOverrides nuvraMaxExportedVstParameters='200'/>", 200},
                                                 {"<nuvraOverrides other='1'/>", 1}};
    for (const auto& [text, count] : cases)
    {
        writeOverrides(text);
        EXPECT_EQ(NuvraProcessor().getNumParameters(), count) << text;
    }
}

TEST(Processor, OverridesStartTheLogFileAndWinOverRestoredSettings)
{
    writeOverrides("<nuvraOverrides nuvraLogToFile='1' nuvraTabBarDepth='30'/>");
    NuvraProcessor processor;
    // Nothing has been logged by the test yet: constructing the processor has to be enough to
    // create the file.
    EXPECT_TRUE(NuvraPaths::get().moduleFile.getSiblingFile("Nuvra.log").existsAsFile());

    const auto chunk = writeStateChunk(*juce::parseXML("<manager nuvraTabBarDepth='12' nuvraMenuBarHeight='13'/>"));
    // The restore comes after the overrides were read, and they win setting by setting: the depth
    // stays 30 against the chunk's 12, while the height, which they do not name, becomes 13.
    processor.setStateInformation(chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ((int) processor.getManager().getProperty(Ids::nuvraTabBarDepth), 30);
    EXPECT_EQ((int) processor.getManager().getProperty(Ids::nuvraMenuBarHeight), 13);
}

TEST(Processor, AnOlderInstanceStillHearsTheLog)
{
    NuvraProcessor older;
    LogCapture capture;
    {
        // Destroyed at the end of this block, before the second message; its going must not cut
        // the older instance off from the log.
        NuvraProcessor newer;
        logInfo("with two");
    }
    logInfo("with one");
    EXPECT_TRUE(capture.contains("with two") && capture.contains("with one"));
}

TEST(StateChunk, IsReadOnlyWithItsMagicAndAPositiveLength)
{
    const auto read = [](const juce::String& header, const juce::String& text)
    {
        juce::MemoryBlock chunk;
        chunk.loadFromHexString(header);
        chunk.append(text.toRawUTF8(), text.getNumBytesAsUTF8());
        return readStateChunk(chunk.getData(), (int) chunk.getSize()) != nullptr;
    };

    // The header is two little-endian 32-bit numbers, the magic and the length of the text. A
    // length of 4 covers "<a/>" and leaves the trailing bytes unparsed.
    EXPECT_TRUE(read("40100000 04000000", "<a/>trailing bytes"));
    EXPECT_TRUE(read("40100000 ffffff7f", "<a/>")) << "a length beyond the data uses what is there";
    EXPECT_FALSE(read("40100000 04000000", ""));
    EXPECT_FALSE(read("41100000 04000000", "<a/>"));
    EXPECT_FALSE(read("40100000 00000000", "<a/>"));
    // Little-endian 0x80000004, which is negative as a signed integer.
    EXPECT_FALSE(read("40100000 04000080", "<a/>"));
    // Seven bytes reach as far as "<a><b/>", so the closing tag is missing and the text does not
    // parse.
    EXPECT_FALSE(read("40100000 07000000", "<a><b/></a>"));
}

TEST(StateChunk, IsRefusedWhereverItIsCutOff)
{
    const auto chunk = writeStateChunk(*juce::parseXML("<manager a='1' b='>'><panel c='2'><midi/></panel></manager>"));

    // The sizes run from 0 to five bytes short of the whole. Some cuts fall right after an inner
    // tag, where the text ends in ">" but the root is still open.
    for (int size = 0; size < (int) chunk.getSize() - 4; ++size)
        EXPECT_EQ(readStateChunk(chunk.getData(), size), nullptr) << size;
}

TEST_F(ProcessorTest, AnswersIdentityQueriesForTheActivePanelOrItself)
{
    const auto identity = [](NuvraProcessor& asked)
    {
        juce::StringArray answers;
        // The host's queries come in as channel numbers; 7 is an ordinary channel and has to keep
        // its ordinary name.
        for (const int query : {1025, 1026, 1027, 1028, 1029, 7})
            answers.add(asked.getInputChannelName(query));
        return answers.joinIntoString(",");
    };

    NuvraProcessor empty;
    // The second answer packs the version into one number: 5 * 65536 + 6 * 256 + 30 = 329246 for
    // 5.6.30.
    EXPECT_EQ(identity(empty), "Zembrin,329246,5.6.30,NVRA,Nuvra,Audio Input: 7");

    panel.setProperty(Ids::panelAuthorName, "Ada");
    panel.setProperty(Ids::panelVersionMinor, 2);
    panel.setProperty(Ids::panelInstanceUID, "abcd");
    panel.setProperty(Ids::name, "Synth");
    EXPECT_EQ(identity(processor), "Ada,66048,1.2,abcd,Synth,Audio Input: 7");
}

TEST_F(ProcessorTest, ParametersStandForExportedModulators)
{
    auto& cutoff = addModulator("cutoff");

    processor.setParameter(0, 0.5f);
    // These have to be ignored, not clamped, which would leave 0 or 127 in place of 64. NaN needs
    // care, as it compares as neither below 0 nor above 1.
    for (const float invalid : {-0.01f, 1.01f, std::nanf("")})
        processor.setParameter(0, invalid);

    EXPECT_EQ(processor.getParameterName(0), "cutoff");
    EXPECT_EQ(processor.getParameterText(0), "64");
    // 0.5 * 127 = 63.5 is stored as the whole step 64, so the host reads back about 0.504 and not
    // the 0.5 it set.
    EXPECT_FLOAT_EQ(processor.getParameter(0), 64.0f / 127.0f);

    EXPECT_EQ(processor.getParameterName(5), "undefined_5");
    EXPECT_EQ(processor.getParameterText(5), "value_5");
    EXPECT_EQ(processor.getParameter(5), 0.0f);

    // Scaling to 0..1 divides by the width of the range, which must not happen when there is none.
    cutoff.setProperty(Ids::modulatorMax, 0);
    EXPECT_EQ(processor.getParameter(0), 0.0f) << "an empty range";
}

TEST_F(ProcessorTest, HostIsNeverToldOfAParameterBeyondItsList)
{
    ParameterRecorder host;
    processor.addListener(&host);

    // With the default count of 64, index 63 is the last parameter and 64 the first beyond the
    // list.
    for (const int index : {63, 64})
    {
        auto& modulator = addModulator("m" + juce::String(index));
        modulator.setProperty(Ids::vstIndex, index);
        modulator.getProcessor().setValue({127, changedByGUI});
    }

    // The processor belongs to the fixture and outlives the local recorder, so it must not keep a
    // pointer to it.
    processor.removeListener(&host);
    EXPECT_THAT(host.changes, testing::ElementsAre(std::pair(63, 1.0f)));
}

TEST_F(ProcessorTest, QueuedMidiReachesTheHostWholeAndInOrderWhateverItsStamps)
{
    juce::StringArray expected;
    for (int i = 0; i < 1000; ++i)
    {
        const auto message = juce::MidiMessage::controllerEvent(1, i / 128, i % 128);
        // Sorting by these stamps would change the order, as they jump between 0 and falling
        // values, and 4.0e9 does not fit a 32-bit signed sample position.
        processor.addMessageToOutputQueue(message.withTimeStamp(i % 3 == 0 ? 0.0 : 4.0e9 - i));
        expected.add(hex(message));
    }

    EXPECT_TRUE(processBlock({"90 3c 64"}) == expected) << "host events that no panel passes on are removed";
    EXPECT_EQ(processBlock(), juce::StringArray());

    // A block without samples has no position to offer, yet the message has to go out, at 0.
    juce::AudioBuffer<float> noSamples(2, 0);
    juce::MidiBuffer output;
    processor.addMessageToOutputQueue(midi("f8"));
    processor.processBlock(noSamples, output);
    EXPECT_EQ(hex(output), juce::StringArray("f8"));
    EXPECT_EQ(output.getFirstEventTime(), 0);
}

TEST_F(ProcessorTest, ABacklogIsSpreadOverBlocksThatTheHostCanTakeWithoutAllocating)
{
    const auto dump = midi("f0" + juce::String::repeatedString(" 01", 60000) + " f7");

    juce::StringArray expected, received;
    for (int i = 0; i < 5000; ++i)
    {
        // 4990 short messages need at least three blocks of 2048 events; the ten dumps of 60002
        // bytes each then test the limit on size.
        const auto message = i < 4990 ? juce::MidiMessage::controllerEvent(1, i / 128, i % 128) : dump;
        processor.addMessageToOutputQueue(message);
        expected.add(hex(message));
    }

    juce::AudioBuffer<float> audio(2, 256);
    juce::MidiBuffer output;
    do
    {
        output.clear();
        EXPECT_EQ(countAllocations([&] { processor.processBlock(audio, output); }), 0);
        EXPECT_LE(output.getNumEvents(), 2048) << "the most that a VST3 block carries";
        received.addArray(hex(output));
    } while (!output.isEmpty());

    // The loop ends at the first empty block, so one that came while messages were still queued
    // would show here as a loss.
    EXPECT_TRUE(received == expected);
}

TEST_F(ProcessorTest, LogsHostMidiLaterOnTheMessageThread)
{
    LogCapture capture;
    manager.setProperty(Ids::nuvraLogOptions, 32 + 64 + 256 + 512 + 1024);
    panel.setProperty(Ids::panelMidiThruH2H, true);

    processBlock({"f8", "90 3c 64"});
    // processBlock itself must not write the log, as hosts call it on their audio thread; the
    // lines come once the message thread runs in the wait below.
    EXPECT_FALSE(capture.contains("VST"));

    ASSERT_TRUE(waitUntil([&] { return capture.texts(NuvraLog::MidiOut).size() == 2; }));
    EXPECT_EQ(capture.texts(NuvraLog::MidiIn)[1], "Dev:[VST INPUT] Time(000001) RAW:[90 3c 64]");
    EXPECT_EQ(capture.texts(NuvraLog::MidiOut)[0], "Dev:[VST OUTPUT] Time(000000) RAW:[f8]");
}
