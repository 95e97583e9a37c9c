#pragma once

#include <optional>

#include "dialogs/NuvraChildWindowContent.h"
#include "lookandfeel/NuvraPopupMenuLook.h"
#include "lua/NuvraLuaMethodSlot.h"
#include "panel_editor/NuvraPanelCanvasLayer.h"

class NuvraComponent;
class NuvraComponentSelection;
class NuvraModulator;
class NuvraPanel;
class NuvraPanelEditor;

/** The surface, of the panel's size, that carries the panel's layers and, on them, its controls. The controls belong
    to their modulators; the canvas only parents them. It paints the panel's background and, in edit mode, the snap
    grid. Message thread only. */
class NuvraPanelCanvas : public NuvraChildWindowContent,
                         public juce::KeyListener,
                         public juce::LassoSource<NuvraComponent*>,
                         public juce::ChangeBroadcaster,
                         public juce::ChangeListener,
                         private juce::ValueTree::Listener,
                         public juce::FileDragAndDropTarget,
                         public juce::DragAndDropContainer,
                         public juce::DragAndDropTarget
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

    // --- Editing by mouse and keys (NuvraPanelCanvasEditing.cpp) ---

    enum Direction
    {
        up,
        down,
        left,
        right,
        none
    };

    enum AlignId
    {
        alignTop = 2054,
        alignLeft = 2055,
        alignBottom = 2056,
        alignRight = 2057
    };

    /** The control of this panel that the event happened on or inside; null for anything else. */
    NuvraComponent* findComponentForEvent(const juce::MouseEvent& event) const;

    /** Stores every selected control's position, starts the drag and begins one undo transaction for the gesture. */
    void beginDragSelection();

    /** Moves every unlocked selected control to its drag start plus the offset. */
    void dragSelection(int dx, int dy, bool snap);

    /** v rounded to the nearest multiple of the step, halves upward; v itself without snapping or a step. */
    static int snapValue(int value, int step, bool snap);

    /** One pixel, regardless of locks and snapping, and without undo. */
    void nudgeSelection(Direction direction);
    void alignSelection(int alignId);

    /** A group or tabs goes alone: the controls it held go back onto a layer. */
    void deleteSelectedComponents();
    void cutToClipboard();

    // --- Clipboard and component files (NuvraPanelCanvasClipboard.cpp) ---

    /** The selection as a clipboard document, as text. */
    juce::String getClipboardDocument() const;
    void copyToClipboard();
    /** Half a control's size away from where it was copied; the copies become the selection. */
    void pasteFromClipboard();
    /** At the position of the menu's click on the canvas, on the clicked layer (the top visible one when the click
        was not on a layer); the selection stays. */
    void pasteFromClipboardAt(juce::Point<int> position, juce::Component* clicked);
    /** Pastes the document, or a group document, at that canvas position, or half the size away without one. */
    void pasteDocument(const juce::String& document, juce::Point<int> position, juce::Component* layer, bool select);
    void restoreGroupTree(const juce::ValueTree& document, int x, int y);

    /** Asks for the file, then writes the modulator's tree to it. */
    void exportComponent(NuvraComponent* component);
    void exportSelectedComponents();
    void exportComponents(juce::Array<juce::Component::SafePointer<NuvraComponent>> components);
    /** Writes the control's modulator tree, false when the file cannot be written. */
    static bool writeComponentFile(NuvraComponent& component, const juce::File& file);
    NuvraComponent* importComponentFile(const juce::File& file, juce::Point<int> position);
    NuvraComponent* importImageFile(const juce::String& path, juce::Point<int> position);

    // --- Menus (NuvraPanelCanvasMenus.cpp) ---

    enum MenuId
    {
        exportItem = 512,
        lockItem = 513,
        sendToBackItem = 1024,
        sendToFrontItem = 1025,
        deleteWithChildrenItem = 1026,
        copyWithChildrenItem = 1027,
        copyItem = 2048,
        pasteItem = 2049,
        cutItem = 2050,
        deleteItem = 2051,
        firstLayerItem = 4096
    };

    void showCanvasMenu(const juce::MouseEvent& event);
    void showComponentMenu(const juce::MouseEvent& event);
    void showMultiSelectionMenu(const juce::MouseEvent& event);
    void addEditMenu(juce::PopupMenu& menu) const;
    /** The position is the menu's, on the canvas; the layer the one it was opened on, if any. */
    void performEditMenuItem(int itemId, juce::Point<int> position, juce::Component* layer);
    juce::PopupMenu getLayersMenu() const;
    void sendSelectionToLayer(int itemId);
    void replaceComponent(NuvraModulator* modulator, const juce::String& type);
    void deleteWithChildren(NuvraComponent* container);
    void copyWithChildren(NuvraComponent* container);

    /** Chooses in the user's place, at once: the menu is given, the chosen id (0 for none) returned. */
    using MenuShower = std::function<int(juce::PopupMenu&)>;
    void setMenuShowerForTesting(MenuShower shower) { menuShower = std::move(shower); }

    // --- Layers, from the back (index 0) to the front ---

    /** With a saved tree the layer takes all its properties; without, its place in the stack. Does not re-stack. */
    NuvraPanelCanvasLayer* addLayer(const juce::ValueTree& savedLayer = {});

    /** Its components go to the top visible layer that remains, so that none is left without a parent. False, and
        nothing removed, when it is the only layer and holds components. */
    bool removeLayer(NuvraPanelCanvasLayer* layer);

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
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;

    /** Delete, Backspace and the arrows, alone: what acts on the selection. */
    static bool isSelectionKey(const juce::KeyPress& key);

    void findLassoItemsInArea(juce::Array<NuvraComponent*>& found, const juce::Rectangle<int>& area) override;
    juce::SelectedItemSet<NuvraComponent*>& getLassoSelection() override;
    void applyLassoColours();
    void changeListenerCallback(juce::ChangeBroadcaster*) override {}

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails&) override {}
    void itemDragExit(const SourceDetails&) override {}
    void itemDropped(const SourceDetails& details) override;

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
    void refreshOpacity();
    void paintGrid(juce::Graphics& g);
    void paintGridTiles(juce::Graphics& g, int size, juce::Colour colour);
    void removeAllLayers();
    /** uiNone for an empty text; the last type made is kept, as most controls of a panel share one. */
    juce::Identifier typeFromText(const juce::String& type);
    /** At the mouse; the choice, 0 when dismissed, comes later, and only while the canvas lives. */
    void showMenu(juce::PopupMenu& menu, std::function<void(int)> chosen);
    bool isEditing() const;
    void endGesture();
    juce::Rectangle<int> getSelectionBounds() const;
    /** The tab is the held control's own unless given. */
    void takeIntoContainer(NuvraComponent& container, NuvraComponent& held, std::optional<int> tab = std::nullopt);
    void releaseFromContainer(NuvraComponent& held);
    static NuvraPanelCanvasLayer* asLayer(juce::Component* component)
    {
        return dynamic_cast<NuvraPanelCanvasLayer*>(component);
    }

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
    juce::Colour gridTileColour;
    juce::LassoComponent<NuvraComponent*> lasso;
    juce::Time lastLeftPress, lastRightPress;
    MenuShower menuShower;
    juce::String lastTypeText;
    juce::Identifier lastType;

    NuvraLuaMethodSlot paintBackgroundMethod, resizedMethod, fileDropMethod, fileEnterMethod, fileExitMethod;

    JUCE_DECLARE_WEAK_REFERENCEABLE(NuvraPanelCanvas)
    JUCE_DECLARE_NON_COPYABLE(NuvraPanelCanvas)
};
