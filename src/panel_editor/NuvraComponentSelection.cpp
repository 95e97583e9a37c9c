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

bool NuvraControlSet::insert(NuvraComponent* component)
{
    jassert(component != nullptr);

    // At most half full, so that a search ends soon at a free slot.
    if ((count + 1) * 2 > slots.size())
        grow();

    const auto mask = slots.size() - 1;
    for (auto i = homeOf(component);; i = (i + 1) & mask)
    {
        if (slots[i] == component)
            return false;

        if (slots[i] == nullptr)
        {
            slots[i] = component;
            ++count;
            return true;
        }
    }
}

bool NuvraControlSet::erase(NuvraComponent* component)
{
    if (count == 0 || component == nullptr)
        return false;

    const auto mask = slots.size() - 1;
    auto i = homeOf(component);
    while (slots[i] != component)
    {
        if (slots[i] == nullptr)
            return false;
        i = (i + 1) & mask;
    }

    slots[i] = nullptr;
    --count;

    // Those that follow move up into the gap where their search would otherwise stop short of them.
    for (auto j = (i + 1) & mask; slots[j] != nullptr; j = (j + 1) & mask)
    {
        if (((j - homeOf(slots[j])) & mask) >= ((j - i) & mask))
        {
            slots[i] = slots[j];
            slots[j] = nullptr;
            i = j;
        }
    }
    return true;
}

bool NuvraControlSet::contains(const NuvraComponent* component) const
{
    if (count == 0 || component == nullptr)
        return false;

    const auto mask = slots.size() - 1;
    for (auto i = homeOf(component); slots[i] != nullptr; i = (i + 1) & mask)
        if (slots[i] == component)
            return true;
    return false;
}

size_t NuvraControlSet::homeOf(const NuvraComponent* component) const
{
    // Controls lie on aligned addresses, whose low bits say nothing: the multiplication spreads the high ones.
    const auto bits = (juce::uint64) reinterpret_cast<std::uintptr_t>(component) * 0x9e3779b97f4a7c15ull;
    return (size_t) (bits >> 32) & (slots.size() - 1);
}

void NuvraControlSet::grow()
{
    std::vector<NuvraComponent*> old(std::max<size_t>(16, slots.size() * 2), nullptr);
    old.swap(slots);
    count = 0;

    for (auto* component : old)
        if (component != nullptr)
            insert(component);
}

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

            for (auto* position : calling)
                if ((int) i <= *position)
                    --*position;
            return;
        }
}
