/*
 * Runs Lua code against the audio classes that scripts can use: format managers, file readers and
 * sample buffers. SetUp() writes a short WAV file and a text file and hands them to Lua as wavFile
 * and textFile; the tests then compare results and expected errors. Two rules recur: a reader made
 * by a manager lives and goes with that manager, and a sample range outside a buffer ends in a Lua
 * error.
 */
#include "lua_bindings/LAudioFormatManager.h"
#include "lua_bindings/ScriptTable.h"

#include <luabind/luabind.hpp>

namespace
{
struct AudioFiles : ScriptTest
{
    void SetUp() override
    {
        ASSERT_TRUE(folder.createDirectory());
        juce::AudioBuffer<float> tone(2, 1000);
        // 500 silent samples, then 500 at 0.5 on both channels, so that a level tells which half
        // of the file a sample came from.
        for (int i = 0; i < tone.getNumSamples(); ++i)
            for (int channel = 0; channel < 2; ++channel)
                tone.setSample(channel, i, i < 500 ? 0.0f : 0.5f);

        juce::WavAudioFormat wav;
        // The writer takes over the stream made in the call. The rate, channels and bits given
        // here are what the reader is later expected to report.
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(new juce::FileOutputStream(folder.getChildFile("tone.wav")), 22050, 2, 16, {}, 0));
        ASSERT_NE(writer, nullptr);
        writer->writeFromAudioSampleBuffer(tone, 0, tone.getNumSamples());
        // Destroying the writer completes the file and closes it before a script opens it.
        writer.reset();

        folder.getChildFile("notes.txt").replaceWithText("not audio");
        luabind::globals(lua.getLuaState())["folder"] = folder;
        run("wavFile = folder:getChildFile('tone.wav') textFile = folder:getChildFile('notes.txt')");
    }

    void TearDown() override { folder.deleteRecursively(); }

    int readersOfAfm() { return panel.getLuaManager()->getAudioFormatManager()->getNumReaders(); }

    // Picks a name not yet in use, so that TearDown() can delete the whole folder without taking
    // older files along.
    juce::File folder =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("nuvra-audio", "");
};
} // namespace

TEST_F(AudioFiles, ThePanelsManagerReadsFilesAndKeepsItsReaders)
{
    // A new manager already knows the four formats, as its wildcards show; registering the basic
    // ones again adds four more without dropping doubles, hence 8.
    expectValues({{"afm:getDefaultFormat():getFormatName()", "WAV file"},
                  {"afm:getKnownFormat(0):getFormatName()", "WAV file"},
                  {"afm:getKnownFormat(1):getFormatName() .. ', ' .. afm:getKnownFormat(2):getFormatName() .. ', ' .. "
                   "afm:getKnownFormat(3):getFormatName()",
                   "AIFF file, FLAC file, Ogg-Vorbis file"},
                  {"afm:getKnownFormat(99)", "nil"},
                  {"afm:findFormatForFileExtension('.flac'):isCompressed()", "true"},
                  {"afm:getKnownFormat(0):getFileExtensions():joinIntoString(' ', 0, -1)", ".wav .bwf"},
                  {"AudioFormatManager():getWildcardForAllFormats()", "*.wav;*.bwf;*.aiff;*.aif;*.flac;*.ogg"},
                  {"(function() local m = AudioFormatManager() m:registerBasicFormats() return m:getNumKnownFormats() "
                   "end)()",
                   "8"},
                  {"afm:createReaderFor(textFile)", "nil"}});
    EXPECT_EQ(readersOfAfm(), 1) << "a failed reader is kept as a null entry";

    run("reader = afm:createReaderFor(wavFile)");
    EXPECT_EQ(readersOfAfm(), 2);
    // The level search gives 500, where the sound starts. The read puts file sample 450 at buffer
    // position 0, so position 10 is sample 460, still silent, and position 60 is sample 510, at
    // 0.5; two decimals leave room for 16-bit rounding.
    expectValues({{"reader.sampleRate .. ' ' .. reader.numChannels .. ' ' .. reader.lengthInSamples", "22050 2 1000"},
                  {"reader.bitsPerSample .. ' ' .. tostring(reader.usesFloatingPointData)", "16 false"},
                  {"reader:getFormatName()", "WAV file"},
                  {"reader:searchForLevel(0, 1000, 0.25, 1, 2)", "500"},
                  {"(function() local b = AudioSampleBuffer(2, 100) reader:read(b, 0, 100, 450, true, true) "
                   "return b:getSample(0, 10) .. ' ' .. string.format('%.2f', b:getSample(1, 60)) end)()",
                   "0 0.50"}});

    // Dropped by the script, the reader stays the manager's.
    run("reader = nil collectgarbage() collectgarbage()");
    expectValues({{"afm:createReaderFor(wavFile).lengthInSamples", "1000"}});

    // Start plus count has to fit: 5 + 10 = 15 in a buffer of 10.
    expectErrors({{"afm:createReaderFor(wavFile):read(AudioSampleBuffer(1, 10), 5, 10, 0, true, true)",
                   "the buffer holds 10 samples"},
                  {"afm:createReaderFor(wavFile):read(nil, 2, 0, 10, false)", "nil holds none"},
                  {"afm:createReaderFor(wavFile):readMaxLevels(0, 10, 0, 0, 0, 0)", noMatch},
                  {"atc:loadThumb(nil, 1)", noMatch},
                  {"atc:getTimeSliceThread()", "unregistered class"}});
}

TEST_F(AudioFiles, AReaderOfAGoneManagerIsRefused)
{
    run("local m = AudioFormatManager() kept = m:createReaderFor(wavFile) m = nil");
    // Still answers because the manager, though out of the script's reach, has not been collected
    // yet.
    expectValues({{"kept.numChannels", "2"}});
    run("collectgarbage() collectgarbage()");
    // The script still holds "kept", but the reader went with its manager, so using it has to
    // raise an error rather than read freed memory.
    expectErrors({{"kept:getFormatName()", noMatch}, {"kept.numChannels", ""}});

    // A format's own reader belongs to the script, with a copy of the stream that the script still holds.
    expectValues({{"WavAudioFormat():createReaderFor(nil, true)", "nil"},
                  {"WavAudioFormat():canHandleFile(wavFile)", "true"},
                  {"AiffAudioFormat():canHandleFile(wavFile)", "false"},
                  {"WavAudioFormat.createBWAVMetadata('d', 'o', 'r', Time(), 0, 'h'):size() > 0", "true"}});
}

// A range may reach the end of a buffer but not pass it: 512 samples from 0 are accepted, 13 from
// 500 would end at 513. The source of a copy is held to the same rule, as 4 + 5 is more than 8.
TEST_F(AudioFiles, SampleBuffersCheckEveryIndex)
{
    run("b = AudioSampleBuffer(2, 512) b:clear() other = AudioSampleBuffer(1, 8) other:clear() other:setSample(0, 3, 0.75)");

    // The entries build on one another and must keep their order: 0.75 lands at 100 + 3 = 103,
    // adding it with gain 2 makes 0.75 + 1.5 = 2.25, doubling gives 4.5, and clearing that sample
    // leaves 0. A nil source is accepted when the count is 0.
    expectValues({{"b:getNumChannels() .. ' ' .. b:getNumSamples()", "2 512"},
                  {"b:getMagnitude(0, 0, 512)", "0"},
                  {"b:getMagnitude(0, 512)", "0"},
                  {"(function() b:copyFrom(1, 100, other, 0, 0, 8) return b:getSample(1, 103) end)()", "0.75"},
                  {"(function() b:addFrom(1, 100, other, 0, 0, 8, 2) return b:getSample(1, 103) end)()", "2.25"},
                  {"(function() b:applyGain(1, 100, 8, 2) return b:getMagnitude(1, 0, 512) end)()", "4.5"},
                  {"(function() b:clear(1, 103, 1) return b:getRMSLevel(1, 103, 1) end)()", "0"},
                  {"(function() local c = AudioSampleBuffer(1, 4) c:setSize(2, 16, false, true, false) "
                   "return c:getNumChannels() .. ' ' .. c:getNumSamples() end)()",
                   "2 16"},
                  {"AudioSampleBuffer(-2, -5):getNumSamples()", "0"},
                  {"b:copyFrom(0, 0, nil, 0)", "nil"}});

    // The framework only asserts these, and would read or write outside the samples.
    expectErrors({{"b:getMagnitude(2, 0, 512)", "has no channel 2"},
                  {"b:getMagnitude(0, 500, 13)", "holds 512 samples"},
                  {"b:clear(-1, 5)", "holds 512 samples"},
                  {"b:applyGain(0, 0, 513, 1)", "holds 512 samples"},
                  {"b:addFrom(0, 0, other, 0, 4, 5, 1)", "holds 8 samples"},
                  {"b:copyFrom(0, 510, other, 0, 0, 8)", "holds 512 samples"},
                  {"b:getRMSLevel(-1, 0, 1)", "has no channel -1"},
                  {"b:setSize(-1, 5, false, false, false)", "-1 channels"},
                  {"b:copyFrom(0, 0, nil, 4)", "nil holds none"},
                  {"b:addFromWithRamp(0, 0, nil, 4, 0, 1)", "nil holds none"},
                  {"AudioSampleBuffer(nil, 2, 8)", "nil holds none"},
                  {"b:findMinMax(0, 0, 512)", "unregistered class"},
                  {"b:getArrayOfChannels()", "unregistered class"}});
}
