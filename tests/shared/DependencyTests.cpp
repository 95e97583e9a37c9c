// Each library the system stands on is linked and answers.

#include "lua/LuaIncludes.h"
#include "support/TestSupport.h"

#include <boost/optional.hpp>
#include <libusb.h>

namespace
{
int twice(int value)
{
    return 2 * value;
}
} // namespace

TEST(Dependencies, Lua51WithBitOpAndLuabind)
{
    // The owner closes the state however the test ends, also when an ASSERT returns early.
    const std::unique_ptr<lua_State, void (*)(lua_State*)> owner(luaL_newstate(), lua_close);
    auto* state = owner.get();
    luaL_openlibs(state);
    // Lua 5.1's standard libraries have no bit operations, so the module must be opened before the
    // script calls bit.band.
    lua_cpcall(state, luaopen_bit, nullptr);
    luabind::open(state);
    luabind::module(state)[luabind::def("twice", &twice)];

    // 0xff and 0x15 share the bits of 0x15, which is 21, and twice(21) gives the 42 expected
    // below. One result thus proves the version, the bit module and the luabind binding.
    ASSERT_EQ(luaL_dostring(state, "return _VERSION .. ' ' .. twice(bit.band(0xff, 0x15))"), 0);
    EXPECT_STREQ(lua_tostring(state, -1), "Lua 5.1 42");
    // A text that is no number must give an empty optional instead of an exception.
    EXPECT_FALSE(luabind::object_cast_nothrow<int>(luabind::object(state, "text")) != boost::none);
}

TEST(Dependencies, LuaUserdataIsAlignedForLuabindsObjects)
{
    const std::unique_ptr<lua_State, void (*)(lua_State*)> owner(luaL_newstate(), lua_close);
    for (size_t size = 1; size <= 64; ++size)
    {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(lua_newuserdata(owner.get(), size)) % alignof(std::max_align_t), 0u)
            << size;
        // Without the pop, 64 userdata would overrun the stack slots that Lua guarantees to a C
        // caller.
        lua_pop(owner.get(), 1);
    }
}

// The tests of code that must not allocate lean on this, also under the sanitizers, which bring their own malloc.
TEST(Dependencies, TheAllocationCounterSeesTheFrameworksAllocations)
{
    juce::StringArray kept;
    // At least one allocation for the string's text and one for the array's storage.
    EXPECT_GE(countAllocations([&] { kept.add(juce::String::repeatedString("long text ", 10)); }), 2);
    EXPECT_EQ(kept.size(), 1);
}

TEST(Dependencies, LibusbStartsWithoutDevices)
{
    libusb_context* context = nullptr;
    ASSERT_EQ(libusb_init(&context), 0);
    libusb_exit(context);
}

TEST(Dependencies, ZlibStreams)
{
    const auto text = juce::String::repeatedString("panel ", 1000);
    juce::MemoryOutputStream packed;
    juce::GZIPCompressorOutputStream(packed).writeString(text);
    EXPECT_LT(packed.getDataSize(), 100u);

    // getMemoryBlock returns a temporary, so the stream must keep its own copy.
    juce::MemoryInputStream input(packed.getMemoryBlock(), true);
    EXPECT_EQ(juce::GZIPDecompressorInputStream(input).readEntireStreamAsString(), text);
}

TEST(Dependencies, PngAndJpegPictures)
{
    juce::Image picture(juce::Image::RGB, 16, 8, false);
    picture.clear(picture.getBounds(), juce::Colours::red);

    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    for (auto* format : std::initializer_list<juce::ImageFileFormat*>{&png, &jpeg})
    {
        juce::MemoryOutputStream data;
        ASSERT_TRUE(format->writeImageToStream(picture, data));

        const auto read = juce::ImageFileFormat::loadFrom(data.getData(), data.getDataSize());
        ASSERT_EQ(read.getWidth(), 16) << format->getFormatName();
        // JPEG is lossy, so pure red may come back slightly below 255.
        EXPECT_GT(read.getPixelAt(4, 4).getRed(), 240) << format->getFormatName();
    }
}

TEST(Dependencies, FlacAndOggVorbisSounds)
{
    juce::AudioBuffer<float> tone(1, 4096);
    for (int i = 0; i < tone.getNumSamples(); ++i)
        tone.setSample(0, i, 0.5f * std::sin(0.05f * (float) i));

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (const juce::String extension : {".flac", ".ogg"})
    {
        const auto file = tempFolder().getChildFile("tone" + extension);
        // The writer takes over the released stream. It is a temporary, so the file is finished
        // and closed at the end of this statement, before the reader opens it.
        std::unique_ptr<juce::AudioFormatWriter>(formats.findFormatForFileExtension(extension)->createWriterFor(
                                                     file.createOutputStream().release(), 44100.0, 1, 16, {}, 4))
            ->writeFromAudioSampleBuffer(tone, 0, tone.getNumSamples());

        const std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
        ASSERT_NE(reader, nullptr) << extension;

        juce::AudioBuffer<float> read(1, tone.getNumSamples());
        reader->read(&read, 0, read.getNumSamples(), 0, true, false);
        // Sample 2000 is 0.5 * sin(100), about -0.25, so silence would fail. The tolerance leaves
        // room for Vorbis, which is lossy.
        EXPECT_NEAR(read.getSample(0, 2000), tone.getSample(0, 2000), 0.05f) << extension;
    }
}
