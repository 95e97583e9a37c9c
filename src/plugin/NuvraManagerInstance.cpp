#include "plugin/NuvraManager.h"

#include "panel/NuvraPanel.h"
#include "plugin/NuvraNative.h"
#include "shared/BinaryTree.h"
#include "shared/NuvraDialogs.h"

juce::String NuvraManager::InitEmbeddedInstance()
{
    juce::MemoryBlock data;
    if (native->getDefaultPanel(data).failed())
        return "InitEmbeddedInstance failed to initialize the OS Native object";

    instanceTree = treeFromBinary(data, true);
    if (!instanceTree.isValid())
        return "InitEmbeddedInstance instance data is invalid";

    setInstanceDefaultSettings();

    const auto error = ImportInstanceResources();
    return error.isNotEmpty() ? error : AddInstancePanel();
}

juce::File NuvraManager::getResourcesMarker() const
{
    return getSettingsFolder().getChildFile(".delete_me_to_reload_resources");
}

juce::String NuvraManager::ImportInstanceResources()
{
    const auto marker = getResourcesMarker();
    if (marker.existsAsFile())
        return {};

    // Nameless instances share one folder, where one's marker would keep the others from importing.
    if (instanceTree[Ids::name].toString().isNotEmpty())
        marker.create();

    juce::MemoryBlock data;
    if (native->getDefaultResources(data).failed())
        return "ImportInstanceResources getDefaultResources() failed";

    instanceResourcesTree = treeFromBinary(data, true);
    return instanceResourcesTree.isValid() ? "" : "ImportInstanceResources got some data but couldn't understand it";
}

juce::String NuvraManager::AddInstancePanel()
{
    if (!instanceTree.isValid())
        return "AddInstancePanel failed, the decoded instance tree is invalid";

    auto& panel = createPanel(instanceTree[Ids::name]);

    if (const auto error = panel.restoreState(instanceTree); error.isNotEmpty())
    {
        NuvraDialogs::get().showAlert({"WARNING", "AddInstancePanel failed to restore the state of the panel"});
        closeAllPanels();

        // The import broke off (a declined licence, say), so the next start has to try it again.
        getResourcesMarker().deleteFile();
        return error;
    }

    attachPanel(panel);
    sortPanels();
    return {};
}
