#pragma once

#include "shared/Juce.h"

class NuvraPanel;

/** Records a panel's undoable changes and moves its change count with them. */
class NuvraPanelUndoManager : public juce::UndoManager, private juce::ChangeListener
{
public:
    explicit NuvraPanelUndoManager(NuvraPanel& owner);
    ~NuvraPanelUndoManager() override;

    bool undoStep();
    bool redoStep();

    /** Clears the history; the panel counts as unchanged from here. */
    void setSavedPoint();

    /** While a mouse gesture runs, its recorded moves are not counted one by one: the gesture counts once. */
    void setMouseAction(bool isMouseAction);
    bool isMouseAction() const noexcept { return mouseAction; }

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override;

    template <typename Operation>
    bool runUncounted(Operation&& operation);

    NuvraPanel& panel;
    bool counting = true, mouseAction = false;
};
