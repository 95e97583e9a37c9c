#include "panel_editor/NuvraComponentSelection.h"

#include "components/NuvraComponent.h"

namespace
{
void untransform(NuvraComponent* component)
{
    if (component != nullptr && component->isTransformed())
        component->setTransform({});
}
} // namespace

void NuvraComponentSelection::forget(NuvraComponent* component)
{
    removeChangeListener(component);

    if (isSelected(component))
        deselect(component);
}

void NuvraComponentSelection::deselectAllComponents()
{
    for (auto* component : getItemArray())
        untransform(component);

    deselectAll();
}

void NuvraComponentSelection::itemSelected(NuvraComponent* component)
{
    untransform(component);
}

void NuvraComponentSelection::itemDeselected(NuvraComponent* component)
{
    untransform(component);
}
