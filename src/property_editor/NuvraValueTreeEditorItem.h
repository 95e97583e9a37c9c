#pragma once

#include "property_editor/NuvraValueTreeEditorLookProvider.h"

/** One node of a value tree in a tree view. The item follows the node's shape when it opens, repaints when a property
    changes and leaves every decision to the provider.
*/
class NuvraValueTreeEditorItem : public juce::TreeViewItem, private juce::ValueTree::Listener
{
public:
    /** The name property holds the name that F2 edits; sub-items get the same one. */
    NuvraValueTreeEditorItem(NuvraValueTreeEditorLookProvider& provider, juce::ValueTree node,
                             const juce::Identifier& nameProperty);
    ~NuvraValueTreeEditorItem() override;

    juce::ValueTree& getTree() { return node; }

    bool mightContainSubItems() override;
    juce::String getUniqueName() const override;
    void itemOpennessChanged(bool isNowOpen) override;
    int getItemWidth() const override;
    int getItemHeight() const override;
    bool canBeSelected() const override;
    void paintItem(juce::Graphics& g, int width, int height) override;
    void itemClicked(const juce::MouseEvent& event) override;
    void itemDoubleClicked(const juce::MouseEvent& event) override;
    void itemSelectionChanged(bool) override {}
    juce::var getDragSourceDescription() override;
    bool isInterestedInDragSource(const juce::DragAndDropTarget::SourceDetails& details) override;
    void itemDropped(const juce::DragAndDropTarget::SourceDetails& details, int insertIndex) override;

    /** F2 asks for a new name. Called by the tree view, not by the framework. */
    bool keyPressed(const juce::KeyPress& key);

private:
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override { repaintItem(); }

    juce::ValueTree node;
    NuvraValueTreeEditorLookProvider& provider;
    const juce::Identifier nameProperty;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraValueTreeEditorItem)
};

/** The background of a selected row: a vertical gradient of the base colour with a light and a dark outline. */
void drawSelectionRectangle(juce::Graphics& g, int width, int height, juce::Colour base, float saturationFactor,
                            float alphaFactor, float brightenAmount, float darkenAmount);
