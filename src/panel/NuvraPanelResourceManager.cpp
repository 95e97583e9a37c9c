#include "panel/NuvraPanelResourceManager.h"

#include "dialogs/NuvraLicenseDialog.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraSettingsFile.h"
#include "shared/Files.h"
#include "shared/NuvraDialogs.h"

#include <filesystem>

namespace
{
/** The declared size is checked against the text first: it decides how much is allocated. */
bool decodeData(const juce::String& text, juce::MemoryBlock& data)
{
    const auto size = text.upToFirstOccurrenceOf(".", false, false).getLargeIntValue();
    return size >= 0 && size <= text.length() && data.fromBase64Encoding(text);
}

/** A relative path from a panel file must stay inside the panel's source folder. */
juce::File findSourceFile(const NuvraPanel& panel, const juce::String& storedPath)
{
    const auto sourceFolder = NuvraPanelResource::getSourceFolder(panel);
    if (juce::File::isAbsolutePath(storedPath) || sourceFolder == juce::File())
        return fileFromPath(storedPath);

    const auto steps = juce::StringArray::fromTokens(storedPath, "/\\", "");
    return steps.contains("..") ? juce::File() : sourceFolder.getChildFile("./" + steps.joinIntoString("/"));
}

/** File::existsAsFile also holds for pipes and devices, whose copy would never end. */
bool isRegularFile(const juce::File& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file(file.getFullPathName().toStdString(), error);
}
} // namespace

NuvraPanelResourceManager::NuvraPanelResourceManager(NuvraPanel& owner) : panel(owner), tree(Ids::panelResources) {}

void NuvraPanelResourceManager::setResourceDirectory()
{
    // The old entries stay in the tree, so that the next opening brings them back from their sources.
    resources.clear();

    folder = panel.getManager().getSettingsFile().getPanelFolder(panel.getProperty(Ids::panelUID));
    if (folder == juce::File())
    {
        logError("NuvraResourceManager::ctor failed to create resources directory");
        return;
    }

    auto files = folder.findChildFiles(juce::File::findFiles, false);
    files.sort();
    for (const auto& file : files)
        addResource(file);
}

NuvraPanelResource* NuvraPanelResourceManager::getResource(const juce::String& name) const
{
    for (auto* resource : resources)
        if (resource->getName() == name)
            return resource;
    return nullptr;
}

bool NuvraPanelResourceManager::mayOverwrite() const
{
    return panel.getManager().getProperty(Ids::nuvraOverwriteResources);
}

juce::String NuvraPanelResourceManager::addResource(const juce::File& source, const juce::String& name)
{
    if (!mayOverwrite() && getResource(source.getFileNameWithoutExtension()) != nullptr)
        return "This resource already exists";

    const auto target = folder.getChildFile("./" + source.getFileName());
    if (folder == juce::File() || folder.createDirectory().failed() || !source.copyFileTo(target))
        return "Can't copy resource to resources directory:" + folder.getFullPathName();

    tree.appendChild(resources.add(new NuvraPanelResource(panel, target, source, name))->getTree(), nullptr);
    panel.markPanelDirty();
    return {};
}

juce::String NuvraPanelResourceManager::importResources(const juce::ValueTree& exportList)
{
    // Before anything is unpacked, wherever the licence stands in the list.
    if (const auto license = exportList.getChildWithName(Ids::resourceLicense); license.isValid())
        if (!NuvraLicenseDialog::askToAgree(license[Ids::resourceData]))
            return "User did not agree to embedded license";

    for (const auto& entry : exportList)
    {
        if (!entry.hasType(Ids::resource) && !entry.hasType(Ids::resourceBlob) && !entry.hasType(Ids::resourceImage))
            continue;

        if (const auto error = importResource(entry); error.isNotEmpty() && panel.getShowDialogs())
            NuvraDialogs::get().showAlert({"WARNING", error});
        else if (error.isNotEmpty())
            logWarning(error);
    }
    return {};
}

juce::String NuvraPanelResourceManager::importResource(const juce::ValueTree& entry)
{
    const auto name = entry[Ids::resourceName].toString();
    if (getResource(name) != nullptr)
        return mayOverwrite() ? juce::String()
                              : "ImportResource resource: " + name + "failed, a resource with this name already exists";

    if (folder == juce::File() || folder.createDirectory().failed())
        return "Import resource failed, the path specified as the resource directory is not one:" +
               folder.getFullPathName();

    juce::MemoryBlock data;
    if (!decodeData(entry[Ids::resourceData], data))
        return "ImportResource resource: " + name + " failed to decode base64 encoded data";

    // Only the last step of the stored path counts, so that the file lands directly in the folder.
    const auto storedPath = entry[Ids::resourceFile].toString();
    const auto fileName = storedPath.substring(storedPath.lastIndexOfAnyOf("/\\") + 1);
    const auto target = folder.getChildFile("./" + fileName);

    if (fileName.containsChar(':') || !replaceFileWithData(target, data))
        return "ImportResource can't replace file contents with new data, resource: " + target.getFullPathName();

    return addResource(target, name);
}

void NuvraPanelResourceManager::restoreResources(const juce::ValueTree& saved)
{
    for (const auto& entry : saved)
        if (entry.hasType(Ids::resource) && getResource(entry[Ids::resourceName].toString()) == nullptr)
            if (const auto source = findSourceFile(panel, entry[Ids::resourceSourceFile]); isRegularFile(source))
                addResource(source, entry[Ids::resourceName]);
}

void NuvraPanelResourceManager::restoreSourceFiles(const juce::ValueTree& saved)
{
    for (const auto& entry : saved)
    {
        if (auto* resource = getResource(entry[Ids::resourceName].toString()))
            resource->getTree().setProperty(Ids::resourceSourceFile, entry[Ids::resourceSourceFile], nullptr);
        else
            tree.appendChild(entry.createCopy(), nullptr); // missing on this machine, but not forgotten
    }
}
