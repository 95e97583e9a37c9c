#pragma once

#include "shared/Juce.h"

#include <optional>

/** Names the per-user folder that holds the panels' resource folders. The settings themselves
    travel in the host's state, so nothing is written to the file. */
class NuvraSettingsFile
{
public:
    /** The application's own file, or that of the exported instance with the given name. */
    explicit NuvraSettingsFile(const std::optional<juce::String>& instanceName = std::nullopt);

    juce::ApplicationProperties& getProperties() noexcept { return properties; }
    void closeFiles() { properties.closeFiles(); }

    /** Always inside the settings root; it may not exist yet. */
    juce::File getFolder() const;

    /** The resource folder for a panel's UID, directly inside getFolder(). The UID comes from panel
        files: one that is no plain folder name gives File(). */
    juce::File getPanelFolder(const juce::String& panelUID) const;

private:
    juce::ApplicationProperties properties;
};
