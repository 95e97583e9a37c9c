#include "plugin/NuvraSettingsFile.h"

#include "plugin/NuvraPaths.h"

namespace
{
constexpr auto applicationName = "Nuvra";

// Not beside the application's folder, where an instance could be named after another program.
constexpr auto instancesFolderName = "Instances";

constexpr size_t maxNameBytes = 240;

juce::String makePlainName(const juce::String& name)
{
    // JUCE's legal names still include ".." and "~user", which both lead elsewhere.
    auto plain = juce::File::createLegalFileName(name).trimCharactersAtStart(".~ ").trim();
    while (plain.getNumBytesAsUTF8() > maxNameBytes)
        plain = plain.dropLastCharacters(1);

    return plain.isEmpty() ? "Unnamed" : plain;
}
} // namespace

NuvraSettingsFile::NuvraSettingsFile(const std::optional<juce::String>& instanceName)
{
    const auto root = NuvraPaths::get().configFolder.getChildFile(applicationName);

    juce::PropertiesFile::Options options;
    options.applicationName = instanceName ? makePlainName(*instanceName) : applicationName;
    const auto folder =
        instanceName ? root.getChildFile(instancesFolderName).getChildFile(options.applicationName) : root;

    // An absolute path: JUCE would put a plain folder name directly into the home folder.
    options.folderName = folder.getFullPathName();
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Preferences";
    options.millisecondsBeforeSaving = 250;
    options.storageFormat = juce::PropertiesFile::storeAsBinary;
    properties.setStorageParameters(options);
}

juce::File NuvraSettingsFile::getFolder() const
{
    return properties.getStorageParameters().getDefaultFile().getParentDirectory();
}

juce::File NuvraSettingsFile::getPanelFolder(const juce::String& panelUID) const
{
    if (panelUID.containsAnyOf("/\\:") || panelUID == instancesFolderName)
        return {};

    const auto folder = getFolder();
    const auto child = folder.getChildFile(panelUID);
    return child.getParentDirectory() == folder && child.getFileName() == panelUID ? child : juce::File();
}
