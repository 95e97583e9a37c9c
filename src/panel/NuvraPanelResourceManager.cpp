#include "panel/NuvraPanelResourceManager.h"

#include "ids/NuvraIdentifiers.h"

NuvraPanelResourceManager::NuvraPanelResourceManager(NuvraPanel& owner) : panel(owner), tree(Ids::panelResources) {}
void NuvraPanelResourceManager::setResourceDirectory() {}
juce::String NuvraPanelResourceManager::importResources(const juce::ValueTree&)
{
    return {};
}
void NuvraPanelResourceManager::restoreResources(const juce::ValueTree&) {}
void NuvraPanelResourceManager::restoreSourceFiles(const juce::ValueTree&) {}
