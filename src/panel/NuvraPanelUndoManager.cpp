#include "panel/NuvraPanelUndoManager.h"

#include "panel/NuvraPanel.h"

NuvraPanelUndoManager::NuvraPanelUndoManager(NuvraPanel& owner) : panel(owner)
{
    addChangeListener(this);
}

NuvraPanelUndoManager::~NuvraPanelUndoManager()
{
    removeChangeListener(this);
}

// Notifications come later and merged, so they are flushed on both sides: an edit made just before or just after the
// operation is still counted.
template <typename Operation>
bool NuvraPanelUndoManager::runUncounted(Operation&& operation)
{
    dispatchPendingMessages();

    const juce::ScopedValueSetter<bool> uncounted(counting, false);
    const bool done = operation();
    dispatchPendingMessages();
    return done;
}

bool NuvraPanelUndoManager::undoStep()
{
    const bool undone = runUncounted([this] { return undo(); });
    if (undone)
        panel.addToChangeCount(-1);
    return undone;
}

bool NuvraPanelUndoManager::redoStep()
{
    const bool redone = runUncounted([this] { return redo(); });
    if (redone)
        panel.addToChangeCount(1);
    return redone;
}

void NuvraPanelUndoManager::setSavedPoint()
{
    runUncounted(
        [this]
        {
            clearUndoHistory();
            return true;
        });
    panel.markChangeCountSaved();
}

void NuvraPanelUndoManager::setMouseAction(bool isMouseAction)
{
    // What was recorded before the change of state is counted by the state it was recorded in.
    dispatchPendingMessages();
    mouseAction = isMouseAction;
}

void NuvraPanelUndoManager::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (counting && !mouseAction)
        panel.addToChangeCount(1);
}
