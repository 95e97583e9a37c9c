#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "shared/NuvraLauncher.h"

namespace
{
using juce::InputStream;
using juce::Result;
using juce::ZipFile;
using Entry = juce::ZipFile::ZipEntry;

/** The Lua class "ZipFile". A stream that it reads from stays Lua's, and Lua keeps it alive for as long as the
    archive lives; the streams that it makes keep it alive in turn. */
class LZipFile : public ZipFile
{
public:
    explicit LZipFile(const juce::File& file) : ZipFile(file) {}
    explicit LZipFile(InputStream& stream) : ZipFile(stream) {}
    LZipFile(InputStream& stream, bool /* Lua keeps the stream */) : ZipFile(stream) {}

    /** No input source can be given from Lua, only nil: an empty archive. */
    explicit LZipFile(LuaNil) : ZipFile(new juce::MemoryInputStream(nullptr, 0, false), true) {}

    /** A copy, which cannot outlive anything. */
    luabind::object getEntryCopy(lua_State* state, int index) const
    {
        if (const auto* entry = getEntry(index))
            return luabind::object(state, *entry);

        return luabind::object();
    }

    InputStream* createStreamForIndex(int index) { return createStreamForEntry(index); }

    /** By name, as the entry given may be a copy. */
    InputStream* createStreamForNamedEntry(const Entry& entry)
    {
        const int index = getIndexOfFileName(entry.filename);
        return index >= 0 ? createStreamForEntry(index) : nullptr;
    }

    Result uncompressEntryChecked(int index, const juce::File& target, bool overwrite)
    {
        if (index < 0 || index >= getNumEntries())
            return Result::fail("There is no entry " + juce::String(index));

        return uncompressEntry(index, target, overwrite);
    }
};

// Through our launcher, never the framework's shell-built opener.
bool openThroughLauncher(const juce::URL& url)
{
    return NuvraLauncher::openAddress(url.toString(true), NuvraLauncher::Schemes::webAndMail);
}

juce::URL withPostText(const juce::URL& url, const juce::String& data)
{
    return url.withPOSTData(data);
}

juce::URL withPostBlock(const juce::URL& url, const juce::MemoryBlock& data)
{
    return url.withPOSTData(data);
}

juce::String readEntireTextStream(const juce::URL& url, bool usePost)
{
    return url.readEntireTextStream(usePost);
}

bool readEntireBinaryStream(const juce::URL& url, juce::MemoryBlock& destination, bool usePost)
{
    return url.readEntireBinaryStream(destination, usePost);
}

} // namespace

void registerUrl(lua_State* state)
{
    using juce::URL;

    struct Statics
    {
        static bool website(const juce::String& text) { return URL::isProbablyAWebsiteURL(text); }
        static bool email(const juce::String& text) { return URL::isProbablyAnEmailAddress(text); }
        static juce::String escape(const juce::String& text, bool parameter, bool brackets)
        {
            return URL::addEscapeChars(text, parameter, brackets);
        }
        static juce::String unescape(const juce::String& text) { return URL::removeEscapeChars(text); }
    };

    luabind::class_<URL> url("URL");
    url.def(luabind::constructor<const juce::String&>())
        .def("toString", bindable(&URL::toString))
        .def("isWellFormed", bindable(&URL::isWellFormed))
        .def("getDomain", bindable(&URL::getDomain))
        .def("getSubPath", bindable(&URL::getSubPath))
        .def("getScheme", bindable(&URL::getScheme))
        .def("withNewSubPath", bindable(&URL::withNewSubPath))
        .def("withParameter", bindable(&URL::withParameter))
        .def("withFileToUpload", bindable(&URL::withFileToUpload))
        .def("withPOSTData", withPostText)
        .def("withPOSTData", withPostBlock)
        .def("getPostData", bindable(&URL::getPostData))
        .def("launchInDefaultBrowser", openThroughLauncher)
        .def("readEntireTextStream", readEntireTextStream)
        .def("readEntireBinaryStream", readEntireBinaryStream)
        .def("isProbablyAWebsiteURL", Statics::website)
        .def("isProbablyAnEmailAddress", Statics::email)
        .def("addEscapeChars", Statics::escape)
        .def("removeEscapeChars", Statics::unescape)
        .scope[luabind::def("isProbablyAWebsiteURL", Statics::website),
               luabind::def("isProbablyAnEmailAddress", Statics::email),
               luabind::def("addEscapeChars", Statics::escape), luabind::def("removeEscapeChars", Statics::unescape)];

    luabind::module(state)[url];
}

void registerZipFile(lua_State* state)
{
    using luabind::constructor;
    using luabind::dependency;

    luabind::class_<Entry> entry("ZipEntry");
    entry.def_readwrite("filename", &Entry::filename)
        .def_readwrite("uncompressedSize", &Entry::uncompressedSize)
        .def_readwrite("fileTime", &Entry::fileTime);

    luabind::class_<LZipFile> zip("ZipFile");
    zip.def(constructor<const juce::File&>())
        .def(constructor<InputStream&, bool>(), dependency(_1, _2))
        .def(constructor<InputStream&>(), dependency(_1, _2))
        .def(constructor<LuaNil>())
        .def("getNumEntries", bindable(&LZipFile::getNumEntries))
        .def("getEntry", bindable(&LZipFile::getEntryCopy))
        .def("getIndexOfFileName", bindable(&LZipFile::getIndexOfFileName))
        .def("sortEntriesByFilename", bindable(&LZipFile::sortEntriesByFilename))
        .def("createStreamForEntry", &LZipFile::createStreamForIndex,
             luabind::adopt(luabind::result) + dependency(luabind::result, _1))
        .def("createStreamForEntry", &LZipFile::createStreamForNamedEntry,
             luabind::adopt(luabind::result) + dependency(luabind::result, _1))
        .def("uncompressTo", bindable(&LZipFile::uncompressTo))
        .def("uncompressEntry", bindable(&LZipFile::uncompressEntryChecked));

    luabind::module(state)[entry, zip];
}
