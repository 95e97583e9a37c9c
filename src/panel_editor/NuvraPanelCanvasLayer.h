#pragma once

#include "ids/NuvraIdentifiers.h"
#include "lua/NuvraLuaObject.h"
#include "shared/Juce.h"

class NuvraPanelCanvas;

/** A transparent sheet of the canvas's size that holds components. Its settings are a uiPanelCanvasLayer tree, a
    child of the editor tree, so the panel saves them. Message thread only. */
class NuvraPanelCanvasLayer : public juce::Component, public NuvraLuaObject, private juce::ValueTree::Listener
{
public:
    /** Appends a tree with the defaults to the editor tree. */
    explicit NuvraPanelCanvasLayer(NuvraPanelCanvas& owner);
    ~NuvraPanelCanvasLayer() override;

    NuvraPanelCanvas& getCanvas() const noexcept { return canvas; }

    juce::String getUid() const { return layerTree[Ids::uiPanelCanvasLayerUid].toString(); }
    juce::String getLayerName() const { return layerTree[Ids::uiPanelCanvasLayerName].toString(); }
    bool isShown() const { return layerTree[Ids::uiPanelCanvasLayerVisibility]; }
    int getIndex() const { return layerTree[Ids::uiPanelCanvasLayerIndex]; }

    /** Sets the look on every component of the layer that lacks it, and tells each of them in any case. The caller
        keeps the look alive. */
    void applyLookAndFeel(juce::LookAndFeel* lookAndFeel);

    /** Layer properties are never undoable, whatever the flag says. */
    void setProperty(const juce::Identifier& name, const juce::var& value, bool isUndoable = false) override;
    const juce::var& getProperty(const juce::Identifier& name) const override { return layerTree[name]; }
    juce::ValueTree& getObjectTree() override { return layerTree; }

    void paint(juce::Graphics& g) override;
    void resized() override {}

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    NuvraPanelCanvas& canvas;
    juce::ValueTree layerTree;

    JUCE_DECLARE_WEAK_REFERENCEABLE(NuvraPanelCanvasLayer)
    JUCE_DECLARE_NON_COPYABLE(NuvraPanelCanvasLayer)
};
