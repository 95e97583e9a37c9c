#include "panel_editor/NuvraPanelLayerList.h"

#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelWindowManager.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "panel_editor/NuvraPanelModulatorList.h"
#include "shared/NuvraDialogs.h"

namespace
{
void styleLabel(juce::Label& label, juce::Justification justification)
{
    label.setFont(juce::Font(12.0f));
    label.setJustificationType(justification);
    label.setColour(juce::Label::textWhenEditingColourId, juce::Colours::black);
    label.setColour(juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
}
} // namespace

// --- One row ---

NuvraPanelLayerListItem::NuvraPanelLayerListItem(NuvraPanelLayerList& list) : owner(list), colour(this)
{
    styleLabel(name, juce::Justification::centredLeft);
    name.setEditable(true, true, false);
    name.addListener(this);
    addAndMakeVisible(name);

    visibility.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    visibility.addListener(this);
    addAndMakeVisible(visibility);

    addAndMakeVisible(colour);

    styleLabel(index, juce::Justification::centred);
    index.setEditable(false, false, false);
    index.setBorderSize({}); // the field is only 14 pixels wide: with the usual margins a digit would not fit
    index.setMinimumHorizontalScale(0.5f);
    addAndMakeVisible(index);

    // A click anywhere in the row selects it.
    for (juce::Component* child : {(juce::Component*) &name, (juce::Component*) &visibility, (juce::Component*) &colour,
                                   (juce::Component*) &index})
        child->addMouseListener(this, true);

    setSize(355, 40);
}

NuvraPanelLayerListItem::~NuvraPanelLayerListItem()
{
    for (juce::Component* child : {(juce::Component*) &name, (juce::Component*) &visibility, (juce::Component*) &colour,
                                   (juce::Component*) &index})
        child->removeMouseListener(this);
}

void NuvraPanelLayerListItem::setLayer(NuvraPanelCanvasLayer* newLayer)
{
    layer = newLayer;

    if (newLayer == nullptr)
        return;

    name.setText(newLayer->getProperty(Ids::uiPanelCanvasLayerName).toString(), juce::dontSendNotification);
    visibility.setToggleState(newLayer->getProperty(Ids::uiPanelCanvasLayerVisibility), juce::dontSendNotification);
    colour.setColour(
        juce::Colour((juce::uint32) newLayer->getProperty(Ids::uiPanelCanvasLayerColour).toString().getHexValue32()),
        false);
    index.setText(newLayer->getProperty(Ids::uiPanelCanvasLayerIndex).toString(), juce::dontSendNotification);
}

void NuvraPanelLayerListItem::mouseDown(const juce::MouseEvent&)
{
    if (layer != nullptr)
        owner.getListBox().selectRow(row);
}

void NuvraPanelLayerListItem::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::black);
    // Half a pixel up, so that the whole line falls inside the row.
    g.drawLine(0.0f, getHeight() - 0.5f, (float) getWidth(), getHeight() - 0.5f, 1.0f);
}

void NuvraPanelLayerListItem::resized()
{
    const int w = getWidth(), h = getHeight();
    visibility.setBounds(8, 4, 32, 32);
    name.setBounds(48, 4, juce::roundToInt(w * 0.5183), 12);
    colour.setBounds(48, 16, w - 144, 16);
    index.setBounds(w - 83, h - 16, 14, 16);
}

void NuvraPanelLayerListItem::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (layer == nullptr)
        return;

    layer->setProperty(Ids::uiPanelCanvasLayerColour, NuvraColourPropertyComponent::toStoredForm(colour.getColour()));
    colour.updateLabel();
}

void NuvraPanelLayerListItem::labelTextChanged(juce::Label* label)
{
    if (layer != nullptr && label == &name)
        layer->setProperty(Ids::uiPanelCanvasLayerName, name.getText());
}

void NuvraPanelLayerListItem::buttonClicked(juce::Button* button)
{
    if (layer != nullptr && button == &visibility)
        layer->setProperty(Ids::uiPanelCanvasLayerVisibility, visibility.getToggleState());
}

// --- The list ---

NuvraPanelLayerList::NuvraPanelLayerList(NuvraPanel& owner) : panel(owner)
{
    list.setRowHeight(40);
    list.setMultipleSelectionEnabled(false);
    addAndMakeVisible(list);
    setSize(600, 400);
}

NuvraPanelLayerList::~NuvraPanelLayerList()
{
    list.setModel(nullptr);
}

void NuvraPanelLayerList::resized()
{
    list.setBounds(getLocalBounds());
}

NuvraPanelCanvas* NuvraPanelLayerList::getCanvas() const
{
    auto* editor = panel.getEditor();
    return editor != nullptr ? editor->getCanvas() : nullptr;
}

NuvraPanelCanvasLayer* NuvraPanelLayerList::getLayerOfRow(int row)
{
    if (auto* item = dynamic_cast<NuvraPanelLayerListItem*>(list.getComponentForRowNumber(row)))
        return item->getLayer();

    auto* canvas = getCanvas();
    return canvas != nullptr ? canvas->getLayerFromArray(row) : nullptr;
}

juce::PopupMenu NuvraPanelLayerList::getMenuForIndex(int menuIndex, const juce::String&)
{
    juce::PopupMenu menu;

    switch (menuIndex)
    {
    case 0: menu.addItem(closeItem, "Close"); break;
    case 1:
        menu.addItem(addLayerItem, "Add layer");
        menu.addItem(removeLayerItem, "Remove layer");
        menu.addSectionHeader("Reposition");
        menu.addItem(moveUpItem, "Move up");
        menu.addItem(moveDownItem, "Move down");
        break;
    case 2: menu.addItem(refreshItem, "Refresh view"); break;
    default: break;
    }

    return menu;
}

void NuvraPanelLayerList::menuItemSelected(int itemId, int menuIndex)
{
    const int selected = list.getSelectedRow();

    if (menuIndex == 0 && itemId == closeItem)
    {
        // Deletes this object.
        panel.getWindowManager().toggleWindow(NuvraPanelWindowManager::LayerEditor, false);
        return;
    }

    if (menuIndex == 2 && itemId == refreshItem)
    {
        list.updateContent();
        return;
    }

    auto* canvas = getCanvas();

    if (menuIndex != 1 || canvas == nullptr)
        return;

    switch (itemId)
    {
    case addLayerItem:
        canvas->addLayer();
        canvas->layersChanged();
        list.updateContent();
        break;
    case removeLayerItem:
        if (auto* layer = selected >= 0 ? getLayerOfRow(selected) : nullptr)
        {
            if (!canvas->removeLayer(layer))
                NuvraDialogs::get().showAlert({"Remove layer",
                                               "The panel's only layer holds its components and is not removed. "
                                               "Add another layer first: the components move to it when this one "
                                               "is removed.",
                                               {"OK"},
                                               juce::MessageBoxIconType::InfoIcon,
                                               this});
        }
        else
            canvas->layersChanged();
        list.updateContent();
        break;
    case moveUpItem:
        if (selected >= 1)
        {
            canvas->moveLayer(getLayerOfRow(selected), true);
            list.updateContent();
            list.selectRow(selected - 1);
        }
        break;
    case moveDownItem:
        if (selected + 1 < getNumRows())
        {
            if (selected >= 0)
                canvas->moveLayer(getLayerOfRow(selected), false);
            list.updateContent();
            list.selectRow(selected + 1);
        }
        break;
    default: break;
    }

    list.repaint();
}

int NuvraPanelLayerList::getNumRows()
{
    auto* canvas = getCanvas();
    return canvas != nullptr ? canvas->getNumLayers() : 0;
}

void NuvraPanelLayerList::paintListBoxItem(int, juce::Graphics& g, int width, int height, bool isSelected)
{
    if (isSelected)
        NuvraPanelModulatorList::drawSelectedRowBackground(g, width, height);
}

juce::Component* NuvraPanelLayerList::refreshComponentForRow(int row, bool, juce::Component* existing)
{
    auto* canvas = getCanvas();
    auto* layer =
        canvas != nullptr && row >= 0 && row < canvas->getNumLayers() ? canvas->getLayerFromArray(row) : nullptr;
    if (layer == nullptr)
    {
        delete existing;
        return nullptr;
    }

    auto* item = dynamic_cast<NuvraPanelLayerListItem*>(existing);

    if (item == nullptr)
    {
        delete existing;
        item = new NuvraPanelLayerListItem(*this);
    }

    item->setRow(row);
    item->setLayer(layer);
    return item;
}
