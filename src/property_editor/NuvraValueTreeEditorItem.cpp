/*
 * Shows one value tree node as a row and builds the rows of its children when it is opened.
 * Drawing, clicks, dragging and dropping ask the provider what the node means and hand it the node
 * itself, which is a handle to shared data. A rename takes a longer path: F2 opens a text box that
 * does not block, its answer goes to the provider and then into the node, and an asynchronous
 * update of the provider follows.
 */
#include "property_editor/NuvraValueTreeEditorItem.h"

#include "ids/NuvraIdentifiers.h"
#include "shared/NuvraDialogs.h"

NuvraValueTreeEditorItem::NuvraValueTreeEditorItem(NuvraValueTreeEditorLookProvider& lookProvider,
                                                   juce::ValueTree treeNode, const juce::Identifier& nameId)
    : node(std::move(treeNode)), provider(lookProvider), nameProperty(nameId)
{
    // The tree also reports property changes of nodes further down, so a change in a child
    // repaints this row as well. The destructor undoes the registration on the same handle.
    node.addListener(this);
}

NuvraValueTreeEditorItem::~NuvraValueTreeEditorItem()
{
    node.removeListener(this);
}

bool NuvraValueTreeEditorItem::mightContainSubItems()
{
    return node.getNumChildren() > 0;
}

juce::String NuvraValueTreeEditorItem::getUniqueName() const
{
    // The provider takes a node it may change, while this method is const, hence the cast. The
    // other const methods do the same.
    return provider.getUniqueName(const_cast<juce::ValueTree&>(node));
}

void NuvraValueTreeEditorItem::itemOpennessChanged(bool isNowOpen)
{
    // Closing deletes the sub-items and the next opening builds them from the node's children at
    // that time. The test for zero keeps a second "open" call from adding each child twice.
    if (!isNowOpen)
        clearSubItems();
    else if (getNumSubItems() == 0)
        for (const auto& child : node)
            addSubItem(new NuvraValueTreeEditorItem(provider, child, nameProperty));

    provider.itemOpennessChanged(isNowOpen);
}

int NuvraValueTreeEditorItem::getItemWidth() const
{
    auto& tree = const_cast<juce::ValueTree&>(node);
    const auto name = provider.getUniqueName(tree);
    const auto width = provider.getItemFont(tree).getStringWidthFloat(name);
    // The 48 pixels cover the 24 of the icon column plus 24 to spare. A name 100.5 wide gives 101
    // + 48 = 149, and one 70 wide gives 118, which is raised to 128.
    return juce::jmax(128, (int) std::ceil(width) + 48);
}

int NuvraValueTreeEditorItem::getItemHeight() const
{
    return provider.getItemHeight(const_cast<juce::ValueTree&>(node));
}

bool NuvraValueTreeEditorItem::canBeSelected() const
{
    return provider.canBeSelected(const_cast<juce::ValueTree&>(node));
}

void NuvraValueTreeEditorItem::paintItem(juce::Graphics& g, int width, int height)
{
    const auto icon = provider.getIconForItem(node);

    // The background comes first so that the text and the icon lie on top of it.
    if (isSelected())
        drawSelectionRectangle(g, width, height, juce::Colour(0xff4364ff), 0.9f, 0.9f, 0.2f, 0.25f);

    g.setColour(juce::Colours::black);
    auto text = provider.getItemText(node);
    text.setJustification(juce::Justification::centredLeft);
    text.draw(g, juce::Rectangle<int>(24, 0, width - 24, height).toFloat());

    if (icon != nullptr)
        icon->drawWithin(g, juce::Rectangle<int>(4, 0, 16, height).toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void NuvraValueTreeEditorItem::itemClicked(const juce::MouseEvent& event)
{
    provider.itemClicked(event, node);
}

void NuvraValueTreeEditorItem::itemDoubleClicked(const juce::MouseEvent& event)
{
    provider.itemDoubleClicked(event, node);
}

// Describes the whole selection of the view, not just this row. When the provider returns an empty
// text, selected nodes of the types "a" and "b" give "a;b;".
juce::var NuvraValueTreeEditorItem::getDragSourceDescription()
{
    juce::Array<juce::ValueTree> selected;

    if (auto* view = getOwnerView())
        for (int i = 0; i < view->getNumSelectedItems(); ++i)
            if (auto* item = dynamic_cast<NuvraValueTreeEditorItem*>(view->getSelectedItem(i)))
                selected.add(item->node);

    auto description = provider.getDragSourceDescription(selected).toString();

    if (description.isEmpty())
        for (const auto& selectedNode : selected)
            description << selectedNode.getType().toString() << ";";

    return description;
}

bool NuvraValueTreeEditorItem::isInterestedInDragSource(const juce::DragAndDropTarget::SourceDetails& details)
{
    return provider.isInterestedInDragSource(node, details);
}

void NuvraValueTreeEditorItem::itemDropped(const juce::DragAndDropTarget::SourceDetails& details, int insertIndex)
{
    provider.itemDropped(node, details, insertIndex);
}

// True means that the question was asked, not that the name has changed. The answer arrives later
// and is written without an undo manager.
bool NuvraValueTreeEditorItem::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::F2Key || !provider.canBeRenamed(node))
        return false;

    NuvraDialogs::Message question{"Rename item",
                                   "Rename current item type: " + node.getType().toString(),
                                   {"OK", "Cancel"},
                                   juce::MessageBoxIconType::QuestionIcon,
                                   getOwnerView()};
    // The item may go while the box is open; the view that shows it goes with its provider.
    NuvraDialogs::get().askForTextAsync(
        question, "Name:", node[nameProperty].toString(),
        [view = juce::Component::SafePointer<juce::Component>(getOwnerView()), &owner = provider, tree = node,
         name = nameProperty](const NuvraDialogs::TextAnswer& answer) mutable
        {
            // The view is tested before the provider is touched, because the provider is held by
            // plain reference. The captured tree refers to the same node as the item, so it can be
            // renamed after the item is gone. Button 0 is "OK".
            if (view == nullptr || answer.button != 0)
                return;

            // A method keeps its name in its own property; a group, which has none, in "name".
            if (owner.renameItem(tree, answer.text))
                tree.setProperty(tree.hasProperty(name) ? name : Ids::name, answer.text, nullptr);

            // Runs after a refused name too, as the provider may have changed the node itself.
            owner.triggerAsyncUpdate();
        });
    return true;
}

void drawSelectionRectangle(juce::Graphics& g, int width, int height, juce::Colour base, float saturationFactor,
                            float alphaFactor, float brightenAmount, float darkenAmount)
{
    const auto colour = base.withMultipliedSaturation(saturationFactor).withMultipliedAlpha(alphaFactor);
    const float alpha = colour.getFloatAlpha();
    const float brightness = colour.getBrightness();

    juce::Path outline;
    outline.addRectangle(0.0f, 0.0f, (float) width, (float) height);

    // The gradient runs from the brighter colour at the top edge to the darker one at the bottom
    // edge.
    g.setGradientFill(juce::ColourGradient(colour.brighter(brightenAmount), 0.0f, 0.0f, colour.darker(darkenAmount),
                                           0.0f, (float) height, false));
    g.fillPath(outline);

    // The light line is the same rectangle moved down by one pixel and squeezed to fit inside. At
    // a height of 25 the factor is 23.4 / 25 = 0.936, so its top lies at about 0.94 and its bottom
    // at about 24.3. The lower bound of 1 avoids a division by zero.
    auto highlight = outline;
    highlight.applyTransform(juce::AffineTransform::translation(0.0f, 1.0f)
                                 .scaled(1.0f, (height - 1.6f) / juce::jmax(1.0f, (float) height)));
    // Brightness counts squared, so the light line fades quickly on dark colours. With an alpha of
    // 0.9 it gets 0.36 at full brightness and 0.09 at half.
    g.setColour(juce::Colours::white.withAlpha(juce::jlimit(0.0f, 1.0f, alpha * 0.4f * brightness * brightness)));
    g.strokePath(highlight, juce::PathStrokeType(1.0f));

    g.setColour(juce::Colours::black.withAlpha(juce::jlimit(0.0f, 1.0f, alpha * 0.4f)));
    g.strokePath(outline, juce::PathStrokeType(1.0f));
}
