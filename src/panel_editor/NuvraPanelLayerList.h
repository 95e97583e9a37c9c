#pragma once

#include "dialogs/NuvraChildWindowContent.h"
#include "panel_editor/NuvraPanelCanvasLayer.h"
#include "property_editor/NuvraColourEditorComponent.h"

class NuvraPanel;
class NuvraPanelLayerList;

/** One row of the layer list. It holds its layer weakly: once the layer is gone, its edits do nothing. */
class NuvraPanelLayerListItem : public juce::Component,
                                public juce::ChangeListener,
                                public juce::Label::Listener,
                                public juce::Button::Listener
{
public:
    explicit NuvraPanelLayerListItem(NuvraPanelLayerList& owner);
    ~NuvraPanelLayerListItem() override;

    void setRow(int newRow) { row = newRow; }
    int getRow() const { return row; }
    void setLayer(NuvraPanelCanvasLayer* newLayer);
    NuvraPanelCanvasLayer* getLayer() const { return layer.get(); }

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void labelTextChanged(juce::Label* label) override;
    void buttonClicked(juce::Button* button) override;

private:
    juce::WeakReference<NuvraPanelCanvasLayer> layer;
    NuvraPanelLayerList& owner;
    int row = -1;
    juce::Label name{"Layer Name"};
    juce::ToggleButton visibility;
    NuvraColourEditorComponent colour;
    juce::Label index{"layerIndex"};

    JUCE_DECLARE_NON_COPYABLE(NuvraPanelLayerListItem)
};

/** The tool window that adds, removes, renames, tints, hides and re-stacks the canvas's layers. Row 0 is the
    rearmost layer. It reads the layers afresh after each of its actions and on "Refresh view". */
class NuvraPanelLayerList : public NuvraChildWindowContent, public juce::ListBoxModel
{
public:
    enum MenuItems
    {
        closeItem = 1,
        addLayerItem,
        removeLayerItem,
        moveUpItem,
        moveDownItem,
        refreshItem
    };

    explicit NuvraPanelLayerList(NuvraPanel& owner);
    ~NuvraPanelLayerList() override;

    void paint(juce::Graphics&) override {}
    void resized() override;

    juce::String getContentName() override { return "Panel layers"; }
    juce::uint8 getType() override { return 3; }
    juce::StringArray getMenuBarNames() override { return {"File", "Edit", "View"}; }
    juce::PopupMenu getMenuForIndex(int menuIndex, const juce::String& menuName) override;
    void menuItemSelected(int itemId, int menuIndex) override;

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool isSelected) override;
    juce::Component* refreshComponentForRow(int row, bool isSelected, juce::Component* existing) override;

    juce::ListBox& getListBox() noexcept { return list; }
    NuvraPanel& getPanel() const noexcept { return panel; }

private:
    NuvraPanelCanvas* getCanvas() const;
    NuvraPanelCanvasLayer* getLayerOfRow(int row);

    NuvraPanel& panel;
    juce::ListBox list{"Layer List", this};

    JUCE_DECLARE_NON_COPYABLE(NuvraPanelLayerList)
};
