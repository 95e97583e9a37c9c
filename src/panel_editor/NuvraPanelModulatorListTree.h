/*
 * Declares a browser for a ValueTree: lazily built tree items on one side, and the clicked node's
 * properties and XML on the other. Items know their owner only through the listener interface,
 * which they use both to report mouse events and to ask for names and permission to rename. The
 * browser implements that interface and passes a clicked node to its property panel, which in turn
 * fills the XML editor. ValueTree is a handle to shared data, so passing a node by value still
 * refers to the panel's own tree.
 */
#pragma once

#include "ids/NuvraIdentifiers.h"
#include "shared/Juce.h"

#include <juce_gui_extra/juce_gui_extra.h>

class NuvraPanel;

/** How a tree item reports to its owner. */
class NuvraTreeViewItemListener
{
public:
    virtual void nodeClicked(juce::ValueTree node) = 0;
    /** Empty: the item names itself. */
    virtual juce::String getNodeName(juce::ValueTree) { return {}; }
    virtual void nodeMouseDown(const juce::MouseEvent&, juce::ValueTree) {}
    virtual void nodeDoubleClicked(const juce::MouseEvent&, juce::ValueTree) {}
    /* Return true to let the item write the new name into the node; false leaves the node as it
       was. */
    virtual bool renameNode(juce::ValueTree, const juce::String&) { return false; }

protected:
    /* Protected and not virtual, so a listener can't be deleted through this interface. Items hold
       plain pointers and don't own it. */
    ~NuvraTreeViewItemListener() = default;
};

class NuvraModulatorTreeViewItem;

/** An item's component: its type icon, then its name, which F2 opens for editing. */
class NuvraModulatorTreeLabel : public juce::Component, public juce::KeyListener, public juce::DragAndDropContainer
{
public:
    NuvraModulatorTreeLabel(NuvraModulatorTreeViewItem& owner, const juce::ValueTree& node);
    ~NuvraModulatorTreeLabel() override;

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key, juce::Component*) override;
    using juce::Component::keyPressed;

    juce::Label& getLabel() noexcept { return label; }

private:
    NuvraModulatorTreeViewItem& item;
    juce::ValueTree node;
    juce::Label label;
};

/** One node of the panel's tree. Its sub-items are made when it is first opened and dropped when it closes. */
class NuvraModulatorTreeViewItem : public juce::TreeViewItem,
                                   public juce::MouseListener,
                                   public juce::ValueTree::Listener,
                                   public juce::Label::Listener
{
public:
    NuvraModulatorTreeViewItem(NuvraTreeViewItemListener* listener, const juce::ValueTree& node);
    ~NuvraModulatorTreeViewItem() override;

    /* Asks the node, not the sub-items: a closed item has none yet and would otherwise lose its
       open button. */
    bool mightContainSubItems() override { return node.getNumChildren() > 0; }
    juce::String getUniqueName() const override;
    void itemOpennessChanged(bool isNowOpen) override;
    int getItemWidth() const override;
    /* Matches the label component, whose icon column and name are both 24 pixels high. */
    int getItemHeight() const override { return 24; }
    bool canBeSelected() const override { return true; }
    std::unique_ptr<juce::Component> createItemComponent() override;
    /* Left empty because mouseDown handles clicks, reached by listening to the item's component. */
    void itemClicked(const juce::MouseEvent&) override {}
    void itemSelectionChanged(bool isNowSelected) override;
    /* A node without a uuid gives a void value, and the tree view then starts no drag. */
    juce::var getDragSourceDescription() override { return node[Ids::uuid]; }
    bool isInterestedInDragSource(const juce::DragAndDropTarget::SourceDetails&) override { return true; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

    /* A ValueTree listener also hears changes in nodes further down, so an item refreshes for its
       whole branch and the root item for the entire tree. */
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override { treeChanged(); }
    void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) override { treeChanged(); }
    void valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) override { treeChanged(); }
    void valueTreeChildOrderChanged(juce::ValueTree&, int, int) override { treeChanged(); }
    void valueTreeParentChanged(juce::ValueTree&) override { treeChanged(); }

    void labelTextChanged(juce::Label* label) override;

    juce::ValueTree& getNode() noexcept { return node; }
    NuvraModulatorTreeLabel* getItemComponent() const { return itemComponent.getComponent(); }

private:
    void treeChanged();
    void selectOnly();

    /* Listeners belong to this particular handle, so the item has to be removed from the same one
       it was added to. */
    juce::ValueTree node;
    juce::Array<NuvraTreeViewItemListener*> listeners;
    NuvraTreeViewItemListener* listener;
    /* Becomes null by itself when the tree view deletes the component. */
    juce::Component::SafePointer<NuvraModulatorTreeLabel> itemComponent;
    juce::Font font{14.0f};
};

/** The last clicked node as XML; "Save" writes the edited properties back into it. */
class NuvraModulatorTreeXmlEditor : public juce::Component, public juce::Button::Listener
{
public:
    NuvraModulatorTreeXmlEditor();
    ~NuvraModulatorTreeXmlEditor() override;

    void setTree(const juce::ValueTree& node);
    void resized() override;
    void buttonClicked(juce::Button*) override;

    juce::CodeDocument& getDocument() noexcept { return document; }
    juce::TextButton& getSaveButton() noexcept { return save; }

private:
    juce::ValueTree node;
    /* The code editor keeps a reference to the document, so the document is declared first and
       destroyed last. */
    juce::CodeDocument document;
    std::unique_ptr<juce::CodeEditorComponent> editor;
    juce::TextButton save{"Save", "Click to save XML and apply properties"};
};

/* Needed ahead of its definition, as the property panel refers to the browser while the browser
   holds a property panel by value. */
class NuvraPanelModulatorListTree;

/** The clicked node's properties as editable rows above its XML. */
class NuvraModulatorTreePropertyPanel : public juce::Component
{
public:
    explicit NuvraModulatorTreePropertyPanel(NuvraPanelModulatorListTree& owner);

    /* Drops the rows of the node shown before and binds new ones to this node's properties.
       Properties added later get no row until the next call. */
    void setTree(const juce::ValueTree& node);
    void resized() override;

    juce::PropertyPanel& getProperties() noexcept { return properties; }
    NuvraModulatorTreeXmlEditor& getXmlEditor() noexcept { return xmlEditor; }

private:
    juce::PropertyPanel properties;
    NuvraModulatorTreeXmlEditor xmlEditor;
    std::unique_ptr<juce::StretchableLayoutResizerBar> bar;
    juce::StretchableLayoutManager layout;
    NuvraPanelModulatorListTree& owner;
};

/** A browser of the panel's whole tree: the tree on the left, the clicked node on the right. Edits go straight into
    the live tree, without undo. */
class NuvraPanelModulatorListTree : public juce::Component, public NuvraTreeViewItemListener
{
public:
    explicit NuvraPanelModulatorListTree(NuvraPanel& owner);
    ~NuvraPanelModulatorListTree() override;

    void resized() override;
    void nodeClicked(juce::ValueTree node) override;

    juce::TreeView& getTreeView() noexcept { return treeView; }
    NuvraModulatorTreePropertyPanel& getPropertyPanel() noexcept { return propertyPanel; }

    /** The node type's icon into (2, 2, 20, 20); none for other types. */
    static void paintItemTypeIcon(juce::Graphics& g, const juce::ValueTree& node);
    /* The text is read as UTF-8. Each call parses it again and gives the caller a drawable of its
       own. */
    static std::unique_ptr<juce::Drawable> createDrawableFromSvg(const char* svgText);

private:
    NuvraModulatorTreePropertyPanel propertyPanel;
    juce::TreeView treeView;
    std::unique_ptr<juce::StretchableLayoutResizerBar> bar;
    juce::StretchableLayoutManager layout;
    NuvraPanel* panel;
    /* Owned here, not by treeView. It is declared after treeView and so would be destroyed first,
       which is why the destructor detaches it beforehand. */
    std::unique_ptr<NuvraModulatorTreeViewItem> root;
};
