#pragma once

#include "components/NuvraComponent.h"
#include "components/NuvraGrouppingComponent.h"
#include "lookandfeel/NuvraControlLook.h"

class NuvraGroup;

/** The area that a group's members live in: draws nothing itself and lets clicks through to its children. */
class NuvraGroupContentComponent : public juce::GroupComponent
{
public:
    explicit NuvraGroupContentComponent(NuvraGroup& ownerGroup);

private:
    NuvraGroup& group;
};

/** A framed area with a text that holds other controls: they move and hide with it. Controls join it when a
    selection is dropped on it, when it is switched on in their properties, or after a panel load by the group's
    name that they keep. */
class NuvraGroup : public NuvraComponent, public juce::DragAndDropTarget, public NuvraGrouppingComponent
{
public:
    explicit NuvraGroup(NuvraModulator& owner);
    ~NuvraGroup() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    void setComponentValue(double, bool) override {}
    double getComponentValue() override { return 1.0; }
    double getComponentMaxValue() override { return 1.0; }
    int getComponentMidiValue() override { return 1; }
    juce::String getComponentText() override { return label.getText(); }
    void setComponentText(const juce::String& text) override;
    void modulatorNameChanged(const juce::String& newName) override;
    juce::Array<NuvraComponent*> getOwnedChildren() override;
    void reloadResources(const juce::Array<NuvraPanelResource*>& changedResources) override;
    void customLookAndFeelChanged(juce::LookAndFeel* newLook) override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails&) override {}
    void itemDragExit(const SourceDetails&) override {}
    void itemDropped(const SourceDetails& details) override;

    void setOwned(NuvraComponent* child, int subIndex, bool shouldOwn) override;

    void reattachChildren() override;

    /** Takes the selected controls in, moved so that their bounding box starts at the position. */
    void adoptSelection(juce::Point<int> position);

    /** The rectangle that the outline is drawn along and the background fills. */
    juce::Rectangle<float> getOutlineArea() const;

    NuvraGroupContentComponent& getContent() noexcept { return content; }
    juce::Label& getTextLabel() noexcept { return label; }

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void reloadBackgroundImage();
    /** A new group's colours, from the look it starts with. */
    void writeLookColours();
    /** The colours of a look chosen by name, while they are not the user's. */
    void copyLookColours();

    NuvraGroupContentComponent content{*this};
    juce::Label label{"new label", "Group Text"};
    int textMargin = 18;
    juce::Image backgroundImage;
    NuvraControlLook look;
};
