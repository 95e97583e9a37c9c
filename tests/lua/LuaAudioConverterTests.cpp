/*
 * Tests the audio classes offered to Lua: converter, which turns raw bytes into samples of an
 * AudioSampleBuffer and audio from a reader into unsigned bytes, and the buffer's own bounds
 * checks. Decoding tests define a Lua function samples, then call converted, which fills a fresh
 * buffer and returns what that function makes of it. The encoding test writes a wave file first
 * and reads it through afm.
 */
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

namespace
{
struct LuaAudioConverter : PanelTest
{
    void run(const juce::String& code) { scripts.run(code); }

    /** Converts the bytes into a fresh buffer of 2 channels of 4 samples, all 9 before, and gives its samples. */
    juce::String converted(const char* method, const char* hexBytes, int numSamples, int numChannels, bool interleaved)
    {
        run(juce::String("buffer = AudioSampleBuffer(2, 4) for c = 0, 1 do for i = 0, 3 do buffer:setSample(c, i, 9) "
                         "end end converter:") +
            method + "(MemoryBlock('" + hexBytes + "'), buffer, " + juce::String(numSamples) + ", " +
            juce::String(numChannels) + ", " + (interleaved ? "true" : "false") + ")");

        return evalLua(panel, "samples(buffer)");
    }

    /** A wave file of a sine at half scale, 100 samples a period. */
    juce::File writeSine(int numSamples)
    {
        const auto file = tempFolder().getChildFile("sine.wav");
        juce::AudioBuffer<float> sine(2, numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            sine.setSample(0, i, 0.5f * std::sin(juce::MathConstants<float>::twoPi * static_cast<float>(i) / 100.0f));
            sine.setSample(1, i, -1.0f);
        }

        juce::WavAudioFormat wav;
        // The writer owns the stream and completes the file when it is destroyed at the end of
        // this method, so the file is finished before a test opens it.
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(new juce::FileOutputStream(file), 44100.0, 2, 16, {}, 0));
        writer->writeFromAudioSampleBuffer(sine, 0, numSamples);
        return file;
    }

    NuvraLuaManager& lua = *panel.getLuaManager();
    LuaScripts scripts{panel};
};
} // namespace

TEST_F(LuaAudioConverter, EachFormatDecodesLittleEndianSamples)
{
    run(R"(function samples(buffer)
               local texts = {}
               for c = 0, buffer:getNumChannels() - 1 do
                   local channel = {}
                   for i = 0, buffer:getNumSamples() - 1 do channel[#channel + 1] = buffer:getSample(c, i) end
                   texts[#texts + 1] = table.concat(channel, ' ')
               end
               return table.concat(texts, ' | ')
           end)");

    // The low byte comes first: "ff 7f" is 0x7fff, and 32767 / 32768 gives 0.99996948242188.
    // Unsigned 8-bit samples are centred on 0x80, so c0 gives (192 - 128) / 128 = 0.5. Unsigned
    // 16-bit samples are divided by 65536 without centring, so "00 40" gives 0.25.
    const struct
    {
        const char* method;
        const char* bytes;
        const char* samples;
    } cases[] = {
        {"convertInt8", "80 40 00 ff", "-1 0.5 0 -0.0078125"},
        {"convertUInt8", "00 80 c0 ff", "-1 0 0.5 0.9921875"},
        {"convertInt16", "00 80 ff 7f 00 00 00 c0", "-1 0.99996948242188 0 -0.5"},
        {"convertUInt16", "00 80 ff ff 00 00 00 40", "0.5 0.99998474121094 0 0.25"},
        {"convertInt24", "00 00 80 ff ff 7f 00 00 00 00 00 c0", "-1 0.99999988079071 0 -0.5"},
        {"convertInt32", "00 00 00 80 00 00 00 40 00 00 00 00 00 00 00 c0", "-1 0.5 0 -0.5"},
    };

    // One channel is requested, so the second must keep its nines.
    for (const auto& example : cases)
        EXPECT_EQ(converted(example.method, example.bytes, 4, 1, true).toStdString(),
                  juce::String(example.samples) + " | 9 9 9 9")
            << example.method;
}

TEST_F(LuaAudioConverter, ChannelsTakeTheSameSamplesOrEachItsOwnStretch)
{
    // Multiplying by 128 undoes the scaling of 8-bit samples, so byte 03 reads as 3 and an
    // untouched 9 as 1152.
    run(R"(function samples(buffer)
               local texts = {}
               for c = 0, buffer:getNumChannels() - 1 do
                   for i = 0, buffer:getNumSamples() - 1 do texts[#texts + 1] = buffer:getSample(c, i) * 128 end
               end
               return table.concat(texts, ' ')
           end)");

    // With the flag true, both channels get the same samples. With it false, channel 1 starts one
    // sample later in the bytes and in the buffer alike: for 3 samples of "01 02 03 04 05" it gets
    // 2 3 4 at indices 1 to 3, and index 0 stays 1152. Zero or negative counts write nothing.
    const struct
    {
        const char* bytes;
        int numSamples, numChannels;
        bool interleaved;
        const char* samples;
    } cases[] = {
        {"01 02 03 04", 4, 2, true, "1 2 3 4 1 2 3 4"},
        {"01 02 03 04 05", 3, 2, false, "1 2 3 1152 1152 2 3 4"},
        {"01 02 03 04", 4, 1, false, "1 2 3 4 1152 1152 1152 1152"},
        // Too few bytes, samples or channels: what lies beyond them is neither read nor written.
        {"01 02", 4, 2, true, "1 2 1152 1152 1 2 1152 1152"},
        {"01 02 03 04 05 06", 9, 5, false, "1 2 3 4 1152 2 3 4"},
        {"01 02 03 04", 4, 2, false, "1 2 3 4 1152 2 3 4"},
        {"01", 0, 2, true, "1152 1152 1152 1152 1152 1152 1152 1152"},
        {"01", -4, -1, false, "1152 1152 1152 1152 1152 1152 1152 1152"},
        {"", 4, 2, false, "1152 1152 1152 1152 1152 1152 1152 1152"},
    };

    for (const auto& example : cases)
        EXPECT_EQ(converted("convertInt8", example.bytes, example.numSamples, example.numChannels, example.interleaved)
                      .toStdString(),
                  example.samples)
            << example.bytes << ", " << example.numSamples << ", " << example.numChannels;

    // A sample of 3 bytes whose last byte is missing is not read.
    EXPECT_EQ(converted("convertInt24", "00 00 40 00 00", 2, 1, true).toStdString(),
              "64 1152 1152 1152 1152 1152 1152 1152");
}

TEST_F(LuaAudioConverter, AudioBecomesUnsignedBytes)
{
    // 200 samples are two whole periods, so the range test meets both peaks.
    const auto file = writeSine(200);
    run("reader = afm:createReaderFor(File('" + file.getFullPathName() + "'))");
    run(R"(function range(block)
               local low, high = 255, 0
               for i = 0, block:getSize() - 1 do
                   low, high = math.min(low, block:getByte(i)), math.max(high, block:getByte(i))
               end
               return low .. ' ' .. high
           end)");

    // A sample x becomes 128 + 128x with the fraction dropped. The peak 0.5 gives 192, or c0; the
    // next sample gives about 191.87 and so bf. The third argument is the first sample to read and
    // the fourth the channel. A missing channel or a nil reader gives zero bytes in the requested
    // number, unlike silence past the end, which gives 80. A negative count gives an empty block.
    scripts.expectValues({{"reader.numChannels .. ' ' .. reader.lengthInSamples", "2 200"},
                          {"range(converter:convertToUInt8(reader, 200, 0, 0, false))", "64 192"},
                          {"converter:convertToUInt8(reader, 3, 0, 0, true):toHexString(1)", "80 84 88"},
                          {"converter:convertToUInt8(reader, 2, 25, 0, false):toHexString(1)", "c0 bf"},
                          {"converter:convertToUInt8(reader, 2, 0, 1, false):toHexString(1)", "00 00"},
                          // Past the end the reader gives silence.
                          {"converter:convertToUInt8(reader, 2, 199, 0, false):toHexString(1)", "7b 80"},
                          {"converter:convertToUInt8(reader, 2, 0, 2, false):toHexString(1)", "00 00"},
                          {"converter:convertToUInt8(nil, 3, 0, 0, false):toHexString(1)", "00 00 00"},
                          {"converter:convertToUInt8(reader, -5, 0, 0, false):getSize()", "0"},
                          {"NuvraLuaAudioConverter():convertToUInt8(nil, 1, 0, 0, false):getSize()", "1"},
                          {"afm:createReaderFor(File('/nowhere.wav'))", "nil"}});
}

TEST_F(LuaAudioConverter, BufferSamplesOutsideTheBufferAreRefused)
{
    // The calls go one past the last sample, one past the last channel and one before the first
    // sample; reading and writing must both raise the error.
    for (const auto* call : {"AudioSampleBuffer(1, 2):getSample(0, 2)", "AudioSampleBuffer(1, 2):getSample(1, 0)",
                             "AudioSampleBuffer(1, 2):setSample(0, -1, 1)"})
        scripts.expectError(call, "AudioSampleBuffer has no sample");

    scripts.expectValues({{"AudioSampleBuffer(-1, -1):getNumChannels()", "0"}});
}
