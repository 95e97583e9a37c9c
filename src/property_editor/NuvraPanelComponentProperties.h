#pragma once

#include "plugin/NuvraManager.h"
#include "shared/Juce.h"

#include <map>
#include <memory>
#include <vector>

class NuvraComponent;
class NuvraPanelEditor;
class NuvraPropertyComponent;

/** The "General" tab of the property pane: every property of the panel, of the selected control's modulator, or of
    several selected controls merged into one view whose edits reach each of them. Message thread only.
*/
class NuvraPanelComponentProperties : public juce::Component,
                                      public juce::ChangeListener,
                                      public juce::ValueTree::Listener,
                                      public NuvraManager::Listener
{
public:
    explicit NuvraPanelComponentProperties(NuvraPanelEditor& owner);
    ~NuvraPanelComponentProperties() override;

    /** Rebuilds the sections for the tree; a panel or a modulator tree, others are only remembered. */
    void setTree(const juce::ValueTree& tree, bool force = false);
    const juce::ValueTree& getTree() const { return currentTree; }

    /** Returns the pattern stored for the text: "*" is added at each end that lacks one; empty shows every row. */
    juce::String setPropertyFilter(const juce::String& text);

    /** Rebuilds the choice lists and the rows. */
    void refreshAll();
    void refreshDynamicData();
    void updateLinkChoices(const juce::ValueTree& modulatorTree);

    /** Keeps the rows that match the filter and deletes the others. */
    juce::Array<juce::PropertyComponent*> filterComponents(const juce::Array<juce::PropertyComponent*>& rows) const;
    static void addMissingProperties(const juce::ValueTree& source, juce::ValueTree& destination);

    juce::PropertyPanel& getPropertyPanel() { return panel; }
    const juce::ValueTree& getMergedTree() const { return mergedTree; }
    const juce::StringArray& getLinkChoices() const { return linkProperties; }

    /** The pane that holds the sheet shows again: the selection that changed meanwhile is shown now. */
    void paneShown();

    void visibilityChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void managerStateChanged(int code) override;

private:
    using Rows = juce::Array<juce::PropertyComponent*>;

    void rebuild();
    void showPanel(const juce::ValueTree& tree);
    void showModulator(const juce::ValueTree& tree);
    void showSelection();
    void mergeSelection();
    bool isMergedSelection() const;
    void findValueSources();
    void takeMemberValue(const juce::ValueTree& changed, const juce::Identifier& property);
    void stopFollowingMembers();
    void addSection(const juce::String& title, const Rows& rows);
    juce::PropertyComponent* makeRow(const juce::Identifier& property, const juce::ValueTree& tree,
                                     const juce::StringArray* choices, const juce::StringArray* values = nullptr);

    NuvraPanelEditor& owner;
    juce::ValueTree currentTree;
    juce::StringArray messageTypes, messageTypeNumbers, inputDevices, outputDevices, modulators, linkProperties,
        panelProperties, resources, empty;
    juce::ValueTree mergedTree{"modulator"};
    std::unique_ptr<juce::XmlElement> panelOpenness, modulatorOpenness;
    std::vector<juce::Component::SafePointer<NuvraComponent>> mergedMembers;
    // Which member each value of the merged component comes from, by property.
    std::map<const void*, size_t> valueSources;
    bool takingMemberValues = false;
    bool selectionWaiting = false; // changed while the pane was hidden
    int lastMultipleCount = -1;
    juce::String filter;
    juce::PropertyPanel panel;

    JUCE_DECLARE_NON_COPYABLE(NuvraPanelComponentProperties)
};
