/*
 * Builds the browser of the panel's tree and writes edits back into it. A click reaches the item's
 * mouseDown, which tells the browser through nodeClicked, and the browser hands the node to the
 * property panel, which fills its rows and the XML editor. All of them hold ValueTree handles to
 * the same shared data, so a change made in a row or by "Save" is at once the panel's own, and the
 * items hear of it as tree listeners.
 */
#include "panel_editor/NuvraPanelModulatorListTree.h"

#include "panel/NuvraPanel.h"
#include "plugin/NuvraLog.h"

namespace
{
// Each icon is one SVG document. The compiler joins neighbouring literals without a gap, so a
// piece that ends between two attributes has to carry the space itself.
const char* folderIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="none" stroke="#5a5a5a" )"
    R"(stroke-width="1.5" d="M2 5h7l2 2h11v13H2z"/></svg>)";

const char* windowIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><rect x="2" y="3" width="20" height="18" )"
    R"(fill="none" stroke="#3a6ea5" stroke-width="1.5"/><rect x="2" y="3" width="20" height="4" fill="#3a6ea5"/>)"
    R"(<path stroke="#3a6ea5" stroke-width="1.5" d="M5 11h14M5 15h10"/></svg>)";

const char* gearIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#606060" d="M10 1h4l.6 3.1 )"
    R"(1.9.8 2.6-1.8 2.8 2.8-1.8 2.6.8 1.9L23 10v4l-3.1.6-.8 1.9 1.8 2.6-2.8 2.8-2.6-1.8-1.9.8L14 23h-4l-.6-3.1 )"
    R"(-1.9-.8-2.6 1.8-2.8-2.8 1.8-2.6-.8-1.9L1 14v-4l3.1-.6.8-1.9-1.8-2.6 2.8-2.8 2.6 1.8 1.9-.8z"/>)"
    R"(<circle cx="12" cy="12" r="3.5" fill="#ffffff"/></svg>)";

const char* midiIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 115 115"><circle cx="57.5" cy="57.5" r="50" )"
    R"(fill="none" stroke="#202020" stroke-width="8"/><path fill="#202020" d="M52 88h11v12H52z"/>)"
    R"(<path fill="#d01010" d="M27 50a7 7 0 1 0 .1 0zM88 50a7 7 0 1 0 .1 0zM57.5 22a7 7 0 1 0 .1 0z)"
    R"(M35 29a7 7 0 1 0 .1 0zM80 29a7 7 0 1 0 .1 0z"/></svg>)";

const juce::Colour selectedLabel{0xff048cf5};

// Negative sizes are shares of the whole and positive ones are pixels. The outer parts may take
// from 0.1 % to 100 % and prefer half, while the bar between them stays at 8 pixels: in a width of
// 408 the parts start with about 200 each. The bar has to remain item 1, the index both resizer
// bars are made with.
void setItemLayouts(juce::StretchableLayoutManager& layout)
{
    layout.setItemLayout(0, -0.001, -1.0, -0.5);
    layout.setItemLayout(1, 8, 8, 8);
    layout.setItemLayout(2, -0.001, -1.0, -0.5);
}
} // namespace

// --- The item's component ---

NuvraModulatorTreeLabel::NuvraModulatorTreeLabel(NuvraModulatorTreeViewItem& owner, const juce::ValueTree& shown)
    : item(owner), node(shown)
{
    label.setText(item.getUniqueName(), juce::dontSendNotification);
    // The label covers most of this component and receives the mouse itself, so its events have to
    // be passed on for the cursor to change.
    label.addMouseListener(this, false);
    addAndMakeVisible(label);
    addKeyListener(this);
    // Without keyboard focus, F2 would never reach keyPressed.
    setWantsKeyboardFocus(true);
}

NuvraModulatorTreeLabel::~NuvraModulatorTreeLabel()
{
    label.removeMouseListener(this);
    removeKeyListener(this);
}

void NuvraModulatorTreeLabel::mouseEnter(const juce::MouseEvent& event)
{
    // This component's own events arrive here too; only those from the label count.
    if (event.eventComponent == &label)
        label.setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void NuvraModulatorTreeLabel::mouseExit(const juce::MouseEvent& event)
{
    if (event.eventComponent == &label)
        label.setMouseCursor(juce::MouseCursor::NormalCursor);
}

void NuvraModulatorTreeLabel::paint(juce::Graphics& g)
{
    NuvraPanelModulatorListTree::paintItemTypeIcon(g, node);
}

void NuvraModulatorTreeLabel::resized()
{
    // The first 24 pixels are left to the type icon, which is drawn from 2 to 22 in both
    // directions.
    label.setBounds(24, 0, getWidth() - 24, 24);
}

bool NuvraModulatorTreeLabel::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    if (item.isSelected() && key == juce::KeyPress::F2Key)
    {
        // The selection colour is taken away while the name is edited; labelTextChanged puts it
        // back.
        label.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        label.showEditor();
    }
    // False even after the editor has opened, so the key press is offered to other handlers as
    // well.
    return false;
}

// --- The item ---

NuvraModulatorTreeViewItem::NuvraModulatorTreeViewItem(NuvraTreeViewItemListener* owner, const juce::ValueTree& shown)
    : node(shown), listener(owner)
{
    // The owner is kept twice: the array receives the mouse events, while the single pointer is
    // asked for names and renames and is passed on to sub-items.
    listeners.add(owner);
    node.addListener(this);
}

NuvraModulatorTreeViewItem::~NuvraModulatorTreeViewItem()
{
    node.removeListener(this);
    // The tree view owns the component and may have deleted it already, in which case the safe
    // pointer is null. If it still exists, it must not go on calling an item that is gone.
    if (auto* component = itemComponent.getComponent())
    {
        component->removeMouseListener(this);
        component->getLabel().removeListener(this);
    }
}

// The listener's name wins if it isn't empty. Otherwise a node of type "modulator" named "Cutoff"
// reads "modulator/Cutoff", and one without a name property shows just its type.
juce::String NuvraModulatorTreeViewItem::getUniqueName() const
{
    if (listener != nullptr)
        if (const auto name = listener->getNodeName(node); name.isNotEmpty())
            return name;

    if (node.hasProperty(Ids::name))
        return node.getType().toString() + "/" + node[Ids::name].toString();

    return node.getType().toString();
}

void NuvraModulatorTreeViewItem::itemOpennessChanged(bool isNowOpen)
{
    if (isNowOpen)
    {
        // Makes one level only; each sub-item makes its own when it is opened. The count test
        // prevents duplicates if the sub-items are already there.
        if (getNumSubItems() == 0)
            for (const auto& child : node)
                addSubItem(new NuvraModulatorTreeViewItem(listener, child));
    }
    else
    {
        // Deletes the sub-items along with their open and selected state. The next opening reads
        // the node's children afresh.
        clearSubItems();
    }
}

int NuvraModulatorTreeViewItem::getItemWidth() const
{
    // Of the 48 extra pixels, 24 hold the icon and the rest is spare room around the text.
    return (int) std::ceil(font.getStringWidthFloat(getUniqueName())) + 48;
}

std::unique_ptr<juce::Component> NuvraModulatorTreeViewItem::createItemComponent()
{
    auto component = std::make_unique<NuvraModulatorTreeLabel>(*this, node);
    // True includes nested children, so a press on the label reaches the item's mouseDown too.
    component->addMouseListener(this, true);
    component->getLabel().addListener(this);
    // The item may have been selected while it had no component, so the colour is taken from its
    // present state.
    component->getLabel().setColour(juce::Label::backgroundColourId,
                                    isSelected() ? selectedLabel : juce::Colours::transparentBlack);
    // Only watched from here on, as ownership goes to the caller.
    itemComponent = component.get();
    return component;
}

void NuvraModulatorTreeViewItem::itemSelectionChanged(bool isNowSelected)
{
    // An item out of view may have no component. Its colour is then set when createItemComponent
    // makes one.
    if (auto* component = itemComponent.getComponent())
        component->getLabel().setColour(juce::Label::backgroundColourId,
                                        isNowSelected ? selectedLabel : juce::Colours::transparentBlack);
}

void NuvraModulatorTreeViewItem::selectOnly()
{
    if (auto* owner = getOwnerView())
        owner->clearSelectedItems();
    setSelected(true, true);
}

void NuvraModulatorTreeViewItem::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
    {
        selectOnly();
    }
    else
    {
        // Has to be read before the selection is cleared, because clearing deselects this item
        // too. A press on a selected item therefore leaves it deselected, yet nodeClicked is still
        // sent.
        const bool wasSelected = isSelected();
        if (auto* owner = getOwnerView())
            owner->clearSelectedItems();
        setSelected(!wasSelected, true);

        for (auto* each : listeners)
            each->nodeClicked(node);
    }

    for (auto* each : listeners)
        each->nodeMouseDown(event, node);
}

void NuvraModulatorTreeViewItem::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (!event.mods.isLeftButtonDown())
        return;

    // Each press of the double click has already toggled the item: an unselected one went on, then
    // off. Selecting it here makes the outcome the same from either starting state.
    selectOnly();
    for (auto* each : listeners)
        each->nodeDoubleClicked(event, node);
}

void NuvraModulatorTreeViewItem::labelTextChanged(juce::Label* label)
{
    // The node is renamed only if the listener returns true; the interface's default refuses.
    if (listener != nullptr && listener->renameNode(node, label->getText()))
    {
        node.setProperty(Ids::name, label->getText(), nullptr);
        treeHasChanged();
    }

    if (isSelected())
        label->setColour(juce::Label::backgroundColourId, selectedLabel);
}

void NuvraModulatorTreeViewItem::treeChanged()
{
    // An item outside a tree view has nothing to lay out or repaint.
    if (getOwnerView() != nullptr)
    {
        treeHasChanged();
        repaintItem();
    }
}

// --- The XML editor ---

NuvraModulatorTreeXmlEditor::NuvraModulatorTreeXmlEditor()
{
    editor = std::make_unique<juce::CodeEditorComponent>(document, nullptr);
    addAndMakeVisible(*editor);
    save.setConnectedEdges(juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    save.addListener(this);
    addAndMakeVisible(save);
}

NuvraModulatorTreeXmlEditor::~NuvraModulatorTreeXmlEditor()
{
    save.removeListener(this);
}

void NuvraModulatorTreeXmlEditor::setTree(const juce::ValueTree& shown)
{
    // Replaces the whole text, so unsaved typing is lost. An invalid tree has no XML and leaves
    // the old text standing, but the node is still replaced, so "Save" then writes nothing.
    if (auto xml = shown.createXml())
        document.replaceAllContent(xml->toString() /* with the declaration, wrapped at 60 */);

    // Copies the handle, not the data, which is why "Save" changes the live node.
    node = shown;
}

void NuvraModulatorTreeXmlEditor::resized()
{
    save.setBounds(0, getHeight() - 24, 64, 24);
    editor->setBounds(0, 0, getWidth(), getHeight() - 24);
}

void NuvraModulatorTreeXmlEditor::buttonClicked(juce::Button*)
{
    const auto xml = juce::parseXML(document.getAllContent());

    if (xml == nullptr)
    {
        logWarning("XML is invalid, can't use it");
        return;
    }

    // From here on only the top element's properties count. Edits to child elements or to the tag
    // name are not applied.
    const auto parsed = juce::ValueTree::fromXml(*xml);

    if (!parsed.isValid())
    {
        logWarning("XML was valid, but can't make a ValueTree out of it");
        return;
    }

    if (!node.isValid())
        return;

    // Gathered first: removing while walking the node's own list would skip the property after each removed one.
    juce::Array<juce::Identifier> gone;
    for (int i = 0; i < node.getNumProperties(); ++i)
        if (!parsed.hasProperty(node.getPropertyName(i)))
            gone.add(node.getPropertyName(i));

    // With a=1 and b=2 in the node and a=5 and c=3 in the text, b is removed here, then a becomes
    // 5 and c is added below.
    for (const auto& name : gone)
        node.removeProperty(name, nullptr);

    for (int i = 0; i < parsed.getNumProperties(); ++i)
    {
        const auto name = parsed.getPropertyName(i);
        node.setProperty(name, parsed[name], nullptr);
    }
}

// --- The property panel ---

NuvraModulatorTreePropertyPanel::NuvraModulatorTreePropertyPanel(NuvraPanelModulatorListTree& browser) : owner(browser)
{
    // False makes a horizontal bar that is dragged up and down. It has to agree with the vertical
    // flag given to layOutComponents in resized.
    bar = std::make_unique<juce::StretchableLayoutResizerBar>(&layout, 1, false);
    setItemLayouts(layout);
    addAndMakeVisible(properties);
    addAndMakeVisible(xmlEditor);
    addAndMakeVisible(*bar);
}

void NuvraModulatorTreePropertyPanel::setTree(const juce::ValueTree& node)
{
    xmlEditor.setTree(node);
    properties.clear();

    juce::Array<juce::PropertyComponent*> rows;
    // getPropertyAsValue isn't const, so a second handle to the same data is needed.
    auto shown = node;
    for (int i = 0; i < node.getNumProperties(); ++i)
    {
        const auto name = node.getPropertyName(i);
        // Each row is bound to the live property, so an edit is written at once and without an
        // undo manager. The text is a single editable line of at most 4096 characters.
        rows.add(new juce::TextPropertyComponent(shown.getPropertyAsValue(name, nullptr), name.toString(), 4096, false,
                                                 true));
    }
    // The property panel takes ownership of the rows made above.
    properties.addProperties(rows);
}

void NuvraModulatorTreePropertyPanel::resized()
{
    // The order must match the layout's item indices, with the bar in the middle.
    juce::Component* parts[] = {&properties, bar.get(), &xmlEditor};
    layout.layOutComponents(parts, 3, 0, 0, getWidth(), getHeight(), true, true);
}

// --- The browser ---

NuvraPanelModulatorListTree::NuvraPanelModulatorListTree(NuvraPanel& owner) : propertyPanel(*this), panel(&owner)
{
    bar = std::make_unique<juce::StretchableLayoutResizerBar>(&layout, 1, true);
    setItemLayouts(layout);
    addAndMakeVisible(propertyPanel);
    addAndMakeVisible(treeView);
    addAndMakeVisible(*bar);

    root = std::make_unique<NuvraModulatorTreeViewItem>(this, panel->getObjectTree());
    treeView.setRootItem(root.get());
    treeView.setRootItemVisible(true);
}

NuvraPanelModulatorListTree::~NuvraPanelModulatorListTree()
{
    // The tree view doesn't own its root item, so it has to let go of it before the item is
    // deleted.
    treeView.setRootItem(nullptr);
    root.reset();
}

void NuvraPanelModulatorListTree::resized()
{
    juce::Component* parts[] = {&treeView, bar.get(), &propertyPanel};
    layout.layOutComponents(parts, 3, 0, 0, getWidth(), getHeight(), false, true);
}

void NuvraPanelModulatorListTree::nodeClicked(juce::ValueTree node)
{
    propertyPanel.setTree(node);
}

std::unique_ptr<juce::Drawable> NuvraPanelModulatorListTree::createDrawableFromSvg(const char* svgText)
{
    // Returns null if the text doesn't parse, and paintItemTypeIcon then draws nothing.
    if (auto xml = juce::parseXML(juce::String::fromUTF8(svgText)))
        return juce::Drawable::createFromSVG(*xml);
    return nullptr;
}

void NuvraPanelModulatorListTree::paintItemTypeIcon(juce::Graphics& g, const juce::ValueTree& node)
{
    const char* icon = node.hasType(Ids::panel)       ? folderIcon
                       : node.hasType(Ids::component) ? windowIcon
                       : node.hasType(Ids::modulator) ? gearIcon
                       : node.hasType(Ids::midi)      ? midiIcon
                                                      : nullptr;
    if (icon == nullptr)
        return;

    if (auto drawable = createDrawableFromSvg(icon))
        drawable->drawWithin(g, {2.0f, 2.0f, 20.0f, 20.0f}, juce::RectanglePlacement::centred, 1.0f);
}
