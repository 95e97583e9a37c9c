/*
 * Keeps a panel's resources as objects, as files in one folder and as entries in a value tree.
 * Listing the folder, importing an export and restoring a saved panel all end in addResource,
 * which copies the file, creates the object, hangs its tree under the manager's and marks the
 * panel dirty. setResourceDirectory has to find a folder first, since adding and importing are
 * refused while none is set. Errors travel back as texts, an empty text meaning success. When a
 * saved panel is loaded, restoreResources brings back what its sources still offer, and
 * restoreSourceFiles then keeps the entries of whatever is missing.
 */
#include "panel/NuvraPanelResourceManager.h"

#include "dialogs/NuvraLicenseDialog.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraSettingsFile.h"
#include "shared/Files.h"
#include "shared/NuvraDialogs.h"

namespace
{
/** The declared size is checked against the text first: it decides how much is allocated. */
bool decodeData(const juce::String& text, juce::MemoryBlock& data)
{
    // The encoded text starts with the byte count and a dot, and six bits go into each character
    // after it, so an honest text is longer than its data. Three bytes give "3." and four
    // characters: 3 against a length of 6 passes. "1000000000.ab" has a length of 13 and is
    // refused before anything is allocated. A text without a dot is turned down by the decoder
    // itself.
    const auto size = text.upToFirstOccurrenceOf(".", false, false).getLargeIntValue();
    return size >= 0 && size <= text.length() && data.fromBase64Encoding(text);
}

} // namespace

NuvraPanelResourceManager::NuvraPanelResourceManager(NuvraPanel& owner) : panel(owner), tree(Ids::panelResources) {}

NuvraPanelResourceManager::~NuvraPanelResourceManager()
{
    // Members are destroyed in reverse order of declaration, so the tree would go before the
    // resources. Clearing here lets the resources go while the tree and the folder still exist.
    resources.clear();
}

void NuvraPanelResourceManager::setResourceDirectory()
{
    // The old entries stay in the tree, so that the next opening brings them back from their sources.
    resources.clear();
    lastLookUp = nullptr;

    const auto oldFolder = folder;
    // A failed lookup leaves the folder empty, and addResource and importResource test for that
    // before they write.
    folder = panel.getManager().getSettingsFile().getPanelFolder(panel.getProperty(Ids::panelUID));
    if (folder == juce::File())
    {
        logError("NuvraResourceManager::ctor failed to create resources directory");
        return;
    }

    // On the first call there is no old folder, and an unchanged UID gives the same one; neither
    // case may offer the folder for deletion.
    if (oldFolder != juce::File() && oldFolder != folder)
        leaveFolder(oldFolder);

    // Sorted, because the order on disk is not fixed and the resources are listed in the order
    // they are added. A folder that does not exist yet simply yields no files.
    auto files = folder.findChildFiles(juce::File::findFiles, false);
    files.sort();
    // Source and target are the same file here, which copyFileTo accepts as done, so this only
    // creates the objects and their tree entries.
    for (const auto& file : files)
        addResource(file);
}

void NuvraPanelResourceManager::leaveFolder(const juce::File& oldFolder)
{
    if (!oldFolder.isDirectory())
        return;

    // The second count includes hidden files, so a folder that holds nothing else is not taken for
    // empty and the user is asked.
    if (oldFolder.getNumberOfChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles) == 0 &&
        oldFolder.getNumberOfChildFiles(juce::File::findFilesAndDirectories) == 0)
    {
        oldFolder.deleteFile();
        return;
    }

    // Only the folder's name goes with the question: the panel may be gone when the answer comes.
    NuvraDialogs::get().askAsync({"Are you sure?",
                                  "The resource directory has changed, do you want to delete the old one?",
                                  {"Yes", "No"},
                                  juce::MessageBoxIconType::QuestionIcon},
                                 [oldFolder](int answer)
                                 {
                                     // The answer is the index of the button, 0 being "Yes". Links
                                     // inside the folder are removed without being followed.
                                     if (answer == 0)
                                         oldFolder.deleteRecursively(false);
                                 });
}

NuvraPanelResource* NuvraPanelResourceManager::getResource(const juce::String& name) const
{
    // Repeated lookups of one name skip the search. The weak reference turns null when its
    // resource is deleted, and the name is compared again because the cache holds only the last
    // hit. A miss leaves it as it was.
    if (auto* last = lastLookUp.get(); last != nullptr && last->getName() == name)
        return last;

    for (auto* resource : resources)
        if (resource->getName() == name)
        {
            lastLookUp = resource;
            return resource;
        }
    return nullptr;
}

int NuvraPanelResourceManager::getResourceIndex(const juce::String& name) const
{
    for (int i = 0; i < resources.size(); ++i)
        if (resources[i]->getName() == name)
            return i;
    return -1;
}

juce::Array<NuvraPanelResource*> NuvraPanelResourceManager::getResourcesCopy() const
{
    // The array is the caller's own, so resources can be added or removed while it is walked. The
    // pointers still belong to the manager and dangle once their resource is removed.
    return {resources.begin(), resources.size()};
}

juce::Image NuvraPanelResourceManager::getResourceAsImage(const juce::String& name) const
{
    const auto* resource = getResource(name);
    // An unknown name gives a null image, which callers can test with isValid().
    return resource != nullptr ? resource->asImage() : juce::Image();
}

juce::Font NuvraPanelResourceManager::getResourceAsFont(const juce::String& name) const
{
    const auto* resource = getResource(name);
    return resource != nullptr ? resource->asFont() : juce::Font();
}

NuvraPanelResourceType NuvraPanelResourceManager::getResourceType(const juce::File& file) const
{
    return NuvraPanelResource::detectType(file, panel.getManager().getAudioFormatManager());
}

bool NuvraPanelResourceManager::mayOverwrite() const
{
    return panel.getManager().getProperty(Ids::nuvraOverwriteResources);
}

bool NuvraPanelResourceManager::isInsidePanelFolders(const juce::File& file) const
{
    return liesInsideFolder(file, folder) || liesInsideFolder(file, panel.getPanelDirectory());
}

juce::String NuvraPanelResourceManager::addResource(const juce::File& source, const juce::String& name)
{
    if (!mayOverwrite() && getResource(source.getFileNameWithoutExtension()) != nullptr)
        return "This resource already exists";

    // The leading "./" keeps the name relative: on macOS and Linux getChildFile takes a name that
    // starts with "~" for an absolute path, so "~knob.png" would otherwise leave the folder.
    const auto target = folder.getChildFile("./" + source.getFileName());
    if (folder == juce::File() || folder.createDirectory().failed() || !source.copyFileTo(target))
        return "Can't copy resource to resources directory:" + folder.getFullPathName();

    // The array owns the new resource and hands back the pointer whose tree is appended. No undo
    // manager is passed, so undo does not reverse an addition or a removal.
    tree.appendChild(resources.add(new NuvraPanelResource(*this, target, source, name))->getTree(), nullptr);
    panel.markPanelDirty();
    return {};
}

juce::String NuvraPanelResourceManager::removeResource(int index)
{
    // An index out of range gives null, so the overload that takes a pointer ends here with -1
    // when the resource is not in the list.
    auto* resource = resources[index];
    if (resource == nullptr)
        return "Unable to remove result with index:" + juce::String(index);

    // The file goes first: if it can't be deleted, the resource stays listed and the tree is
    // unchanged.
    if (resource->getFile().exists() && !resource->getFile().deleteFile())
        return "Removing resource partialy failed, can't delete resource file:" + resource->getFile().getFullPathName();

    // The tree entry has to be taken out before the next line, which deletes the resource.
    tree.removeChild(resource->getTree(), nullptr);
    resources.remove(index);
    panel.markPanelDirty();
    return {};
}

juce::String NuvraPanelResourceManager::importResources(const juce::ValueTree& exportList)
{
    // Before anything is unpacked, wherever the licence stands in the list.
    // An answer given before the panel opened counts for this import only.
    const auto answer = std::exchange(licenseAnswer, std::nullopt);
    if (const auto license = exportList.getChildWithName(Ids::resourceLicense); license.isValid())
    {
        // Only without a stored answer does this open the licence dialog and wait.
        const bool agreed = answer.has_value() ? *answer : NuvraLicenseDialog::askToAgree(license[Ids::resourceData]);
        if (!agreed)
            return "User did not agree to embedded license";
    }

    for (const auto& entry : exportList)
    {
        if (!entry.hasType(Ids::resource) && !entry.hasType(Ids::resourceBlob) && !entry.hasType(Ids::resourceImage))
            continue;

        // A failed entry is reported and the loop goes on, so an empty result does not mean that
        // each entry was imported.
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
    // An entry whose name is taken is left out before anything is decoded or written.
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
    // Both separators count, so that a path stored on Windows is cut on other systems too: in
    // "C:\Art\knob.png" the last one is at index 6, which leaves "knob.png". Without a separator
    // the index is -1 and the whole text is the name.
    const auto fileName = storedPath.substring(storedPath.lastIndexOfAnyOf("/\\") + 1);
    const auto target = folder.getChildFile("./" + fileName);

    // On Windows a colon in a name can stand for a drive or an alternate data stream, so such
    // names are refused on each platform.
    if (fileName.containsChar(':') || !replaceFileWithData(target, data))
        return "ImportResource can't replace file contents with new data, resource: " + target.getFullPathName();

    return addResource(target, name);
}

void NuvraPanelResourceManager::restoreResources(const juce::ValueTree& saved)
{
    for (const auto& entry : saved)
    {
        const auto name = entry[Ids::resourceName].toString();
        if (!entry.hasType(Ids::resource) || getResource(name) != nullptr)
            continue;

        // Resolved as the resource itself resolves it: in the panel's source folder, never above it.
        const auto source = NuvraPanelResource::resolveSourcePath(panel, entry[Ids::resourceSourceFile]);
        // A missing source is passed over quietly; restoreSourceFiles keeps its entry.
        if (!source.existsAsFile())
            continue;

        // A panel file could otherwise pull any file of this machine into the panel, and so into its next export.
        if (!isInsidePanelFolders(source))
            logWarning("Resource " + name.quoted() +
                       " is not restored: its source lies outside the panel's folders: " + source.getFullPathName());
        else if (isRegularFile(source))
            addResource(source, name);
    }
}

void NuvraPanelResourceManager::restoreSourceFiles(const juce::ValueTree& saved)
{
    for (const auto& entry : saved)
    {
        // An entry is copied before it is appended because a ValueTree has one parent: appending
        // the original would take it out of the list being walked.
        if (auto* resource = getResource(entry[Ids::resourceName].toString()))
            resource->setSourceFromPanelFile(entry[Ids::resourceSourceFile]);
        else
            tree.appendChild(entry.createCopy(), nullptr); // missing on this machine, but not forgotten
    }
}
