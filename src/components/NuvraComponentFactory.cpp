#include "components/NuvraComponentFactory.h"

#include "components/NuvraPlainControl.h"
#include "ids/NuvraIdentifiers.h"

namespace NuvraComponentFactory
{
std::unique_ptr<NuvraComponent> createComponent(const juce::ValueTree& componentTree, NuvraModulator& owner)
{
    if (!componentTree.hasProperty(Ids::uiType))
        return nullptr;

    const auto type = componentTree[Ids::uiType].toString();
    auto component = createComponentOfType(type.isEmpty() ? Ids::uiNone : juce::Identifier(type), owner);
    component->restoreState(componentTree);
    return component;
}

std::unique_ptr<NuvraComponent> createComponentOfType(const juce::Identifier& type, NuvraModulator& owner)
{
    return std::make_unique<NuvraPlainControl>(owner, type);
}

bool isStaticComponentType(const juce::Identifier& type)
{
    return type == Ids::uiArrow || type == Ids::uiGroup || type == Ids::uiTabs || type == Ids::uiImage ||
           type == Ids::uiLCDLabel || type == Ids::uiLabel || type == Ids::uiNone || type == Ids::uiProgressBar;
}
} // namespace NuvraComponentFactory
