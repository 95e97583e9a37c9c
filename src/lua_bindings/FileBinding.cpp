#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "midi/NuvraModulatorExpression.h"
#include "shared/NuvraLauncher.h"

#include <unistd.h>

namespace
{
using juce::File;
using juce::String;
using juce::StringRef;

// The framework's File is final, so what a companion class would add are functions here, and "LFile" is a bare name.

struct LFile
{
};

double getSize(const File& file)
{
    return static_cast<double>(file.getSize());
}

bool appendData(const File& file, const juce::MemoryBlock& data)
{
    return file.appendData(data.getData(), data.getSize());
}

bool replaceWithBlock(const File& file, const juce::MemoryBlock& data)
{
    return file.replaceWithData(data.getData(), data.getSize());
}

/** A script has no address to give, only nil: that deletes the file, as an empty block does, or does nothing. */
bool replaceWithNothing(const File& file, LuaNil, double size)
{
    return size <= 0 && file.replaceWithData(nullptr, 0);
}

void findChildFiles(const File& folder, const luabind::object& results, int whatToLookFor, bool recursively,
                    const String& pattern)
{
    // Links that lead back up the tree would make a recursive search endless.
    const auto found = folder.findChildFiles(whatToLookFor, recursively, pattern, File::FollowSymlinks::noCycles);

    if (!found.isEmpty() && luabind::type(results) != LUA_TTABLE)
        throw std::invalid_argument("findChildFiles needs a table for its results");

    for (int i = 0; i < found.size(); ++i)
        results[i + 1] = found.getReference(i);
}

bool isValid(const File& file)
{
    return file.getFullPathName().isNotEmpty();
}

String descriptionOfSizeInBytes(double size)
{
    return File::descriptionOfSizeInBytes(truncateTo<juce::int64>(size));
}

bool isExecutable(const File& file)
{
    return file.existsAsFile() && ::access(file.getFullPathName().toRawUTF8(), X_OK) == 0;
}

/** Never through a shell: a program gets its parameters as an argument list, anything else goes to the desktop's
    opener. */
bool runOrOpen(const File& file, const String& parameters)
{
    if (parameters.isEmpty() || !isExecutable(file))
        return NuvraLauncher::openFile(file);

    juce::StringArray arguments{file.getFullPathName()};
    arguments.addTokens(parameters, " ", "\"");
    arguments.trim();
    arguments.removeEmptyStrings();

    juce::ChildProcess process;
    return process.start(arguments, 0);
}

void revealToUser(const File& file)
{
    NuvraLauncher::openFile(file.isDirectory() ? file : file.getParentDirectory());
}

File getChildFile(const File& file, StringRef path)
{
    return file.getChildFile(path);
}

File getSiblingFile(const File& file, StringRef name)
{
    return file.getSiblingFile(name);
}

File withFileExtension(const File& file, StringRef extension)
{
    return file.withFileExtension(extension);
}

bool appendText(const File& file, const String& text, bool asUnicode, bool header, LuaText lineEndings)
{
    return file.appendText(text, asUnicode, header, lineEndings);
}

bool replaceWithText(const File& file, const String& text, bool asUnicode, bool header, LuaText lineEndings)
{
    return file.replaceWithText(text, asUnicode, header, lineEndings);
}

bool loadFileAsData(const File& file, juce::MemoryBlock& destination)
{
    return file.loadFileAsData(destination);
}

int getNumberOfChildFiles(const File& file, int whatToLookFor, const String& pattern)
{
    return file.getNumberOfChildFiles(whatToLookFor, pattern);
}

File createTempFile(StringRef ending)
{
    return File::createTempFile(ending);
}

File getSpecialLocation(int location)
{
    return File::getSpecialLocation(static_cast<File::SpecialLocationType>(location));
}

String addTrailingSeparator(const String& path)
{
    return File::addTrailingSeparator(path);
}

File createFileWithoutCheckingPath(const String& path)
{
    return File::createFileWithoutCheckingPath(path);
}

/** No Lua class stands for the framework's array of files. */
struct FileArray
{
};

void findFileSystemRoots(FileArray&) {}
} // namespace

void registerFile(lua_State* state)
{
    using luabind::constructor;
    using luabind::def;
    using luabind::value;

    luabind::class_<File> file("File");
    file.def(constructor<const String&>())
        .def(constructor<const File&>())
        .enum_("constants")
            [value("userHomeDirectory", 0), value("userDocumentsDirectory", 1), value("userDesktopDirectory", 2),
             value("userMusicDirectory", 3), value("userMoviesDirectory", 4), value("userPicturesDirectory", 5),
             value("userApplicationDataDirectory", 6), value("commonApplicationDataDirectory", 7),
             value("commonDocumentsDirectory", 8), value("tempDirectory", 9), value("currentExecutableFile", 10),
             value("currentApplicationFile", 11), value("invokedExecutableFile", 12), value("hostApplicationPath", 13),
             value("windowsSystemDirectory", 14), value("globalApplicationsDirectory", 15),
             value("globalApplicationDirectoryX86", 16), value("windowsLocalAppData", 17), value("findDirectories", 1),
             value("findFiles", 2), value("findFilesAndDirectories", 3), value("ignoreHiddenFiles", 4)]
        .scope[def("addTrailingSeparator", addTrailingSeparator),
               def("createFileWithoutCheckingPath", createFileWithoutCheckingPath),
               def("isAbsolutePath", &File::isAbsolutePath),
               def("areFileNamesCaseSensitive", &File::areFileNamesCaseSensitive),
               def("createLegalPathName", &File::createLegalPathName),
               def("createLegalFileName", &File::createLegalFileName),
               def("getCurrentWorkingDirectory", &File::getCurrentWorkingDirectory),
               def("createTempFile", createTempFile), def("getSpecialLocation", getSpecialLocation),
               def("findFileSystemRoots", findFileSystemRoots),
               def("descriptionOfSizeInBytes", descriptionOfSizeInBytes)]
        .def("exists", bindable(&File::exists))
        .def("existsAsFile", bindable(&File::existsAsFile))
        .def("isDirectory", bindable(&File::isDirectory))
        .def("isRoot", bindable(&File::isRoot))
        .def("hasWriteAccess", bindable(&File::hasWriteAccess))
        .def("isHidden", bindable(&File::isHidden))
        .def("deleteFile", bindable(&File::deleteFile))
        .def("moveToTrash", bindable(&File::moveToTrash))
        .def("containsSubDirectories", bindable(&File::containsSubDirectories))
        .def("isOnCDRomDrive", bindable(&File::isOnCDRomDrive))
        .def("isOnHardDisk", bindable(&File::isOnHardDisk))
        .def("isOnRemovableDrive", bindable(&File::isOnRemovableDrive))
        .def("setAsCurrentWorkingDirectory", bindable(&File::setAsCurrentWorkingDirectory))
        .def("getFullPathName", bindable(&File::getFullPathName))
        .def("getFileName", bindable(&File::getFileName))
        .def("getFileExtension", bindable(&File::getFileExtension))
        .def("getFileNameWithoutExtension", bindable(&File::getFileNameWithoutExtension))
        .def("getVersion", bindable(&File::getVersion))
        .def("loadFileAsString", bindable(&File::loadFileAsString))
        .def("getVolumeLabel", bindable(&File::getVolumeLabel))
        .def("hashCode", bindable(&File::hashCode))
        .def("getVolumeSerialNumber", bindable(&File::getVolumeSerialNumber))
        .def("hashCode64", &File::hashCode64)
        .def("getBytesFreeOnVolume", bindable(&File::getBytesFreeOnVolume))
        .def("getVolumeTotalSize", bindable(&File::getVolumeTotalSize))
        .def("getFileIdentifier", bindable(&File::getFileIdentifier))
        .def("getParentDirectory", bindable(&File::getParentDirectory))
        .def("getLinkedTarget", bindable(&File::getLinkedTarget))
        .def("getLastModificationTime", bindable(&File::getLastModificationTime))
        .def("getLastAccessTime", bindable(&File::getLastAccessTime))
        .def("getCreationTime", bindable(&File::getCreationTime))
        .def("setLastModificationTime", bindable(&File::setLastModificationTime))
        .def("setLastAccessTime", bindable(&File::setLastAccessTime))
        .def("setCreationTime", bindable(&File::setCreationTime))
        .def("create", bindable(&File::create))
        .def("createDirectory", bindable(&File::createDirectory))
        .def("getRelativePathFrom", bindable(&File::getRelativePathFrom))
        .def("hasFileExtension", bindable(&File::hasFileExtension))
        .def("withFileExtension", withFileExtension)
        .def("getChildFile", getChildFile)
        .def("getSiblingFile", getSiblingFile)
        .def("isAChildOf", bindable(&File::isAChildOf))
        .def("moveFileTo", bindable(&File::moveFileTo))
        .def("copyFileTo", bindable(&File::copyFileTo))
        .def("hasIdenticalContentTo", bindable(&File::hasIdenticalContentTo))
        .def("getNonexistentChildFile", bindable(&File::getNonexistentChildFile))
        .def("getNonexistentSibling", bindable(&File::getNonexistentSibling))
        .def("setReadOnly", bindable(&File::setReadOnly))
        .def("deleteRecursively", bindable(&File::deleteRecursively))
        .def("getNumberOfChildFiles", getNumberOfChildFiles)
        .def("loadFileAsData", loadFileAsData)
        .def("replaceWithData", replaceWithNothing)
        .def("replaceWithData", replaceWithBlock)
        .def("appendText", appendText)
        .def("replaceWithText", replaceWithText)
        .def("startAsProcess", runOrOpen)
        .def("revealToUser", revealToUser)
        .def("getSize", getSize)
        .def("appendData", appendData)
        .def("findChildFiles", findChildFiles)
        .def("isValid", isValid);

    luabind::module(state)[luabind::class_<LFile>("LFile"), file];
}
