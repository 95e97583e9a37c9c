#include "plugin/NuvraLinux.h"

#include "panel/NuvraPanel.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraPaths.h"
#include "plugin/X11Keyboard.h"
#include "shared/Files.h"
#include "shared/NuvraDialogs.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
enum ResourceId
{
    panelResource = 1040,
    resourcesResource = 1041,
    reservedResource = 1042
};

juce::Result fail(const juce::String& reason)
{
    // The same on every platform: scripts may compare these texts.
    return juce::Result::fail("Windows Native: " + reason);
}

juce::Result failExport(const juce::String& reason)
{
    return fail("exportMeWithNewResource " + reason);
}

juce::Result failCopy(const juce::File& bundle, const juce::File& target, const juce::String& reason)
{
    return failExport("can't copy " + bundle.getFullPathName().quoted() + " to " + target.getFullPathName().quoted() +
                      ": " + reason);
}

juce::Result failToFindBundle()
{
    return fail("GetModuleHandle() for: " + NuvraPaths::get().moduleFile.getFullPathName().quoted() + " failed");
}

/** The module is <bundle>/Contents/<architecture>/<name>.so. File() when it runs outside a bundle. */
juce::File findBundle()
{
    const auto contents = NuvraPaths::get().moduleFile.getParentDirectory().getParentDirectory();
    return contents.getFileName() == "Contents" ? contents.getParentDirectory() : juce::File();
}

/** Not getSiblingFile, which takes a name that begins with "~" for somebody's home folder. */
juce::File siblingOf(const juce::File& file, const juce::String& name)
{
    return file.getParentDirectory().getFullPathName() + "/" + name;
}

juce::File getResourceFile(const juce::File& bundle, ResourceId id)
{
    return bundle.getChildFile("Contents/Resources/" + juce::String(id) + ".bin");
}

juce::Result readResource(ResourceId id, juce::MemoryBlock& data)
{
    const auto bundle = findBundle();
    if (bundle == juce::File())
        return failToFindBundle();

    const auto file = getResourceFile(bundle, id);
    if (!file.existsAsFile())
        return fail("FindResource() failed");

    data.reset();
    return file.loadFileAsData(data) ? juce::Result::ok() : fail("LoadResource() failed");
}

fs::path toPath(const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

juce::File resolveLinks(const juce::File& file)
{
    std::error_code error;
    const auto resolved = fs::weakly_canonical(toPath(file), error);
    return error ? file : juce::File(juce::String::fromUTF8(resolved.c_str()));
}

juce::Result checkTarget(const juce::File& bundle, const juce::File& target)
{
    const auto realBundle = resolveLinks(bundle), realTarget = resolveLinks(target);
    if (realTarget == realBundle || realTarget.isAChildOf(realBundle) || realBundle.isAChildOf(realTarget))
        return failCopy(bundle, target, "an instance can't be written into the running plug-in");

    // Replacing a folder deletes all it holds, and the chooser may have warned of another name or not at all.
    if (target.isDirectory() && !getResourceFile(target, panelResource).existsAsFile())
        return failCopy(bundle, target, "that folder exists and is not an exported instance");

    return juce::Result::ok();
}

juce::Result copyBundle(const juce::File& bundle, const juce::File& copy, const juce::File& target)
{
    std::error_code error;
    fs::copy(toPath(bundle), toPath(copy), fs::copy_options::recursive, error);
    if (error)
        return failCopy(bundle, target, error.message());

    const auto module = copy.getChildFile(NuvraPaths::get().moduleFile.getRelativePathFrom(bundle));
    module.withFileExtension("log").deleteFile();

    // Hosts load the shared object that is named after the bundle, and the overrides are named after that.
    for (const auto& file : {module, module.withFileExtension("overrides")})
        if (file.exists() &&
            !file.moveFileTo(siblingOf(file, target.getFileNameWithoutExtension() + file.getFileExtension())))
            return failCopy(bundle, target, "can't rename " + file.getFileName().quoted());

    return juce::Result::ok();
}

juce::Result storePanel(NuvraPanel& panel, bool restricted, const juce::File& copy, const juce::File& target,
                        const std::optional<juce::String>& license)
{
    if (getResourceFile(copy, panelResource).getParentDirectory().createDirectory().failed())
        return failExport("BeginUpdateResource failed");

    juce::MemoryBlock panelData, resourcesData;
    const auto error = NuvraPanel::exportPanel(&panel, target, &panelData, &resourcesData, restricted, license);
    if (error.isNotEmpty())
        return failExport("exportPanel error: " + error.quoted());

    if (!replaceFileWithData(getResourceFile(copy, panelResource), panelData) ||
        !replaceFileWithData(getResourceFile(copy, resourcesResource), resourcesData))
        return failExport("writeResource[panel] failed");

    return juce::Result::ok();
}

/** Leaves the target as it was when it fails. */
std::error_code moveIntoPlace(const juce::File& copy, const juce::File& target)
{
    const auto earlier = toPath(copy.getSiblingFile("earlier"));

    std::error_code error, ignored;
    if (target.exists())
        fs::rename(toPath(target), earlier, error);

    if (!error)
        fs::rename(toPath(copy), toPath(target), error);

    if (error)
        fs::rename(earlier, toPath(target), ignored);

    return error;
}

/** The instance is put together in the work folder, so that no host ever finds half of one. */
juce::Result writeInstance(NuvraPanel& panel, bool restricted, const juce::File& bundle, const juce::File& target,
                           const juce::File& workFolder, const std::optional<juce::String>& license)
{
    if (const auto created = workFolder.createDirectory(); created.failed())
        return failCopy(bundle, target, created.getErrorMessage());

    const auto copy = workFolder.getChildFile("copy");
    if (const auto copied = copyBundle(bundle, copy, target); copied.failed())
        return copied;

    if (const auto stored = storePanel(panel, restricted, copy, target, license); stored.failed())
        return stored;

    const auto error = moveIntoPlace(copy, target);
    return error ? failCopy(bundle, target, error.message()) : juce::Result::ok();
}
} // namespace

std::unique_ptr<NuvraNative> NuvraNative::create(NuvraManager& manager)
{
    return std::make_unique<NuvraLinux>(manager);
}

void NuvraLinux::exportWithDefaultPanel(NuvraPanel* panel, bool restricted, std::function<void(juce::Result)> onDone)
{
    if (panel == nullptr)
        return onDone(fail("exportWithDefaultPanel got nullptr for panel"));

    const auto bundle = findBundle();
    if (bundle == juce::File())
        return onDone(failToFindBundle());

    const juce::WeakReference<NuvraPanel> asked(panel);
    chooseTarget(bundle, panel->getPanelName(),
                 [asked, bundle, restricted, onDone](const juce::File& target)
                 {
                     if (asked == nullptr)
                         return;
                     if (target == juce::File())
                         return onDone(failExport("\"Save file\" dialog failed"));
                     if (const auto checked = checkTarget(bundle, target); checked.failed())
                         return onDone(checked);

                     asked->askForExportLicense(
                         [asked, bundle, restricted, target, onDone](const std::optional<juce::String>& license)
                         {
                             const auto workFolder = target.getSiblingFile(".nuvra-export-" + juce::Uuid().toString());
                             const auto result = writeInstance(*asked, restricted, bundle, target, workFolder, license);
                             workFolder.deleteRecursively();
                             onDone(result);
                         });
                 });
}

void NuvraLinux::chooseTarget(const juce::File& bundle, const juce::String& panelName,
                              std::function<void(const juce::File&)> onChosen) const
{
    const auto extension = bundle.getFileExtension();
    NuvraDialogs::get().chooseFileAsync(
        {NuvraDialogs::FileRequest::saveFile, "Write new instance here",
         siblingOf(bundle, juce::File::createLegalFileName(panelName) + extension), "*" + extension,
         manager.getProperty(Ids::nuvraNativeFileDialogs)},
        [extension, onChosen](const juce::File& chosen) {
            onChosen(chosen == juce::File() ? chosen
                                            : siblingOf(chosen, chosen.getFileNameWithoutExtension() + extension));
        });
}

juce::File NuvraLinux::findEmbeddedPanel()
{
    const auto bundle = findBundle();
    return bundle == juce::File() ? bundle : getResourceFile(bundle, panelResource);
}

juce::Result NuvraLinux::getDefaultPanel(juce::MemoryBlock& data)
{
    return readResource(panelResource, data);
}

juce::Result NuvraLinux::getDefaultResources(juce::MemoryBlock& data)
{
    return readResource(resourcesResource, data);
}

juce::Result NuvraLinux::readReservedResource(juce::MemoryBlock& data)
{
    return readResource(reservedResource, data);
}

juce::Result NuvraLinux::sendKeyPressEvent(const juce::KeyPress& key, const juce::String& windowTitle)
{
    return sendKeyToX11Window(key, windowTitle);
}
