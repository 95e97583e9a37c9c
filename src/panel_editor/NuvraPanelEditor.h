#pragma once

#include "lua/NuvraLuaObject.h"
#include "panel_editor/NuvraComponentSelection.h"
#include "shared/Juce.h"

#include <memory>

class NuvraManager;
class NuvraPanel;
class NuvraPanelCanvas;
class NuvraPanelResource;
class NuvraPanelViewport;
class NuvraPanelProperties;

/** Shows one panel as a document of the document area and holds its uiPanelEditor tree.
    The panel creates it, the document area owns it, so it outlives the plug-in window. Message thread only. */
class NuvraPanelEditor : public juce::Component, public NuvraLuaObject, private juce::ValueTree::Listener
{
public:
    /** A new editor is in edit mode, and puts its panel into edit mode too. */
    NuvraPanelEditor(NuvraPanel& panel, NuvraManager& manager, const juce::String& name);
    ~NuvraPanelEditor() override;

    /** Takes over the saved uiPanelEditor child, then creates the saved modulators and their components. */
    void restoreState(const juce::ValueTree& savedPanelTree);

    /** Applies uiPanelEditMode to the panel. */
    void editModeChanged();

    /** Hands the changed resources to every component. */
    void reloadResources(const juce::Array<NuvraPanelResource*>& changedResources);

    /** To be called when something changed that the property pane shows but does not listen to. */
    void refreshPropertyPanes();

    NuvraPanel& getPanel() const noexcept { return panel; }
    NuvraPanelCanvas* getCanvas() const noexcept;
    NuvraComponentSelection& getSelection() noexcept { return selection; }
    NuvraPanelProperties* getPropertyPane() const noexcept { return properties.get(); }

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

    NuvraPanel& panel;
    NuvraManager& manager;
    juce::ValueTree editorTree;
    std::unique_ptr<juce::LookAndFeel> panelLook;
    NuvraComponentSelection selection;
    std::unique_ptr<NuvraPanelViewport> viewport;
    std::unique_ptr<NuvraPanelProperties> properties;

    JUCE_DECLARE_NON_COPYABLE(NuvraPanelEditor)
};
