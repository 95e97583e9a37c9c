#pragma once

#include "panel/NuvraPanelResource.h"

/** A panel's resources and the folder, named by its UID, that holds them. Texts returned are errors. */
class NuvraPanelResourceManager
{
public:
    explicit NuvraPanelResourceManager(NuvraPanel& owner);

    juce::ValueTree& getManagerTree() { return tree; }

    /** Moves to the folder of the panel's UID and lists what is in it. The folder is made when first written to. */
    void setResourceDirectory();

    int getNumResources() const { return resources.size(); }
    NuvraPanelResource* getResource(int index) const { return resources[index]; }
    NuvraPanelResource* getResource(const juce::String& name) const;

    /** Copies the file into the folder. */
    juce::String addResource(const juce::File& source, const juce::String& name = {});

    /** Unpacks the resources of an export, once the user has agreed to its licence. */
    juce::String importResources(const juce::ValueTree& exportList);

    /** Adds the listed resources that are missing from their source files. */
    void restoreResources(const juce::ValueTree& saved);
    void restoreSourceFiles(const juce::ValueTree& saved);

private:
    juce::String importResource(const juce::ValueTree& entry);
    bool mayOverwrite() const;

    NuvraPanel& panel;
    juce::File folder;
    juce::OwnedArray<NuvraPanelResource> resources;
    juce::ValueTree tree;
};
