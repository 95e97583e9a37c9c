#pragma once

#include "panel/NuvraPanelResource.h"
#include "shared/Juce.h"

class NuvraPanelEditor;

/** The "Resources" tab of the property pane: the panel's resources as a sortable table, with buttons to add, remove,
    move into the panel's folder and reload them. Message thread only.
*/
class NuvraPanelResourceEditor : public juce::Component, public juce::TableListBoxModel, public juce::Button::Listener
{
public:
    explicit NuvraPanelResourceEditor(NuvraPanelEditor& owner);
    ~NuvraPanelResourceEditor() override;

    /** A new list from the resource manager, sorted as the header says; the property sheets follow. */
    void updateTable();

    /** The resource shown in this row; null once the resource is gone, whatever became of the manager's list. */
    NuvraPanelResource* getResourceAt(int row) const;
    int getNumShown() const { return snapshot.size(); }

    /** What the "More info" window shows of a row's resource. */
    juce::String describeResource(int row);
    static juce::String describeSize(juce::int64 bytes);

    /** Asks before it replaces a resource of the same name; No leaves that file and the rest out. */
    void addResources(const juce::Array<juce::File>& files);
    void removeSelected();
    void moveToPanelFolder();
    void reloadResources();
    void showResourceInfo(int row);

    juce::TableListBox& getTable() { return *table; }
    juce::TextButton& getAddButton() { return *addButton; }
    juce::TextButton& getRemoveButton() { return *removeButton; }
    juce::TextButton& getMoveButton() { return *moveButton; }
    juce::TextButton& getReloadButton() { return *reloadButton; }

    int getNumRows() override;
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool isSelected) override;
    void paintCell(juce::Graphics& g, int row, int column, int width, int height, bool isSelected) override;
    void cellClicked(int row, int column, const juce::MouseEvent& event) override;
    void cellDoubleClicked(int row, int column, const juce::MouseEvent& event) override;
    void backgroundClicked(const juce::MouseEvent& event) override;
    void sortOrderChanged(int newSortColumnId, bool isForwards) override;

    void buttonClicked(juce::Button* button) override;
    void resized() override;
    void visibilityChanged() override;

private:
    void moveTo(const juce::File& folder);
    void addResourcesFrom(const juce::Array<juce::File>& files, int first);
    void takeSnapshot();
    void sortSnapshot();
    juce::Array<NuvraPanelResource*> liveResources(const juce::Array<int>& rows) const;

    juce::Array<juce::WeakReference<NuvraPanelResource>> snapshot;
    NuvraPanelEditor& owner;
    int sortColumn = 1, sortDirection = 1;
    juce::Font font{juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain};
    std::unique_ptr<juce::TableListBox> table;
    std::unique_ptr<juce::TextButton> addButton, removeButton, moveButton, reloadButton;

    JUCE_DECLARE_NON_COPYABLE(NuvraPanelResourceEditor)
};
