/*
 * Builds the canvas's context menus and carries out what the user picks. The three show methods
 * collect items and hand the menu to showMenu with a callback, which sorts the returned id by
 * range into component types, edit commands and layers. The answer usually comes after the show
 * method has returned, so the callbacks keep copies and SafePointers rather than the mouse event.
 * The methods at the end change parents, types and trees; they hold components weakly and check
 * them again after steps that may delete one.
 */
#include "components/NuvraComponent.h"
#include "components/NuvraComponentFactory.h"
#include "components/NuvraGrouppingComponent.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "shared/Utilities.h"

namespace
{
// Item ids are told apart by range: 11 to 1023 for types, 2048 to 4095 for edit commands,
// firstLayerItem to 8191 for layers. A new item has to stay inside the range of its handler, or no
// branch takes it.
constexpr int lastTypeItem = 1023, firstEditItem = 2048, lastEditItem = 4095, lastLayerItem = 8191;

bool isTypeItem(int id)
{
    return id >= 11 && id <= lastTypeItem;
}

bool isEditItem(int id)
{
    return id >= firstEditItem && id <= lastEditItem;
}

bool isLayerItem(int id)
{
    return id >= NuvraPanelCanvas::firstLayerItem && id <= lastLayerItem;
}

/** The text of the item with that id, looked for in the submenus too. */
juce::String findItemText(const juce::PopupMenu& menu, int id)
{
    // The true makes the iterator descend into submenus. If no item has the id, the empty result
    // makes replaceComponent return at once.
    for (juce::PopupMenu::MenuItemIterator items(menu, true); items.next();)
        if (items.getItem().itemID == id)
            return items.getItem().text;

    return {};
}
} // namespace

// A menuShower answers at once, so chosen runs before this returns. Without one it runs later from
// the message loop, or not at all if the canvas has gone by then. Code after a call to showMenu
// must not count on either.
void NuvraPanelCanvas::showMenu(juce::PopupMenu& menu, std::function<void(int)> chosen)
{
    if (menuShower != nullptr)
        return chosen(menuShower(menu));

    // With nothing to show, the callback still gets an answer: 0, the same as for a dismissed
    // menu.
    if (menu.getNumItems() == 0)
        return chosen(0);

    // Not modal: a plug-in inside a host cannot run a message loop of its own.
    const juce::Component::SafePointer<NuvraPanelCanvas> alive(this);
    menu.setLookAndFeel(&menuLook);
    menu.showMenuAsync(juce::PopupMenu::Options().withMousePosition(),
                       [alive, chosen](int result)
                       {
                           // Callbacks that capture the canvas as a raw this rely on this test.
                           if (alive != nullptr)
                               chosen(result);
                       });
}

void NuvraPanelCanvas::addEditMenu(juce::PopupMenu& menu) const
{
    const int selected = getSelection().getNumSelected();

    menu.addSectionHeader("Edit");
    menu.addItem(copyItem, "Copy", selected > 0);
    // Enabled whatever is selected: the clipboard is not looked at until the item is chosen.
    menu.addItem(pasteItem, "Paste", true);
    menu.addItem(cutItem, "Cut", selected > 0);
    menu.addItem(deleteItem, "Delete", selected > 0);

    // Aligning takes at least two components, so with 0 or 1 selected the menu ends here.
    if (selected < 2)
        return;

    menu.addSectionHeader("Align");
    menu.addItem(alignTop, "Align to top");
    menu.addItem(alignBottom, "Align to bottom");
    menu.addItem(alignLeft, "Align to left");
    menu.addItem(alignRight, "Align to right");
}

// The position is in canvas coordinates. The layer is the component that was clicked, null if it
// was deleted while the menu was open. An id without a case does nothing.
void NuvraPanelCanvas::performEditMenuItem(int itemId, juce::Point<int> position, juce::Component* layer)
{
    switch (itemId)
    {
    case copyItem: copyToClipboard(); break;
    case pasteItem: pasteFromClipboardAt(position, layer); break;
    case cutItem: cutToClipboard(); break;
    case deleteItem: deleteSelectedComponents(); break;
    // The four align ids are passed on unchanged, so alignSelection picks the edge from the id.
    case alignTop:
    case alignLeft:
    case alignBottom:
    case alignRight: alignSelection(itemId); break;
    default: break;
    }
}

juce::PopupMenu NuvraPanelCanvas::getLayersMenu() const
{
    juce::PopupMenu menu;

    // The id carries the layer's index: the third layer gets firstLayerItem + 2, and
    // sendSelectionToLayer subtracts the base again.
    for (int i = 0; i < layers.size(); ++i)
        menu.addItem(firstLayerItem + i, getLayerName(i));

    return menu;
}

// --- The three menus ---

void NuvraPanelCanvas::showCanvasMenu(const juce::MouseEvent& event)
{
    // The event cannot be kept until the menu answers, so what the callback needs is taken from it
    // now. The pointer turns null if the component is deleted meanwhile.
    const juce::Component::SafePointer<juce::Component> pressed(event.eventComponent);
    // The click may have landed on a child with an origin of its own, so the point is converted to
    // canvas coordinates.
    const auto position = event.getEventRelativeTo(this).getPosition();

    if (isEditing())
    {
        auto menu = NuvraComponentFactory::getAddComponentMenu(true);
        addEditMenu(menu);

        return showMenu(menu,
                        [this, pressed, position](int chosen)
                        {
                            // The factory turns the id into a type; the range test keeps an id
                            // outside 11 to 1023 from adding a component even if the factory knows
                            // it.
                            if (const auto* type = NuvraComponentFactory::menuIdToType(chosen);
                                type != nullptr && isTypeItem(chosen))
                                addNewComponentAt(*type, position, pressed.getComponent());
                            else if (isEditItem(chosen))
                                performEditMenuItem(chosen, position, pressed.getComponent());
                        });
    }

    // In run mode a control may have a menu of its own, a waveform's say.
    const juce::Component::SafePointer<NuvraComponent> control(findComponentForEvent(event));
    // A click beside the controls, or one that is no popup click, leaves an empty menu.
    auto menu = control != nullptr && event.mods.isPopupMenu() ? control->getContextMenu() : juce::PopupMenu();

    showMenu(menu,
             [control](int chosen)
             {
                 // A 0 is passed on too, so handleContextMenu also hears of a menu closed without
                 // a choice.
                 if (control != nullptr)
                     control->handleContextMenu(chosen);
             });
}

void NuvraPanelCanvas::showComponentMenu(const juce::MouseEvent& event)
{
    const juce::Component::SafePointer<NuvraComponent> component(findComponentForEvent(event));
    if (component == nullptr)
        return;

    // A click on a resize border keeps the selection; elsewhere the clicked component becomes the
    // whole selection, on which the export, edit and layer items then act.
    if (dynamic_cast<juce::ResizableBorderComponent*>(event.eventComponent) == nullptr)
        getSelection().selectOnly(component);

    const bool container = NuvraComponentFactory::isContainerComponent(component);
    const juce::Component::SafePointer<juce::Component> pressed(event.eventComponent);
    const auto position = event.getEventRelativeTo(this).getPosition();

    juce::PopupMenu menu;
    menu.addSectionHeader("Actions");
    menu.addItem(exportItem, "Export component");
    menu.addItem(lockItem, "Lock", true, component->getProperty(Ids::componentIsLocked));
    menu.addSectionHeader("Layout");
    menu.addItem(sendToBackItem, "Send to back");
    menu.addItem(sendToFrontItem, "Send to front");
    menu.addSubMenu("Send to layer", getLayersMenu());
    menu.addSeparator();
    // The callback keeps a copy: the answer is only an id, and findItemText needs this same menu
    // to turn it into a type.
    const auto replacements = NuvraComponentFactory::getAddComponentMenu(true);
    menu.addSubMenu("Replace with", replacements);
    menu.addSeparator();
    addEditMenu(menu);
    menu.addSeparator();

    if (container)
    {
        menu.addItem(deleteWithChildrenItem, "Delete with children");
        menu.addItem(copyWithChildrenItem, "Copy with children");
    }

    showMenu(menu,
             [this, component, container, replacements, pressed, position](int chosen)
             {
                 // A script may have deleted the control while the menu was open.
                 if (component == nullptr)
                     return;

                 // Commands with an id of their own are tested before the ranges, so one whose id
                 // lay inside a range would still reach its own branch.
                 if (chosen == exportItem)
                     exportSelectedComponents();
                 else if (chosen == lockItem)
                     component->setProperty(Ids::componentIsLocked,
                                            !(bool) component->getProperty(Ids::componentIsLocked));
                 else if (chosen == sendToBackItem)
                 {
                     // toBack only moves the component among its siblings; the property keeps the
                     // choice in its tree.
                     component->toBack();
                     component->setProperty(Ids::componentSentBack, true);
                 }
                 else if (chosen == sendToFrontItem)
                 {
                     // The false keeps the component from taking the keyboard focus.
                     component->toFront(false);
                     component->setProperty(Ids::componentSentBack, false);
                 }
                 else if (chosen == deleteWithChildrenItem && container)
                     deleteWithChildren(component);
                 else if (chosen == copyWithChildrenItem && container)
                     copyWithChildren(component);
                 else if (isEditItem(chosen))
                     performEditMenuItem(chosen, position, pressed.getComponent());
                 else if (isLayerItem(chosen))
                     sendSelectionToLayer(chosen);
                 else if (isTypeItem(chosen))
                     replaceComponent(&component->getOwner(), findItemText(replacements, chosen));
             });
}

void NuvraPanelCanvas::showMultiSelectionMenu(const juce::MouseEvent& event)
{
    const juce::Component::SafePointer<juce::Component> pressed(event.eventComponent);
    const auto position = event.getEventRelativeTo(this).getPosition();

    juce::PopupMenu menu;
    addEditMenu(menu);
    menu.addSeparator();
    menu.addSubMenu("Send to layer", getLayersMenu());
    menu.addSeparator();
    const auto replacements = NuvraComponentFactory::getAddComponentMenu(true);
    menu.addSubMenu("Replace with", replacements);

    showMenu(menu,
             [this, replacements, pressed, position](int chosen)
             {
                 if (isEditItem(chosen))
                     performEditMenuItem(chosen, position, pressed.getComponent());
                 else if (isLayerItem(chosen))
                     sendSelectionToLayer(chosen);
                 else if (const auto type = findItemText(replacements, chosen); isTypeItem(chosen) && type.isNotEmpty())
                 {
                     // Each replacement clears the selection, so the controls are taken first.
                     juce::Array<juce::Component::SafePointer<NuvraComponent>> selected;
                     for (auto* component : getSelection())
                         selected.add(component);

                     for (auto& component : selected)
                         if (component != nullptr)
                             replaceComponent(&component->getOwner(), type);
                 }
             });
}

// --- What only the menus do ---

void NuvraPanelCanvas::sendSelectionToLayer(int itemId)
{
    auto* layer = layers[itemId - firstLayerItem];
    if (layer == nullptr)
        return;

    // Copied as weak pointers first, because the changes below may alter the selection or delete a
    // component.
    juce::Array<juce::Component::SafePointer<NuvraComponent>> selected;
    for (auto* component : getSelection())
        selected.add(component);

    for (auto& component : selected)
    {
        if (component == nullptr)
            continue;

        // Read before the component leaves its group and applied last, so neither the leaving nor
        // the new parent alters the numbers.
        const auto bounds = component->getBounds();

        // It leaves its group or tabs too, or it would go back into them when the panel next opens.
        if (component->getProperty(Ids::componentGroupped))
            component->setProperty(Ids::componentGroupped, false);
        // Setting the property may have deleted the component.
        if (component == nullptr)
            continue;

        // The uid names the layer in the component's tree, addAndMakeVisible changes the actual
        // parent; the two must change together.
        component->setProperty(Ids::componentLayerUid, layer->getUid());
        component->setVisible(true);
        layer->addAndMakeVisible(component);
        component->setBounds(bounds);
    }
}

// Keeps the modulator and swaps its component: a snapshot of the old tree, the change of type, the
// return to the old group or tabs, then the old property values.
void NuvraPanelCanvas::replaceComponent(NuvraModulator* modulator, const juce::String& type)
{
    if (modulator == nullptr || type.isEmpty())
        return;

    getSelection().deselectAllComponents();
    // Delivers the deselection now, while the old component still exists.
    getSelection().dispatchPendingMessages();

    auto* current = modulator->getComponent();
    if (current == nullptr)
        return;

    getSelection().forget(current);
    // A deep copy, independent of the component, so the old settings outlive the change of type.
    // The old component's pointer is not used after that change.
    const auto copy = current->getObjectTree().createCopy();

    modulator->setComponentType(type);
    auto* replacement = attachComponent(modulator->getComponent(), nullptr, true);
    if (replacement == nullptr)
        return;

    // Entering a container or setting a property may delete the new component, so this is tested
    // before each such step.
    const juce::Component::SafePointer<NuvraComponent> safe(replacement);

    for (const auto& [nameProperty, kind] :
         {std::pair(Ids::componentGroupName, Ids::uiGroup), std::pair(Ids::componentTabName, Ids::uiTabs)})
    {
        // A control whose componentGroupName is "Filter" goes back into the modulator named
        // "Filter", provided that is still a uiGroup. If the holder was renamed or has another
        // type, the control stays where attachComponent put it.
        const auto name = copy[nameProperty].toString();
        auto* holder = name.isNotEmpty() ? getPanel().getModulatorByName(name) : nullptr;
        auto* container = holder != nullptr ? holder->getComponent() : nullptr;

        // The tab is the old control's: the new one has only its type's default.
        if (container != nullptr && NuvraComponentFactory::getComponentType(container) == kind && safe != nullptr)
            takeIntoContainer(*container, *replacement, (int) copy[Ids::componentTabId]);
    }

    for (int i = 0; i < copy.getNumProperties() && safe != nullptr; ++i)
    {
        const auto name = copy.getPropertyName(i);
        // Copying uiType would bring back the old type's name, and properties that the new type
        // lacks are dropped. This runs after the container step, so the old control's values have
        // the last word.
        if (name != Ids::uiType && replacement->getObjectTree().hasProperty(name))
            replacement->setProperty(name, copy[name]);
    }
}

void NuvraPanelCanvas::deleteWithChildren(NuvraComponent* container)
{
    if (container == nullptr)
        return;

    getSelection().deselectAllComponents();

    // Everything to delete is listed before the first removal, since removals change the children
    // being walked. The container comes last, and the weak pointers skip a component that went
    // with an earlier one.
    juce::Array<juce::Component::SafePointer<NuvraComponent>> doomed;
    for (auto* held : container->getOwnedChildren())
    {
        // A nested container goes, but not what it holds: that returns to a layer rather than vanish with it.
        for (auto* inner : held->getOwnedChildren())
            releaseFromContainer(*inner);
        doomed.add(held);
    }
    doomed.add(container);

    for (auto& component : doomed)
        if (component != nullptr)
            removeComponent(component, false);

    sendChangeMessage();
}

// Puts one XML document on the clipboard: a groupTree with the container's modulator tree in it,
// and in that one further tree for each control it holds. The walk goes one level deep.
void NuvraPanelCanvas::copyWithChildren(NuvraComponent* container)
{
    if (container == nullptr)
        return;

    auto containerTree = container->getOwner().getObjectTree().createCopy();
    // Taken off the copy only: the original modulator keeps its index, and the clipboard text
    // carries none.
    containerTree.removeProperty(Ids::vstIndex, nullptr);

    for (auto* held : container->getOwnedChildren())
    {
        auto copy = held->getOwner().getObjectTree().createCopy();
        copy.removeProperty(Ids::vstIndex, nullptr);
        containerTree.appendChild(copy, nullptr);
    }

    juce::ValueTree document(Ids::groupTree);
    document.appendChild(containerTree, nullptr);
    juce::SystemClipboard::copyTextToClipboard(document.toXmlString(juce::XmlElement::TextFormat()));
}
