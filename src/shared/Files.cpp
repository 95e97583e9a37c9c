/*
 * Replaces a file by way of a temporary one beside it, and answers questions about paths, with
 * juce::File() standing for no file.
 */
#include "shared/Files.h"

#include <filesystem>

bool replaceFileWithData(const juce::File& file, const juce::MemoryBlock& data)
{
    if (file == juce::File() || file.isDirectory())
        return false;

    const juce::TemporaryFile temporary(file, juce::TemporaryFile::useHiddenFile);
    {
        // The stream closes with this block, before the file's size is checked and it is moved
        // over the target.
        juce::FileOutputStream output(temporary.getFile());
        if (!output.openedOk() || (!data.isEmpty() && !output.write(data.getData(), data.getSize())))
            return false;
        output.flush();
    }

    return temporary.getFile().getSize() == (juce::int64) data.getSize() &&
           temporary.overwriteTargetFileWithTemporary();
}

juce::File fileFromPath(const juce::String& path)
{
    return juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File();
}

bool isRegularFile(const juce::File& file)
{
    // With an error code the query gives false for a missing file instead of throwing.
    std::error_code error;
    return file != juce::File() && std::filesystem::is_regular_file(file.getFullPathName().toStdString(), error);
}

bool liesInsideFolder(const juce::File& file, const juce::File& folder)
{
    if (file == juce::File() || folder == juce::File())
        return false;

    std::error_code error;
    const auto path = std::filesystem::weakly_canonical(file.getFullPathName().toStdString(), error);
    const auto base = std::filesystem::weakly_canonical(folder.getFullPathName().toStdString(), error);
    if (error)
        return false;

    const auto relative = path.lexically_relative(base);
    // Inside /a/b, the file /a/b/c gives "c" and passes; /a/bc gives "../bc" and fails, though its
    // text begins with the folder's.
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}
