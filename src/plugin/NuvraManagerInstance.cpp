#include "plugin/NuvraManager.h"

#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResourceManager.h"
#include "plugin/NuvraEditor.h"
#include "plugin/NuvraNative.h"
#include "plugin/NuvraVstIndexMap.h"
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

    if (const auto error = ImportInstanceResources(); error.isNotEmpty())
        return error;

    // With a licence, the panel opens once the user has answered, which may well be after start-up. The host reads
    // how many parameters there are before that, once for the instance's life.
    instanceStartError.clear();
    instanceLicensePending = true;
    awaitedParameterCount = NuvraVstIndexMap::nextIndexAfterOpening(instanceTree);
    askForLicenseThen(instanceTree, [this](std::optional<bool> agreed) { finishInstanceStart(agreed); });
    return instanceStartError;
}

void NuvraManager::finishInstanceStart(std::optional<bool> licenseAnswer)
{
    instanceLicensePending = false;
    const auto error = AddInstancePanel(licenseAnswer);
    awaitedParameterCount = 0;
    if (!startupComplete)
    {
        // Answered at once: start-up goes on as without the question.
        instanceStartError = error;
        return;
    }

    if (error.isNotEmpty())
        return setDefaultSettings();

    // What start-up and the host did while the user read the licence, done now that the panel is there.
    if (auto* panel = getActivePanel())
        panel->bootstrapPanel(false);
    restoreEditorBounds();
    if (auto* openEditor = getEditor())
        openEditor->activePanelChanged();
    if (!restoredState.isEmpty())
        applyRestoredState();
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

juce::String NuvraManager::AddInstancePanel(std::optional<bool> licenseAnswer)
{
    if (!instanceTree.isValid())
        return "AddInstancePanel failed, the decoded instance tree is invalid";

    auto& panel = createPanel(instanceTree[Ids::name]);
    if (licenseAnswer.has_value())
        panel.getResourceManager().setLicenseAnswer(*licenseAnswer);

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
