#include "panel/NuvraPanel.h"
#include "plugin/NuvraEditor.h"
#include "plugin/NuvraManager.h"

void NuvraPanel::setPanelDirty(bool dirty)
{
    // Not undoable: that would be a change of its own, and Undo would take the mark off unsaved work.
    setProperty(Ids::panelIsDirty, dirty);
}

void NuvraPanel::markPanelDirty()
{
    if (restoring)
        return;

    setPanelDirty(true);
    updatePanelWindowTitle();
}

void NuvraPanel::addToChangeCount(int difference)
{
    changeCount += difference;
    updatePanelWindowTitle();
}

juce::String NuvraPanel::getPanelWindowTitle() const
{
    return getPanelName() + (hasUnsavedChanges() ? "*" : "");
}

void NuvraPanel::updatePanelWindowTitle()
{
    const auto title = getPanelWindowTitle();
    if (editor == nullptr || editor->getName() == title)
        return;

    editor->setName(title);
    if (auto* mainEditor = manager.getEditor())
        mainEditor->activePanelChanged();
}
