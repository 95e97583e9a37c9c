#include "components/NuvraGrouppingComponent.h"

#include "components/NuvraComponent.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"

namespace
{
bool keepsNamesOfLeavers(NuvraComponent& control)
{
    return (int) control.getOwner().getOwnerPanel().getProperty(Ids::panelScheme) >= 1;
}
} // namespace

void NuvraGrouppingComponent::release(NuvraComponent& member, const juce::Identifier& nameProperty)
{
    returnToCanvas(member);
    member.setProperty(Ids::componentGroupped, false, true);

    if (!keepsNamesOfLeavers(member))
        member.setProperty(nameProperty, "");
}

juce::Array<NuvraComponent*> NuvraGrouppingComponent::membersToReattach(NuvraComponent& container,
                                                                        const juce::Identifier& nameProperty)
{
    auto& owner = container.getOwner();
    const bool keepsNames = keepsNamesOfLeavers(container);
    juce::Array<NuvraComponent*> members;

    for (auto* modulator : owner.getOwnerPanel().getModulatorsWithProperty(nameProperty, owner.getName()))
    {
        auto* component = modulator != nullptr ? modulator->getComponent() : nullptr;
        if (component == nullptr || component == &container)
            continue;

        if (keepsNames && !(bool) component->getProperty(Ids::componentGroupped))
            continue;

        members.add(component);
    }

    return members;
}

bool NuvraGrouppingComponent::isSelectionDrag(const juce::DragAndDropTarget::SourceDetails& details)
{
    return details.description.toString() == selectionDragDescription;
}

void NuvraGrouppingComponent::passLookAndFeel(const juce::Array<NuvraComponent*>& members, juce::LookAndFeel* look)
{
    for (auto* member : members)
    {
        if (&member->getLookAndFeel() != look)
            member->setLookAndFeel(look);

        member->customLookAndFeelChanged(look);
    }
}

void NuvraGrouppingComponent::paintImage(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area,
                                         int layout, int alpha)
{
    if (image.isNull())
        return;

    const float opacity = juce::jlimit(0.0f, 1.0f, (float) alpha / 255.0f);

    if (layout == tiledLayout)
    {
        g.setTiledImageFill(image, 0, 0, opacity);
        g.fillRect(area);
        return;
    }

    g.setColour(juce::Colours::black.withAlpha(opacity));
    g.drawImageWithin(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                      juce::RectanglePlacement(layout), false);
}

void returnToCanvas(NuvraComponent& control)
{
    auto* editor = control.getOwner().getOwnerPanel().getEditor(true);
    auto* canvas = editor != nullptr ? editor->getCanvas() : nullptr;

    if (canvas == nullptr)
        return;

    auto* container = control.getParentComponent();
    canvas->assignComponentToLayer(&control, nullptr, false);

    // Its stored layer is gone: the canvas would leave it inside the container while it counts as out of it.
    if (control.getParentComponent() == container)
        canvas->assignComponentToLayer(&control, nullptr, true);
}
