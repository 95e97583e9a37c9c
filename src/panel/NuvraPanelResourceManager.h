#pragma once

#include "panel/NuvraPanelResource.h"

class NuvraPanel;

class NuvraPanelResourceManager
{
public:
    explicit NuvraPanelResourceManager(NuvraPanel& owner);

    juce::ValueTree& getManagerTree() { return tree; }
    void setResourceDirectory();

    int getNumResources() const { return resources.size(); }
    NuvraPanelResource* getResource(int index) const { return resources[index]; }

    juce::String importResources(const juce::ValueTree& exportList);
    void restoreResources(const juce::ValueTree& saved);
    void restoreSourceFiles(const juce::ValueTree& saved);

private:
    NuvraPanel& panel;
    juce::OwnedArray<NuvraPanelResource> resources;
    juce::ValueTree tree;
};
