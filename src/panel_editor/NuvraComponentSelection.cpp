#include "panel_editor/NuvraComponentSelection.h"

#include "components/NuvraComponent.h"

void NuvraComponentSelection::forget(NuvraComponent* component)
{
    removeChangeListener(component);

    if (isSelected(component))
        deselect(component);
}
