#pragma once

#include "panel/NuvraPointerMap.h"
#include "shared/Juce.h"

#include <vector>

class NuvraComponent;

/** The controls selected in a panel editor, in the order of selection. The controls of the panel hear of every change
    asynchronously, after the listeners that were there before the first control, in the order they were told. */
class NuvraComponentSelection : public juce::SelectedItemSet<NuvraComponent*>
{
public:
    NuvraComponentSelection() = default;
    ~NuvraComponentSelection() override;

    /** The control hears of every change from now on, until it is forgotten; telling it again changes nothing. */
    void tell(NuvraComponent* component);

    /** A control that goes away leaves the selection and stops listening. */
    void forget(NuvraComponent* component);

    /** Empties the selection with one change message; every control leaves it untransformed. */
    void deselectAllComponents();

    /** A control that enters or leaves the selection is shown untransformed, where its frame can be dragged. */
    void itemSelected(NuvraComponent* component) override;
    void itemDeselected(NuvraComponent* component) override;

private:
    /** One listener for all the controls: a broadcaster's own list looks through every listener on each addition. */
    struct Controls : juce::ChangeListener
    {
        void changeListenerCallback(juce::ChangeBroadcaster* source) override;
        void remove(NuvraComponent* component);

        std::vector<NuvraComponent*> list;
        NuvraPointerSet<NuvraComponent> members;
        // The positions of the calls under way: a control that leaves meanwhile moves those behind it.
        std::vector<int*> calling;
    } controls;

    bool controlsListen = false;

    JUCE_DECLARE_NON_COPYABLE(NuvraComponentSelection)
};
