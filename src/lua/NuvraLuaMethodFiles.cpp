/*
 * Moves the code of Lua methods between the nodes of a panel's tree and files under its lua
 * folder. Saving walks groups depth first, writes each method's code and only then turns the node
 * into one that stores a path; restoring walks the same nodes and does the reverse. Both edit the
 * given tree in place, without undo. getStoredPath makes the path that a node keeps, and
 * getSourceFile resolves it and refuses relative paths that lead out of the folder.
 */
#include "lua/NuvraLuaMethodFiles.h"

#include "ids/NuvraIdentifiers.h"
#include "lua/NuvraLuaMethod.h"
#include "plugin/NuvraLog.h"
#include "shared/Files.h"
#include "shared/NuvraDialogs.h"

namespace
{
// Not juce::File::isAbsolutePath, which would take a folder named "~old" for somebody's home.
bool isAbsolute(const juce::String& path)
{
    return path.startsWithChar('/');
}

// Looks for a leading backslash or a drive such as "C:\" or "C:/", whose second and third
// characters decide. A shorter path gives a shorter substring and so no match.
bool isWindowsAbsolute(const juce::String& path)
{
    return path.startsWithChar('\\') || path.substring(1, 3) == ":\\" || path.substring(1, 3) == ":/";
}

/** Turns a name into one path element that cannot lead out of its folder. */
juce::String toFileName(const juce::String& name)
{
    juce::String legal;
    for (const auto c : name)
        legal += (c < ' ' || c == 0x7f || c == '/' || c == '\\') ? juce::juce_wchar('_') : c;

    // A lone "." would name the folder itself, and juce::File reads a leading "~" as a home
    // folder. "~old" becomes "_old".
    if (legal == "." || legal.startsWithChar('~'))
        legal = "_" + legal.substring(1);

    // Runs of dots lose their pairs, so "../x", by now ".._x", ends as "___x".
    return legal.replace("..", "__");
}

void warn(const juce::String& text)
{
    NuvraDialogs::get().showAlert({text, text});
}
} // namespace

NuvraLuaMethodFiles::NuvraLuaMethodFiles(juce::File folder) : luaFolder(std::move(folder)) {}

juce::File NuvraLuaMethodFiles::getPanelDirectory(const juce::String& panelFilePath)
{
    // The test comes first because juce::File expects an absolute path. "/a/Synth.panel" gives
    // "/a/Synth".
    return isAbsolute(panelFilePath) ? juce::File(panelFilePath).withFileExtension({}) : juce::File();
}

bool NuvraLuaMethodFiles::writeCode(const juce::File& file, const juce::String& code)
{
    juce::MemoryOutputStream text;
    text.writeText(code, false, false, "\r\n");

    // Replacing needs only the folder's permission, so a read-only file has to be respected here.
    return file.hasWriteAccess() && replaceFileWithData(file, text.getMemoryBlock());
}

juce::File NuvraLuaMethodFiles::getSourceFile(const juce::ValueTree& method) const
{
    const juce::String path = method[Ids::luaMethodSourcePath];
    const auto report = [&](const char* finding)
    { return "Lua method " + method[Ids::luaMethodName].toString().quoted() + finding + path; };

    // An absolute path is returned as it is, inside the lua folder or not. A caller that must stay
    // inside has to check the result, as restoreLuaMethodFromFile does when confined.
    if (isAbsolute(path))
    {
        logInfo(report(" uses a file by its absolute path: "));
        return path;
    }

    // This must precede the change of backslashes below, after which "\x\a.lua" would pass for a
    // path inside the lua folder.
    if (isWindowsAbsolute(path) || luaFolder == juce::File())
    {
        logWarning(report(" has a path that cannot be resolved here: "));
        return {};
    }

    // The "./" keeps a name such as "~old/a.lua" relative, since getChildFile takes a leading "~"
    // for an absolute path.
    const auto file = luaFolder.getChildFile("./" + path.replaceCharacter('\\', '/'));

    // "../a.lua" resolves beside the folder and fails here. So does an empty path, which resolves
    // to the folder itself.
    if (file.isAChildOf(luaFolder))
        return file;

    logWarning(report(" has a path that leaves the panel's lua folder and is refused: "));
    return {};
}

juce::String NuvraLuaMethodFiles::getStoredPath(const juce::File& file) const
{
    // The folder must exist on disk for a relative path; until then even a file below it is stored
    // by its full path.
    return luaFolder.isDirectory() && file.isAChildOf(luaFolder) ? file.getRelativePathFrom(luaFolder)
                                                                 : file.getFullPathName();
}

juce::File NuvraLuaMethodFiles::getGroupDirectory(const juce::ValueTree& group) const
{
    if (!group.hasType(Ids::luaMethodGroup) || luaFolder == juce::File())
        return luaFolder;

    // Climbs to the outermost group first, so group B inside A gives A/B under the lua folder. The
    // names pass through toFileName as in saveLuaMethodGroup, so that both arrive at the same
    // folder.
    return getGroupDirectory(group.getParent()).getChildFile(toFileName(group[Ids::name]));
}

juce::String NuvraLuaMethodFiles::convertLuaMethodsToFiles(const juce::String& folderPath,
                                                           const juce::ValueTree& panelTree) const
{
    // Without this test a relative folderPath would pass the next one, because both folders would
    // then be juce::File().
    if (luaFolder == juce::File())
        return "Convert to files needs a panel that has been saved to a file";

    // Files anywhere else could not be read back: their relative paths would be refused.
    const auto folder = isAbsolute(folderPath) ? juce::File(folderPath + "/") : juce::File();
    if (folder != luaFolder && !folder.isAChildOf(luaFolder))
        return "Convert to files can't write outside the panel's lua directory: " + folderPath;

    if (folder.existsAsFile())
        return "Convert to files can't create directory (a file with that name already exists): " + folderPath;

    // A folder that cannot be made shows as a failed write.
    if (folder.createDirectory().wasOk() && !folder.hasWriteAccess())
        return "Convert to XML can't write in panel directory: " + folderPath;

    return saveLuaCode(folder, panelTree);
}

juce::String NuvraLuaMethodFiles::saveLuaCode(const juce::File& folder, const juce::ValueTree& panelTree) const
{
    const auto luaManager = panelTree.getChildWithName(Ids::luaManager);

    if (!luaManager.isValid())
        return "saveLuaCode failed due to missing luaManager";

    return saveLuaMethods(folder, luaManager.getChildWithName(Ids::luaManagerMethods));
}

juce::String NuvraLuaMethodFiles::saveLuaMethods(const juce::File& folder, const juce::ValueTree& parent) const
{
    if (!parent.isValid())
        return "Parent element is missing";

    // Methods already written stay converted when a later one fails. A second run skips them as
    // file nodes and goes on with the rest.
    for (const auto& child : parent)
    {
        juce::String error;

        if (child.hasType(Ids::luaMethodGroup))
            error = saveLuaMethodGroup(folder, child);
        else if (child.hasType(Ids::luaMethod) && !NuvraLuaMethod::isFileNode(child))
            error = saveLuaMethod(folder, child);

        if (error.isNotEmpty())
            return error;
    }

    return {};
}

juce::String NuvraLuaMethodFiles::saveLuaMethodGroup(const juce::File& folder, const juce::ValueTree& group) const
{
    const juce::String name = group[Ids::name];

    // An empty name would resolve to the parent folder and mix the group's methods with those
    // around it.
    if (name.isEmpty())
        return "Method group is empty";

    // Groups "a/b" and "a_b" share the folder "a_b"; saveLuaMethod still gives their methods
    // separate files.
    const auto subFolder = folder.getChildFile(toFileName(name));

    if (const auto created = subFolder.createDirectory(); created.failed())
    {
        warn("Could not save lua method group");
        return created.getErrorMessage();
    }

    return saveLuaMethods(subFolder, group);
}

juce::String NuvraLuaMethodFiles::saveLuaMethod(const juce::File& folder, juce::ValueTree method) const
{
    const juce::String name = method[Ids::luaMethodName];

    if (name.isEmpty())
        return "Method name is empty";

    // An existing file is not overwritten: if "init.lua" is there, the method goes to "init2.lua".
    const auto file = folder.getNonexistentChildFile(toFileName(name), ".lua", false);

    if (!file.isAChildOf(luaFolder) || !writeCode(file, method[Ids::luaMethodCode]))
    {
        warn("Could not save lua method");
        return "saveLuaMethod: could not save lua method.";
    }

    // The node changes only after the write succeeded, so a failure leaves its code in the tree.
    // The name follows the file, since toFileName or the added number may have altered it.
    method.setProperty(Ids::luaMethodName, file.getFileNameWithoutExtension(), nullptr);
    method.setProperty(Ids::luaMethodSourcePath, getStoredPath(file), nullptr);
    method.setProperty(Ids::luaMethodSource, NuvraLuaMethod::codeInFile, nullptr);
    method.removeProperty(Ids::luaMethodCode, nullptr);
    return {};
}

void NuvraLuaMethodFiles::restoreLuaMethodsFromFiles(const juce::ValueTree& parent, bool confined) const
{
    for (const auto& child : parent)
    {
        if (child.hasType(Ids::luaMethodGroup))
            restoreLuaMethodsFromFiles(child, confined);
        else if (child.hasType(Ids::luaMethod) && NuvraLuaMethod::isFileNode(child))
            restoreLuaMethodFromFile(child, confined);
    }
}

void NuvraLuaMethodFiles::restoreLuaMethodFromFile(juce::ValueTree method, bool confined) const
{
    const juce::String name = method[Ids::luaMethodName], path = method[Ids::luaMethodSourcePath];

    if (name.isEmpty() || path.isEmpty())
        return;

    auto file = getSourceFile(method);

    // A path that getSourceFile refused arrives as juce::File() and falls through to the second
    // branch.
    if (confined && file != juce::File() && !liesInsideFolder(file, luaFolder))
    {
        logWarning("Lua method " + name.quoted() +
                   " gets no code: its file lies outside the panel's lua folder: " + path);
        file = juce::File();
    }
    else if (!file.existsAsFile())
        logWarning("Lua method " + name.quoted() + " gets no code because its file is missing: " + path);

    // The node becomes a tree method even when nothing was read. Its code is then empty, and the
    // path survives only in the log.
    method.removeProperty(Ids::luaMethodSourcePath, nullptr);
    method.setProperty(Ids::luaMethodSource, NuvraLuaMethod::codeInTree, nullptr);
    method.setProperty(Ids::luaMethodCode, file.loadFileAsString(), nullptr);
}
