/*
 * Keeps controls untransformed as they enter or leave the selection, and passes its change
 * messages on through one listener. That listener holds each control twice: in a list for the
 * order and in a set for the quick check that tell and forget make.
 */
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

NuvraComponentSelection::~NuvraComponentSelection()
{
    removeChangeListener(&controls);
}

void NuvraComponentSelection::tell(NuvraComponent* component)
{
    if (component == nullptr || !controls.members.insert(component))
        return;

    if (!controlsListen)
    {
        addChangeListener(&controls);
        controlsListen = true;
    }

    controls.list.push_back(component);
}

void NuvraComponentSelection::forget(NuvraComponent* component)
{
    // Off the list first, so that the change message from the deselection below no longer reaches
    // this control.
    controls.remove(component);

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

void NuvraComponentSelection::Controls::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    int index = 0;
    calling.push_back(&index);

    for (; index < (int) list.size(); ++index)
        list[(size_t) index]->changeListenerCallback(source);

    calling.pop_back();
}

void NuvraComponentSelection::Controls::remove(NuvraComponent* component)
{
    if (!members.erase(component))
        return;

    // Controls go mostly in the reverse order of their coming, so the search starts at the end.
    for (auto i = list.size(); i-- > 0;)
        if (list[i] == component)
        {
            list.erase(list.begin() + (std::ptrdiff_t) i);

            // With a call at index 2, removing item 1 or 2 lowers it to 1, and the loop's step
            // then lands on the right one. Removing item 0 during its own call gives -1, so the
            // index is signed.
            for (auto* position : calling)
                if ((int) i <= *position)
                    --*position;
            return;
        }
}
