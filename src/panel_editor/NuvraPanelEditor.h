#pragma once

#include "lua/NuvraLuaMethodSlot.h"
#include "lua/NuvraLuaObject.h"
#include "panel_editor/NuvraComponentSelection.h"
#include "shared/Juce.h"

#include <memory>

class NuvraManager;
class NuvraPanel;
class NuvraPanelCanvas;
class NuvraPanelProperties;
class NuvraPanelResource;
class NuvraPanelViewport;

/** Shows one panel as a document of the document area and holds its uiPanelEditor tree: the viewport with the
    canvas, a resizer bar and the property pane side by side in edit mode, the viewport alone in run mode.
    Commands, scripts and the property pane drive it by setting properties of its tree.
    The panel creates it, the document area owns it, so it outlives the plug-in window. Message thread only. */
class NuvraPanelEditor : public juce::Component, public NuvraLuaObject, private juce::ValueTree::Listener
{
public:
    /** A new editor is in edit mode, and puts its panel into edit mode too. */
    NuvraPanelEditor(NuvraPanel& panel, NuvraManager& manager, const juce::String& name);
    ~NuvraPanelEditor() override;

    /** Takes over the saved uiPanelEditor child, then the canvas takes the layers and creates the components. */
    void restoreState(const juce::ValueTree& savedPanelTree);

    /** Applies uiPanelEditMode to the panel and to the panes. */
    void editModeChanged();

    /** Hands the changed resources to every component. */
    void reloadResources(const juce::Array<NuvraPanelResource*>& changedResources);

    /** To be called when something changed that the property pane shows but does not listen to. */
    void refreshPropertyPanes();

    /** The translation that puts the top left corner of the selection's bounding box at (x, y). */
    juce::AffineTransform getTransformToMoveSelection(int x, int y);

    void enableCombos() { setCombosEnabled(true); }
    void disableCombos() { setCombosEnabled(false); }

    NuvraPanel& getPanel() const noexcept { return panel; }
    NuvraPanelCanvas* getCanvas() const noexcept;
    NuvraPanelViewport* getViewport() const noexcept { return viewport.get(); }
    NuvraPanelProperties* getPropertyPane() const noexcept { return propertyPane.get(); }
    juce::Component& getResizerBar() noexcept { return resizerBar; }
    NuvraComponentSelection& getSelection() noexcept { return selection; }

    /** Editor properties are never undoable, whatever the flag says. */
    void setProperty(const juce::Identifier& name, const juce::var& value, bool isUndoable = false) override;
    const juce::var& getProperty(const juce::Identifier& name) const override { return editorTree[name]; }
    juce::ValueTree& getObjectTree() override { return editorTree; }

    void resized() override;

private:
    void setDefaultProperties(const juce::String& name);
    void restoreEditorTree(const juce::ValueTree& savedEditorTree);
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void canvasRectangleChanged();
    void panelLookChanged();
    void takeColoursFromLook();
    void notifyMainWindow();
    void layoutPanes();
    void repaintCanvas();
    /** Lays the panes out again and repaints, also when no size changed. */
    void relayout();
    void setPaneSizes();
    void setCombosEnabled(bool shouldBeEnabled);

    NuvraPanel& panel;
    NuvraManager& manager;
    juce::ValueTree editorTree;
    NuvraComponentSelection selection;

    // The canvas's, the editor's own and the process default: each switch of look replaces all three.
    std::unique_ptr<juce::LookAndFeel> canvasLook, editorLook;

    std::unique_ptr<NuvraPanelViewport> viewport;
    std::unique_ptr<NuvraPanelProperties> propertyPane;
    juce::StretchableLayoutManager layout;
    juce::StretchableLayoutResizerBar resizerBar{&layout, 1, true};
    NuvraLuaMethodSlot viewPortResizedMethod;
    bool restoring = false;

    JUCE_DECLARE_NON_COPYABLE(NuvraPanelEditor)
};
