#pragma once

#include "shared/Juce.h"

/** Keeps methods in ".lua" files under a panel's lua folder, one sub-folder per group, and brings them back into
    the tree. Names and paths in the nodes come from panel files and are not trusted. Message thread only.

    The operations that return a text give the empty text on success, else what went wrong.
*/
class NuvraLuaMethodFiles
{
public:
    /** The folder is juce::File() for a panel that has no file yet. */
    explicit NuvraLuaMethodFiles(juce::File luaFolder);

    /** The panel's file without its extension; juce::File() when the path names no place on this system. */
    static juce::File getPanelDirectory(const juce::String& panelFilePath);

    /** Replaces the file whole or not at all, as UTF-8 with CR LF line ends. */
    static bool writeCode(const juce::File& file, const juce::String& code);

    /** juce::File() when the node's path is relative and leaves the lua folder, or names a Windows drive. */
    juce::File getSourceFile(const juce::ValueTree& method) const;

    /** The form in which a node stores a file's path: relative inside the lua folder, else absolute. */
    juce::String getStoredPath(const juce::File& file) const;

    juce::File getGroupDirectory(const juce::ValueTree& group) const;

    /** Writes every method of the panel tree whose code is still in the tree. Stops at the first failure.
        The folder must be the lua folder or lie inside it. */
    juce::String convertLuaMethodsToFiles(const juce::String& folderPath, const juce::ValueTree& panelTree) const;

    /** Puts the code of every file method under the node back into the tree. Confined, a file outside the lua
        folder gives no code: an export must not carry files that a panel file names elsewhere. */
    void restoreLuaMethodsFromFiles(const juce::ValueTree& parent, bool confined = false) const;
    void restoreLuaMethodFromFile(juce::ValueTree method, bool confined = false) const;

private:
    juce::String saveLuaCode(const juce::File& folder, const juce::ValueTree& panelTree) const;
    juce::String saveLuaMethods(const juce::File& folder, const juce::ValueTree& parent) const;
    juce::String saveLuaMethodGroup(const juce::File& folder, const juce::ValueTree& group) const;
    juce::String saveLuaMethod(const juce::File& folder, juce::ValueTree method) const;

    juce::File luaFolder;
};
