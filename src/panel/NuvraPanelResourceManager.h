#pragma once

#include "panel/NuvraPanelResource.h"

#include <optional>

/** A panel's resources and the folder, named by its UID, that holds them. Texts returned are errors. Message thread
    only.
*/
class NuvraPanelResourceManager
{
public:
    explicit NuvraPanelResourceManager(NuvraPanel& owner);
    ~NuvraPanelResourceManager();

    juce::ValueTree& getManagerTree() { return tree; }
    NuvraPanel& getOwner() const { return panel; }
    const juce::File& getResourceDirectory() const { return folder; }

    /** Moves to the folder of the panel's UID and lists what is in it. The folder is made when first written to. */
    void setResourceDirectory();

    int getNumResources() const { return resources.size(); }
    NuvraPanelResource* getResource(int index) const { return resources[index]; }
    NuvraPanelResource* getResource(const juce::String& name) const;
    int getResourceIndex(const juce::String& name) const;
    juce::Array<NuvraPanelResource*> getResourcesCopy() const;
    juce::Image getResourceAsImage(const juce::String& name) const;
    juce::Font getResourceAsFont(const juce::String& name) const;

    /** Whether a resource bears the file's name without its extension. */
    bool resourceExists(const juce::File& file) const { return getResource(file.getFileNameWithoutExtension()); }
    NuvraPanelResourceType getResourceType(const juce::File& file) const;

    /** Copies the file into the folder. */
    juce::String addResource(const juce::File& source, const juce::String& name = {});

    /** Deletes the resource's file and the resource. */
    juce::String removeResource(int index);
    juce::String removeResource(NuvraPanelResource* resource) { return removeResource(resources.indexOf(resource)); }

    /** Unpacks the resources of an export, once the user has agreed to its licence. Without an answer given before,
        it asks, and waits for the answer. */
    juce::String importResources(const juce::ValueTree& exportList);

    /** The answer to the licence, asked before the panel opened: the next import takes it and does not ask. */
    void setLicenseAnswer(bool agreed) { licenseAnswer = agreed; }
    juce::String importResource(const juce::ValueTree& entry);

    /** Adds the listed resources that are missing from their source files. */
    void restoreResources(const juce::ValueTree& saved);
    void restoreSourceFiles(const juce::ValueTree& saved);

    /** The panel's folder beside its file, and the resource folder: the places a panel file may name sources in. */
    bool isInsidePanelFolders(const juce::File& file) const;

private:
    bool mayOverwrite() const;
    void leaveFolder(const juce::File& oldFolder);

    mutable juce::WeakReference<NuvraPanelResource> lastLookUp;
    NuvraPanel& panel;
    juce::File folder;
    juce::OwnedArray<NuvraPanelResource> resources;
    juce::ValueTree tree;
    std::optional<bool> licenseAnswer;
};
