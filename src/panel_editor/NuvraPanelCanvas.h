#pragma once

#include "dialogs/NuvraChildWindowContent.h"
#include "lua/NuvraLuaMethodSlot.h"
#include "panel_editor/NuvraPanelCanvasLayer.h"
#include "lookandfeel/NuvraPopupMenuLook.h"

class NuvraComponent;
class NuvraComponentSelection;
class NuvraPanel;
class NuvraPanelEditor;

/** The surface, of the panel's size, that carries the panel's layers and, on them, its controls. The controls belong
    to their modulators; the canvas only parents them. It paints the panel's background and, in edit mode, the snap
    grid. Message thread only. */
class NuvraPanelCanvas : public NuvraChildWindowContent,
                         public juce::ChangeBroadcaster,
                         public juce::FileDragAndDropTarget,
                         private juce::ValueTree::Listener
{
public:
    explicit NuvraPanelCanvas(NuvraPanelEditor& owner);
    ~NuvraPanelCanvas() override;

    /** Takes the saved bounds and layers, then creates a modulator and its component for every modulator child. */
    void restoreState(const juce::ValueTree& savedPanelTree) override;
    juce::uint8 getType() override { return 0; }

    /** Null, with the reason in the log, when the saved modulator has no component. Outside a panel's restore (a
        paste, say) the modulator's links, export and value take effect at once. */
    NuvraComponent* addNewComponent(const juce::ValueTree& savedModulator, juce::Component* candidateLayer = nullptr,
                                    bool force = false);

    /** A new control of the type, with its top left corner there: what the "Add component" menu does. */
    NuvraComponent* addNewComponentAt(const juce::Identifier& type, juce::Point<int> position,
                                      juce::Component* layer = nullptr);

    NuvraComponent* addComponentOfType(const juce::Identifier& type, juce::Point<int> position)
    {
        return addNewComponentAt(type, position);
    }

    /** Hooks a control that exists already into the canvas and puts it on a layer. */
    NuvraComponent* attachComponent(NuvraComponent* component, juce::Component* candidateLayer, bool force);

    /** Deletes the control with its modulator. */
    void removeComponent(NuvraComponent* component, bool clearSelection);

    void copyToClipboard();
    void pasteFromClipboard();
    void deleteSelectedComponents();

    // --- Layers, from the back (index 0) to the front ---

    /** With a saved tree the layer takes all its properties; without, its place in the stack. Does not re-stack. */
    NuvraPanelCanvasLayer* addLayer(const juce::ValueTree& savedLayer = {});

    /** Its components go to the top visible layer that remains, so that none is left without a parent. */
    void removeLayer(NuvraPanelCanvasLayer* layer);

    /** Up is one place further back. */
    void moveLayer(NuvraPanelCanvasLayer* layer, bool up);

    /** Puts the layers back into the canvas in their array order. */
    void layersChanged();

    /** The front-most shown layer; the first when none is shown, null when there is none. */
    NuvraPanelCanvasLayer* getTopVisibleLayer() const;

    /** Places the control by its componentLayerUid, the candidate and the flag (see the .cpp). */
    void assignComponentToLayer(NuvraComponent* component, juce::Component* candidateLayer, bool force);

    /** In run mode a click on an empty spot of a layer reaches what lies below it. */
    void setLayersInterceptMouseClicks(bool isInEditMode);

    /** Sets the look on every layer's components; null hands them back to the canvas's. */
    void applyLookAndFeel(juce::LookAndFeel* lookAndFeel);

    NuvraPanelCanvasLayer* getLayerFromArray(int index) const { return layers[index]; }
    juce::String getLayerName(int index) const;
    NuvraPanelCanvasLayer* getLayerByName(const juce::String& name) const;
    NuvraPanelCanvasLayer* getLayer(const juce::String& uid) const;
    int getNumLayers() const { return layers.size(); }

    // --- Accessors ---

    NuvraPanelEditor& getEditor() const noexcept { return owner; }
    NuvraPanel& getPanel() const;
    NuvraComponentSelection& getSelection() const;
    juce::ValueTree& getEditorTree() const;
    const juce::var& getProperty(const juce::Identifier& name) const;
    void setCanvasRectangle(const juce::String& rectangle);
    juce::Component& getResizeBorder() noexcept { return *resizeBorder; }
    const juce::Image& getBackgroundImage() const noexcept { return backgroundImage; }

    // --- Framework operations ---

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;

    bool isInterestedInFileDrag(const juce::StringArray&) override { return true; }
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void hookUp(NuvraComponent& component);
    void listenTo(juce::Component& layerOrComponent);
    void bind(NuvraLuaMethodSlot& slot, const juce::var& methodName);
    bool isUsable(const NuvraLuaMethodSlot& slot) const;
    void paintGrid(juce::Graphics& g);
    void removeAllLayers();

    /** While the panel is locked its edges stay where they are. */
    struct ResizeBorder : juce::ResizableBorderComponent
    {
        explicit ResizeBorder(NuvraPanelCanvas& canvas);
        void mouseDown(const juce::MouseEvent& event) override;
        void mouseDrag(const juce::MouseEvent& event) override;
        void mouseUp(const juce::MouseEvent& event) override;
        NuvraPanelCanvas& canvas;
    };

    NuvraPanelEditor& owner;
    NuvraPopupMenuLook menuLook; // the look of the canvas's menus
    juce::OwnedArray<NuvraPanelCanvasLayer> layers;
    std::unique_ptr<ResizeBorder> resizeBorder;
    juce::Image backgroundImage;
    juce::Image gridTile;

    NuvraLuaMethodSlot paintBackgroundMethod, resizedMethod, fileDropMethod, fileEnterMethod, fileExitMethod;

    JUCE_DECLARE_WEAK_REFERENCEABLE(NuvraPanelCanvas)
    JUCE_DECLARE_NON_COPYABLE(NuvraPanelCanvas)
};
