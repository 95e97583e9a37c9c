/*
 * Opens the framework's audio file formats, their readers and writers, the format manager and the
 * thumbnail cache to Lua. A script makes a format or looks one up in a manager, then has it create
 * a reader, which works on a copy of the script's stream. Reads and writes through an audio buffer
 * have their span checked first. Sample positions come in as Lua numbers and are turned into
 * 64-bit integers on the way. registerAudioFileFormats binds the formats, and registerAudioFormats
 * the rest.
 */
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LAudioFormatManager.h"
#include "lua_bindings/LuaBinding.h"
#include "midi/NuvraModulatorExpression.h"

namespace
{
using juce::AudioFormat;
using juce::AudioFormatReader;
using juce::AudioFormatWriter;
using juce::File;
using juce::InputStream;
using juce::int64;
using juce::String;

/** The reader that a format makes takes its stream for its own, and the script's stream is the script's: the
    reader gets a copy of what is left in it. */
std::unique_ptr<InputStream> copyOfRest(InputStream& stream)
{
    // Reading starts at the stream's current position and runs to its end: with 1000 bytes and
    // position 100, the copy holds 900. The script's stream is then at its end, so a second reader
    // needs it rewound first.
    juce::MemoryBlock data;
    stream.readIntoMemoryBlock(data);
    // The block is moved into the new stream, which then owns the data and no longer depends on
    // the script's stream.
    return std::make_unique<juce::MemoryInputStream>(std::move(data));
}

/** A reader that belongs to the script, which Lua deletes once it drops it. */
template <typename Format>
AudioFormatReader* createReaderFor(Format& format, InputStream* stream, bool /*deleteStreamIfOpeningFails*/)
{
    // A nil stream gives a nil reader instead of an error.
    if (stream == nullptr)
        return nullptr;

    // The flag is always true here, whatever the script passed: the copy is known only to this
    // function, so nobody else could delete it if the format refuses the data. If opening
    // succeeds, the reader owns the copy.
    return format.createReaderFor(copyOfRest(*stream).release(), true);
}

/** A format looked up in a manager reaches Lua as its own class, so it needs the methods of the abstract one. */
template <typename Format>
luabind::class_<Format, AudioFormat> formatClass(const char* name)
{
    // Builds the part that the concrete formats share and returns it unregistered, so the caller
    // can still add methods of its own.
    luabind::class_<Format, AudioFormat> format(name);
    // The adopt policy on createReaderFor is what makes Lua the owner of the reader; without it,
    // nothing would delete the reader.
    format.def(luabind::constructor<>())
        .def("canDoStereo", &Format::canDoStereo)
        .def("canDoMono", &Format::canDoMono)
        .def("canHandleFile", &Format::canHandleFile)
        .def("createReaderFor", createReaderFor<Format>, luabind::adopt(luabind::result));
    return format;
}

juce::StringPairArray createBWAVMetadata(const String& description, const String& originator,
                                         const String& originatorRef, juce::Time dateAndTime,
                                         double timeReferenceSamples, const String& codingHistory)
{
    // The sample count comes as a double, since that is what a Lua number is; whole numbers up to
    // 2^53 are exact in it. The framework wants a 64-bit integer.
    return juce::WavAudioFormat::createBWAVMetadata(description, originator, originatorRef, dateAndTime,
                                                    truncateTo<int64>(timeReferenceSamples), codingHistory);
}

/** No Lua class stands for these: the calls that take them match nothing. */
struct FloatReference
{
};
struct AudioSource
{
};
struct Thumbnail
{
};
struct OutputStream
{
};

// 64-bit numbers cross as Lua numbers; the name is there for scripts that look for it.
struct Int64
{
};

/** The framework only asserts that the buffer holds the samples it writes. */
bool readIntoBuffer(AudioFormatReader& reader, juce::AudioBuffer<float>& buffer, int startInBuffer, int numSamples,
                    double readerStart, bool left, bool right)
{
    // The subtraction avoids the int overflow that startInBuffer + numSamples could cause;
    // numSamples is known not to be negative by then. In a buffer of 512 samples, 256 + 256 passes
    // (256 > 256 is false), and 256 + 257 throws (256 > 255).
    if (startInBuffer < 0 || numSamples < 0 || startInBuffer > buffer.getNumSamples() - numSamples)
        throw std::out_of_range("AudioFormatReader:read: the buffer holds " + std::to_string(buffer.getNumSamples()) +
                                " samples, not " + std::to_string(startInBuffer) + " + " + std::to_string(numSamples));

    // startInBuffer counts within the buffer and readerStart within the audio file; the two are
    // independent.
    return reader.read(&buffer, startInBuffer, numSamples, truncateTo<int64>(readerStart), left, right);
}

// The form that takes channel pointers, for which a script can give only nil. Asking for no
// samples succeeds without touching the reader; a positive count throws, as there is nowhere to
// put the samples.
bool readIntoChannels(AudioFormatReader&, LuaNil, int, double, int numSamples, bool)
{
    if (numSamples > 0)
        throw std::invalid_argument("AudioFormatReader:read: a script cannot give channel pointers; nil holds none");
    return true;
}

// Start, count and result are sample positions or lengths, which are 64-bit in the framework and
// doubles in Lua. A result of -1 means that no matching run was found.
double searchForLevel(AudioFormatReader& reader, double start, double count, double low, double high, int run)
{
    return static_cast<double>(
        reader.searchForLevel(truncateTo<int64>(start), truncateTo<int64>(count), low, high, run));
}

bool writeFromAudioSampleBuffer(AudioFormatWriter& writer, const juce::AudioBuffer<float>& buffer, int start, int num)
{
    // The same overflow-proof test as for reading. It comes before the write, so a wrong span puts
    // nothing into the file.
    if (start < 0 || num < 0 || start > buffer.getNumSamples() - num)
        throw std::out_of_range("writeFromAudioSampleBuffer: the buffer holds " +
                                std::to_string(buffer.getNumSamples()) + " samples");
    return writer.writeFromAudioSampleBuffer(buffer, start, num);
}
} // namespace

void registerAudioFileFormats(lua_State* state)
{
    using juce::OggVorbisAudioFormat;
    using juce::WavAudioFormat;

    // No constructor is bound, because the class is abstract: scripts meet it only as the base of
    // the concrete formats.
    luabind::class_<AudioFormat> abstract("AudioFormat");
    abstract.def("getFormatName", &AudioFormat::getFormatName)
        .def("getFileExtensions", &AudioFormat::getFileExtensions)
        .def("canHandleFile", &AudioFormat::canHandleFile)
        .def("canDoStereo", &AudioFormat::canDoStereo)
        .def("canDoMono", &AudioFormat::canDoMono)
        .def("isCompressed", &AudioFormat::isCompressed)
        .def("getQualityOptions", &AudioFormat::getQualityOptions);

    // isCompressed and getQualityOptions are added to FLAC and Ogg one by one, not in formatClass.
    // WAV and AIFF get them from the AudioFormat base.
    auto flac = formatClass<juce::FlacAudioFormat>("FlacAudioFormat");
    flac.def("isCompressed", &juce::FlacAudioFormat::isCompressed)
        .def("getQualityOptions", &juce::FlacAudioFormat::getQualityOptions);

    auto ogg = formatClass<OggVorbisAudioFormat>("OggVorbisAudioFormat");
    ogg.def("isCompressed", &OggVorbisAudioFormat::isCompressed)
        .def("getQualityOptions", &OggVorbisAudioFormat::getQualityOptions)
        .def("estimateOggFileQuality", &OggVorbisAudioFormat::estimateOggFileQuality);

    auto wav = formatClass<WavAudioFormat>("WavAudioFormat");
    // createBWAVMetadata sits in the class scope, so a script calls it as
    // WavAudioFormat.createBWAVMetadata, without a format object; replaceMetadataInFile needs one.
    wav.def("replaceMetadataInFile", &WavAudioFormat::replaceMetadataInFile)
        .scope[luabind::def("createBWAVMetadata", createBWAVMetadata)];

    // The abstract class leads the list, because the others name it as their base and luabind must
    // know it by then.
    luabind::module(state)[abstract, flac, ogg, wav, formatClass<juce::AiffAudioFormat>("AiffAudioFormat")];
}

void registerAudioFormats(lua_State* state)
{
    using Formats = juce::AudioFormatManager;
    using Cache = juce::AudioThumbnailCache;

    // Misspelled, but it is the name that scripts know.
    luabind::class_<Cache> cache("AudtioThumbnailCache");
    // removeThumb goes through a lambda to turn the script's number into the 64-bit hash. The
    // lambdas that take Thumbnail or OutputStream keep those method names present in Lua, although
    // no script value fits their parameters.
    cache.def(luabind::constructor<int>())
        .def("clear", &Cache::clear)
        .def(
            "loadThumb", +[](Cache&, Thumbnail&, double) { return false; })
        .def(
            "storeThumb", +[](Cache&, const Thumbnail&, double) {})
        .def(
            "removeThumb", +[](Cache& c, double hash) { c.removeThumb(truncateTo<int64>(hash)); })
        .def("readFromStream", &Cache::readFromStream)
        .def(
            "writeToStream", +[](Cache&, OutputStream&) {})
        .def("getTimeSliceThread", bindable(&Cache::getTimeSliceThread));

    luabind::class_<LAudioFormatManager, Formats> manager("AudioFormatManager");
    // Only createReaderFor comes from the derived class; the other methods are the framework's
    // own. The formats that the lookups return stay with the manager: no adopt policy is set, so
    // Lua does not delete them.
    manager.def(luabind::constructor<>())
        .def("registerBasicFormats", &Formats::registerBasicFormats)
        .def("getNumKnownFormats", &Formats::getNumKnownFormats)
        .def("getKnownFormat", &Formats::getKnownFormat)
        .def("findFormatForFileExtension", &Formats::findFormatForFileExtension)
        .def("getDefaultFormat", &Formats::getDefaultFormat)
        .def("getWildcardForAllFormats", &Formats::getWildcardForAllFormats)
        .def("createReaderFor", &LAudioFormatManager::createReaderFor);

    // Scripts cannot construct a writer, as no constructor is bound. Start and length in
    // writeFromAudioReader are converted to 64-bit integers, and buffer writes go through the span
    // check above.
    luabind::class_<AudioFormatWriter> writer("AudioFormatWriter");
    writer.def("getFormatName", bindable(&AudioFormatWriter::getFormatName))
        .def(
            "writeFromAudioReader",
            +[](AudioFormatWriter& w, AudioFormatReader& r, double start, double num)
            { return w.writeFromAudioReader(r, truncateTo<int64>(start), truncateTo<int64>(num)); })
        .def(
            "writeFromAudioSource", +[](AudioFormatWriter&, AudioSource&, int, int) { return false; })
        .def("writeFromAudioSampleBuffer", writeFromAudioSampleBuffer)
        .def("getSampleRate", bindable(&AudioFormatWriter::getSampleRate))
        .def("getNumChannels", bindable(&AudioFormatWriter::getNumChannels))
        .def("getBitsPerSample", bindable(&AudioFormatWriter::getBitsPerSample))
        .def("isFloatingPoint", bindable(&AudioFormatWriter::isFloatingPoint));

    luabind::class_<AudioFormatReader> reader("AudioFormatReader");
    // The two forms of read are told apart by their first argument, nil or a buffer. The fields
    // are read-only for scripts, since they describe the opened audio and the reader itself works
    // by them. The stream in input belongs to the reader.
    reader.def("getFormatName", bindable(&AudioFormatReader::getFormatName))
        .def("read", readIntoChannels)
        .def("read", readIntoBuffer)
        .def(
            "readMaxLevels", +[](AudioFormatReader&, double, double, FloatReference&, FloatReference&, FloatReference&,
                                 FloatReference&) {})
        .def("searchForLevel", searchForLevel)
        .def_readonly("sampleRate", &AudioFormatReader::sampleRate)
        .def_readonly("bitsPerSample", &AudioFormatReader::bitsPerSample)
        .def_readonly("lengthInSamples", &AudioFormatReader::lengthInSamples)
        .def_readonly("numChannels", &AudioFormatReader::numChannels)
        .def_readonly("usesFloatingPointData", &AudioFormatReader::usesFloatingPointData)
        .def_readonly("metadataValues", &AudioFormatReader::metadataValues)
        .def_readonly("input", &AudioFormatReader::input);

    // JAudioFormatManager is the base of manager and has to stand before it; reader, writer and
    // cache name no base, so their place is free.
    luabind::module(state)[luabind::class_<Int64>("int64"), reader, writer,
                           luabind::class_<Formats>("JAudioFormatManager"), manager, cache];
}
