/*
 * Ties one resource file of a panel to the value tree that describes it, and decodes the file into
 * a picture, text, font, XML or audio reader on request. The constructor finds the type, and load
 * then refreshes the hash, load time and size in the tree. The hash links the parts: asImage uses
 * it as its cache key, and reloadFromSource sees to it that a copied file gets a new one. That
 * method also asks mayCopyFrom before it copies a source over the resource file.
 */
#include "panel/NuvraPanelResource.h"

#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResourceManager.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"
#include "shared/Files.h"
#include "shared/ReadableXml.h"

#include <fcntl.h>
#include <ft2build.h>
#include <sys/stat.h>
#include FT_FREETYPE_H

namespace
{
/** JUCE crashes on bytes that FreeType rejects. */
bool isFontData(const juce::MemoryBlock& data)
{
    FT_Library library;
    if (data.isEmpty() || FT_Init_FreeType(&library) != 0)
        return false;

    FT_Face face;
    const bool opened = FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data.getData()),
                                           (FT_Long) data.getSize(), 0, &face) == 0;
    // Closing the library also frees a face opened in it, so the face needs no release of its own.
    FT_Done_FreeType(library);
    return opened;
}

/** In milliseconds; JUCE reads whole seconds, and a file rewritten within one would keep its hash. 0 when unknown. */
juce::int64 modificationTime(const juce::File& file)
{
    struct stat status;
    if (::stat(file.getFullPathName().toRawUTF8(), &status) != 0)
        return 0;
    // 1 second and 234567890 nanoseconds give 1234; the remainder is cut off.
    return (juce::int64) status.st_mtim.tv_sec * 1000 + status.st_mtim.tv_nsec / 1000000;
}

void setModificationTime(const juce::File& file, juce::int64 milliseconds)
{
    // The first entry is the access time, which UTIME_OMIT leaves alone. 1234 milliseconds split
    // into 1 second and 234000000 nanoseconds.
    const timespec times[2] = {{0, UTIME_OMIT},
                               {(time_t) (milliseconds / 1000), (long) (milliseconds % 1000) * 1000000}};
    ::utimensat(AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0);
}

// Recognises Windows paths as well: C:/knob.png counts as absolute because of its second
// character.
bool isAbsoluteStoredPath(const juce::String& path)
{
    return path.startsWithChar('/') || path.startsWithChar('\\') || path.substring(1, 2) == ":";
}
} // namespace

// The type is found through the manager argument, because the owner member is declared after type
// and is not set yet at that point. load needs the type, so it runs in the body.
NuvraPanelResource::NuvraPanelResource(NuvraPanelResourceManager& manager, const juce::File& resourceFile,
                                       const juce::File& sourceFile, const juce::String& resourceName)
    : name(resourceName.isNotEmpty() ? resourceName : sourceFile.getFileNameWithoutExtension()), file(resourceFile),
      type(detectType(resourceFile, manager.getOwner().getManager().getAudioFormatManager())), owner(manager)
{
    load();
    tree.setProperty(Ids::resourceFile, file.getFileName(), nullptr);
    setSourceFile(sourceFile);
    tree.setProperty(Ids::resourceName, name, nullptr);
    tree.setProperty(Ids::resourceSize, file.getSize(), nullptr);
    tree.setProperty(Ids::resourceType, getTypeDescription(type), nullptr);
    tree.addListener(this);
}

NuvraPanelResource::~NuvraPanelResource()
{
    tree.removeListener(this);
    audioReader.reset();
    // From here on weak references to this resource, such as the rows of the resource editor, read
    // as null.
    masterReference.clear();
}

juce::String NuvraPanelResource::getTypeDescription(NuvraPanelResourceType resourceType)
{
    switch (resourceType)
    {
    case NuvraPanelResourceType::Image: return "Image";
    case NuvraPanelResourceType::Audio: return "Audio";
    case NuvraPanelResourceType::Text: return "Text";
    case NuvraPanelResourceType::Xml: return "Xml";
    case NuvraPanelResourceType::Font: return "Font";
    default: return "Data";
    }
}

// The order decides. Pictures and audio are recognised by trying to open them, fonts by extension,
// and a .txt file that parses as XML becomes Xml, not Text.
NuvraPanelResourceType NuvraPanelResource::detectType(const juce::File& source, juce::AudioFormatManager& audioFormats)
{
    if (juce::ImageCache::getFromFile(source).isValid())
        return NuvraPanelResourceType::Image;
    if (std::unique_ptr<juce::AudioFormatReader>(audioFormats.createReaderFor(source)) != nullptr)
        return NuvraPanelResourceType::Audio;
    if (source.hasFileExtension("ttf;otf"))
        return NuvraPanelResourceType::Font;
    if (parseWholeXml(source.loadFileAsString()) != nullptr)
        return NuvraPanelResourceType::Xml;
    return source.hasFileExtension("txt") ? NuvraPanelResourceType::Text : NuvraPanelResourceType::Data;
}

juce::File NuvraPanelResource::getSourceFolder(const NuvraPanel& panel)
{
    const auto panelFolder = panel.getPanelDirectory();
    return panelFolder != juce::File() ? panelFolder.getChildFile("resources") : juce::File();
}

void NuvraPanelResource::updateHash()
{
    // The modification time makes the image cache decode a rewritten file afresh.
    const auto hash = (juce::uint64) file.getFullPathName().hashCode64() + (juce::uint64) modificationTime(file);
    // The sum above is made with unsigned numbers, which wrap on overflow where signed ones would
    // be undefined.
    tree.setProperty(Ids::resourceHash, (juce::int64) hash, nullptr);
}

void NuvraPanelResource::load()
{
    updateHash();

    // Only a Data resource keeps its bytes; the other views read the file themselves. When the
    // read fails, the bytes held before stay.
    if (!loaded && type == NuvraPanelResourceType::Data)
        if (juce::MemoryBlock bytes; file.loadFileAsData(bytes))
            data = std::move(bytes);

    tree.setProperty(Ids::resourceLoadedTime, juce::Time::currentTimeMillis(), nullptr);
    tree.setProperty(Ids::resourceSize, file.getSize(), nullptr);
    loaded = true;
}

bool NuvraPanelResource::reloadFromSource()
{
    const auto source = getSourceFile();

    if (!mayCopyFrom(source))
    {
        logWarning("Resource " + name.quoted() +
                   " is not reloaded: its panel file names a source outside the "
                   "panel's folders: " +
                   tree[Ids::resourceSourceFile].toString());
        return true;
    }

    // Must be read before the copy, to compare with: 5000 before and 5000 after makes the file's
    // time 5001.
    const auto oldTime = modificationTime(file);
    if (isRegularFile(source) && source.copyFileTo(file))
    {
        // A new hash makes every control decode the new picture, so a copy made within the same millisecond is
        // moved on by one.
        if (modificationTime(file) == oldTime)
            setModificationTime(file, oldTime + 1);

        // Without this, load would leave a Data resource with its old bytes.
        loaded = false;
        load();
    }
    return true;
}

juce::File NuvraPanelResource::getSourceFile() const
{
    return resolveSourcePath(owner.getOwner(), tree[Ids::resourceSourceFile]);
}

juce::File NuvraPanelResource::resolveSourcePath(const NuvraPanel& panel, const juce::String& storedPath)
{
    const auto stored = storedPath.replaceCharacter('\\', '/');
    // C:/knob.png counts as absolute here, but where JUCE does not accept it as an absolute path
    // it gives no file.
    if (isAbsoluteStoredPath(stored))
        return juce::File::isAbsolutePath(stored) ? juce::File(stored) : juce::File();

    // A relative path that climbs out would reach any file through a panel file.
    const auto folder = getSourceFolder(panel);
    // The dots are looked for as a whole path part: img/../knob.png is refused, while a..b.png is
    // not.
    if (folder == juce::File() || stored.isEmpty() || juce::StringArray::fromTokens(stored, "/", "").contains(".."))
        return {};
    // The leading ./ keeps a name that starts with ~ inside the folder; JUCE would otherwise take
    // it for a home directory.
    return folder.getChildFile("./" + stored);
}

// A source inside the folder is stored relative to it, so resources/img/knob.png is kept as
// img/knob.png and still resolves after the panel's folder has moved.
void NuvraPanelResource::setSourceFile(const juce::File& source)
{
    const auto folder = getSourceFolder(owner.getOwner());
    tree.setProperty(Ids::resourceSourceFile,
                     folder != juce::File() && source.isAChildOf(folder) ? source.getRelativePathFrom(folder)
                                                                         : source.getFullPathName(),
                     nullptr);
    sourceChosenByUser = true;
}

// Takes back the user's choice, so that mayCopyFrom tests the folders from now on.
void NuvraPanelResource::setSourceFromPanelFile(const juce::String& storedPath)
{
    tree.setProperty(Ids::resourceSourceFile, storedPath, nullptr);
    sourceChosenByUser = false;
}

bool NuvraPanelResource::mayCopyFrom(const juce::File& source) const
{
    return sourceChosenByUser || owner.isInsidePanelFolders(source);
}

juce::ValueTree NuvraPanelResource::exportTree()
{
    if (!isRegularFile(file))
        return {};

    // Read afresh each time: a file rewritten to the same size would otherwise export its old bytes.
    if (juce::MemoryBlock bytes; file.loadFileAsData(bytes))
        data = std::move(bytes);

    // The bytes go into a copy, so the panel's own tree does not carry them.
    return tree.createCopy().setProperty(Ids::resourceData, data.toBase64Encoding(), nullptr);
}

juce::Image NuvraPanelResource::asImage() const
{
    const auto hash = getHashCode();
    if (auto cached = juce::ImageCache::getFromHashCode(hash); cached.isValid())
        return cached;

    auto picture = juce::ImageFileFormat::loadFrom(file);
    // A picture that cannot be decoded is not cached, so the next call tries the file again.
    if (picture.isValid())
        juce::ImageCache::addImageToCache(picture, hash);
    return picture;
}

juce::String NuvraPanelResource::asText() const
{
    return file.loadFileAsString();
}

juce::Font NuvraPanelResource::asFont() const
{
    juce::MemoryBlock bytes;
    if (!file.loadFileAsData(bytes) || !isFontData(bytes))
        return {};

    return juce::Font(juce::Typeface::createSystemTypefaceFor(bytes.getData(), bytes.getSize()));
}

std::unique_ptr<juce::XmlElement> NuvraPanelResource::asXml() const
{
    return parseWholeXml(file.loadFileAsString());
}

juce::AudioFormatReader* NuvraPanelResource::asAudioFormat()
{
    // Destroys the old reader before a new one opens the same file.
    audioReader.reset();
    audioReader.reset(owner.getOwner().getManager().getAudioFormatManager().createReaderFor(file));
    return audioReader.get();
}

// For a type other than Data the block stays empty until exportTree has filled it.
const juce::MemoryBlock& NuvraPanelResource::asData()
{
    if (!loaded)
        load();
    return data;
}
