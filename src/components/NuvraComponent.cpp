#include "components/NuvraComponent.h"

#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelUndoManager.h"

NuvraComponent::NuvraComponent(NuvraModulator& modulator) : owner(modulator), componentTree(Ids::component)
{
    shareWithScriptsOf(owner.getOwnerPanel());
    owner.getObjectTree().appendChild(componentTree, nullptr);
    componentTree.addListener(this);

    setProperty(Ids::componentVisibility, true);
    setProperty(Ids::componentRadioGroupId, 0);
    setProperty(Ids::componentVisibleName, owner.getProperty(Ids::name).toString());
}

NuvraComponent::~NuvraComponent()
{
    componentTree.removeListener(this);
}

int NuvraComponent::getRadioGroupId()
{
    return getProperty(Ids::componentRadioGroupId);
}

void NuvraComponent::restoreState(const juce::ValueTree& savedState)
{
    restoring = true;

    for (int i = 0; i < savedState.getNumProperties(); ++i)
        setProperty(savedState.getPropertyName(i), savedState[savedState.getPropertyName(i)]);

    for (const auto& child : savedState)
        componentTree.appendChild(child.createCopy(), nullptr);

    restoring = false;
}

void NuvraComponent::setProperty(const juce::Identifier& name, const juce::var& value, bool isUndoable)
{
    componentTree.setProperty(name, value, isUndoable ? owner.getOwnerPanel().getUndoManager() : nullptr);
}

void NuvraComponent::removeProperty(const juce::Identifier& name)
{
    componentTree.removeProperty(name, owner.getOwnerPanel().getUndoManager());
}

void NuvraComponent::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != componentTree)
        return;

    if (property == Ids::componentRectangle)
        applyBounds();
    else if (property == Ids::componentVisibility)
        updateVisibility(owner.getOwnerPanel().getEditMode());
    else if (property == Ids::componentRadioGroupId)
        owner.getOwnerPanel().registerComponent(this, getRadioGroupId() != 0);
}

void NuvraComponent::applyBounds()
{
    // The property may be changing through an undo, during which nothing undoable may be written.
    const juce::ScopedValueSetter<bool> keepProperty(restoring, true);
    setBounds(juce::Rectangle<int>::fromString(getProperty(Ids::componentRectangle).toString()));
}

void NuvraComponent::storeBounds()
{
    if (!restoring && !isTransformed())
        setProperty(Ids::componentRectangle, getBounds().toString(), true);
}

void NuvraComponent::panelEditModeChanged(bool isInEditMode)
{
    updateVisibility(isInEditMode);
}

void NuvraComponent::updateVisibility(bool isInEditMode)
{
    // A hidden control shows faintly in edit mode, so that it can be found.
    const bool visible = getProperty(Ids::componentVisibility);
    float alpha = 1.0f;

    if (isInEditMode && !visible)
        alpha = owner.getOwnerPanel()
                    .getObjectTree()
                    .getChildWithName(Ids::uiPanelEditor)
                    .getProperty(Ids::uiPanelInvisibleComponentAlpha, 0.5);

    setAlpha(alpha);
    setVisible(visible || isInEditMode);
}
