#pragma once

#include "shared/Juce.h"

class NuvraComponent;

/** The controls selected in a panel editor, in the order of selection. Its listeners, the controls themselves, hear of
    every change asynchronously. */
class NuvraComponentSelection : public juce::SelectedItemSet<NuvraComponent*>
{
public:
    /** A control that goes away leaves the selection and stops listening. */
    void forget(NuvraComponent* component);

    /** Empties the selection with one change message; every control leaves it untransformed. */
    void deselectAllComponents();

    /** A control that enters or leaves the selection is shown untransformed, where its frame can be dragged. */
    void itemSelected(NuvraComponent* component) override;
    void itemDeselected(NuvraComponent* component) override;
};
