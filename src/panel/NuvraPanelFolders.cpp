/*
 * Finds the folders and files that hold a panel's Lua methods and moves the methods between files
 * and tree. Each call makes a short-lived NuvraLuaMethodFiles for one folder, mostly the one
 * derived from the panel's stored file path.
 */
#include "lua/NuvraLuaMethodFiles.h"
#include "panel/NuvraPanel.h"

juce::File NuvraPanel::getPanelDirectory() const
{
    return NuvraLuaMethodFiles::getPanelDirectory(getProperty(Ids::panelFilePath));
}

juce::File NuvraPanel::getPanelLuaDirectory() const
{
    const auto folder = getPanelDirectory();
    // An empty File is handed on unchanged, because getChildFile() would make a path out of it.
    return folder == juce::File() ? folder : folder.getChildFile("lua");
}

juce::File NuvraPanel::getLuaMethodSourceFile(const juce::ValueTree& method) const
{
    return NuvraLuaMethodFiles(getPanelLuaDirectory()).getSourceFile(method);
}

juce::File NuvraPanel::getLuaMethodGroupDirectory(const juce::ValueTree& group) const
{
    return NuvraLuaMethodFiles(getPanelLuaDirectory()).getGroupDirectory(group);
}

juce::String NuvraPanel::convertLuaMethodsToFiles(const juce::String& folderPath)
{
    return NuvraLuaMethodFiles(getPanelLuaDirectory()).convertLuaMethodsToFiles(folderPath, panelTree);
}

void NuvraPanel::restoreLuaMethodsFromFiles(const juce::File& luaFolder, const juce::ValueTree& parent)
{
    NuvraLuaMethodFiles(luaFolder).restoreLuaMethodsFromFiles(parent);
}
