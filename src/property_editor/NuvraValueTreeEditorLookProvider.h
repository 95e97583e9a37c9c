#pragma once

#include "shared/Juce.h"

/** Everything that a value-tree view shows or does that depends on what its nodes mean. The items call it with their
    own node, so a provider that changes the node changes the tree. The items trigger the update after a rename.
*/
class NuvraValueTreeEditorLookProvider : public juce::AsyncUpdater
{
public:
    using DragDetails = juce::DragAndDropTarget::SourceDetails;

    virtual juce::String getUniqueName(juce::ValueTree& node) = 0;
    virtual juce::AttributedString getItemText(juce::ValueTree& node) = 0;
    virtual juce::Font getItemFont(juce::ValueTree& node) = 0;
    virtual int getItemHeight(juce::ValueTree& node) = 0;
    virtual bool canBeSelected(juce::ValueTree& node) = 0;

    /** A new icon, or null. */
    virtual std::unique_ptr<juce::Drawable> getIconForItem(juce::ValueTree& node) = 0;

    virtual void itemClicked(const juce::MouseEvent& event, juce::ValueTree& node) = 0;
    virtual void itemDoubleClicked(const juce::MouseEvent& event, juce::ValueTree& node) = 0;

    /** False keeps the node's name as it is. */
    virtual bool renameItem(juce::ValueTree& node, const juce::String& newName) = 0;
    virtual bool canBeRenamed(juce::ValueTree& node) = 0;

    virtual bool isInterestedInDragSource(juce::ValueTree& node, const DragDetails& details) = 0;
    virtual void itemDropped(juce::ValueTree& node, const DragDetails& details, int insertIndex) = 0;
    virtual void itemOpennessChanged(bool isNowOpen) = 0;

    /** An empty text asks for the node types, each followed by ";". */
    virtual juce::var getDragSourceDescription(juce::Array<juce::ValueTree>& selectedNodes) = 0;
};
