/*
 * Turns presses, drags, keys and drops into changes of the selection and of the controls'
 * positions. A press chooses the selection and stores where each control starts, every drag step
 * places the controls from that start, and the release closes the undo gesture. A press on an
 * empty spot starts the lasso instead, which fills the same selection. Deleting a container, or
 * dropping grouped controls on the canvas, first takes the held controls out of their container.
 */
#include "components/NuvraComponent.h"
#include "components/NuvraComponentFactory.h"
#include "components/NuvraGrouppingComponent.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelUndoManager.h"
#include "panel_editor/NuvraComponentResizableBorder.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelCanvasLayer.h"
#include "panel_editor/NuvraPanelEditor.h"

#include <cmath>

namespace
{
// Written to each selected control by beginDragSelection and read back by dragSelection, so a drag
// must begin before it can move anything correctly.
const juce::Identifier xDragStart("xDragStart"), yDragStart("yDragStart");

bool isOnResizeBorder(const juce::Component* component)
{
    return dynamic_cast<const juce::ResizableBorderComponent*>(component) != nullptr;
}

int roundHalfToEven(float value)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return (int) std::nearbyint(value);
}
} // namespace

bool NuvraPanelCanvas::isEditing() const
{
    return getProperty(Ids::uiPanelEditMode);
}

NuvraComponent* NuvraPanelCanvas::findComponentForEvent(const juce::MouseEvent& event) const
{
    const auto modulators = getPanel().getModulators();
    // A control counts only if its modulator is in this panel's list.
    const auto belongsHere = [&](NuvraComponent* component)
    { return component != nullptr && modulators.contains(&component->getOwner()); };

    if (auto* direct = dynamic_cast<NuvraComponent*>(event.eventComponent); belongsHere(direct))
        return direct;

    // The event may come from a part inside a control, such as a slider's text box, so the nearest
    // enclosing control is tried next.
    auto* found =
        event.eventComponent != nullptr ? event.eventComponent->findParentComponentOfClass<NuvraComponent>() : nullptr;
    return belongsHere(found) ? found : nullptr;
}

// --- Presses, drags and releases ---

void NuvraPanelCanvas::mouseDown(const juce::MouseEvent& event)
{
    const bool popup = event.mods.isPopupMenu();

    // A press reaches the canvas once through the layer and once through the control: act on it once.
    auto& lastPress = popup ? lastRightPress : lastLeftPress;
    // Both deliveries carry the same event time. Left and right presses keep separate times, so
    // one cannot hide the other.
    if (event.eventTime == lastPress)
        return;

    // A custom control has its own menu.
    if (popup)
        if (auto* control = dynamic_cast<NuvraComponent*>(event.eventComponent);
            control != nullptr && control->getProperty(Ids::uiType).toString() == Ids::uiCustomComponent.toString())
            return;

    lastPress = event.eventTime;
    // A menu's action below can delete the pressed component, and this pointer then turns null.
    juce::Component::SafePointer<juce::Component> pressed(event.eventComponent);

    if (!popup)
        if (auto* undoManager = getPanel().getUndoManager())
        {
            // A gesture whose release never came (its control went while the button was down) ends here, or the
            // panel's changes would go uncounted from then on.
            endGesture();
            // Opens the gesture that endGesture closes. An older gesture has to be closed before
            // the new transaction begins, because endGesture counts the actions of the current
            // one.
            undoManager->setMouseAction(true);
            // The gesture's moves must not join the transaction of an earlier one.
            undoManager->beginNewTransaction();
        }

    const bool editing = isEditing();
    // An empty spot is either a layer or the canvas itself.
    const bool onLayer = asLayer(event.eventComponent) != nullptr || event.eventComponent == this;

    // With two or more controls selected this menu wins, wherever the right press lands.
    if (popup && editing && getSelection().getNumSelected() >= 2)
        return showMultiSelectionMenu(event);

    if (popup)
    {
        // Outside edit mode a right press on a control also gets the canvas's menu.
        if (onLayer || !editing)
            showCanvasMenu(event);
        else
            showComponentMenu(event);

        // The menu's action may have deleted what was pressed.
        if (pressed == nullptr)
            return;
    }

    if (!editing)
        return;

    if (onLayer && !popup)
    {
        // A left press on an empty spot clears the selection even with shift or ctrl held.
        getSelection().deselectAllComponents();
        applyLassoColours();
        addChildComponent(lasso);
        lasso.toFront(false);
        // The event may be relative to a layer, so it is converted to the canvas, the lasso's
        // parent and its source of items.
        lasso.beginLasso(event.getEventRelativeTo(this), this);
        sendChangeMessage();
        return;
    }

    if (onLayer)
        return;

    // While the panel is edited the canvas takes the keys (the arrows, Delete, the clipboard's), also after a press
    // on a control whose own part took them with the press, a slider's text box say.
    if (!popup)
        if (auto* layer = event.eventComponent->findParentComponentOfClass<NuvraPanelCanvasLayer>())
            layer->grabKeyboardFocus();

    const auto& mods = event.mods;

    // A plain press selects the control alone and starts a drag. Ctrl toggles the control without
    // a drag, shift drags the selection as it stands, and ctrl wins when both are held. A plain
    // press on a resize border does none of these.
    if (!mods.isShiftDown() && !mods.isCtrlDown() && !popup && !isOnResizeBorder(event.eventComponent))
    {
        if (auto* component = findComponentForEvent(event))
        {
            getSelection().selectOnly(component);
            // Delivers the selection's pending change now, so that its listeners know the new
            // selection before the drag starts.
            getSelection().dispatchPendingMessages();
            beginDragSelection();
        }
    }
    else if (mods.isCtrlDown())
    {
        if (auto* component = findComponentForEvent(event))
        {
            if (getSelection().isSelected(component))
                getSelection().deselect(component);
            else
                getSelection().addToSelection(component);
        }
    }
    else if (mods.isShiftDown())
    {
        beginDragSelection();
    }
}

void NuvraPanelCanvas::beginDragSelection()
{
    auto& selection = getSelection();
    if (selection.getNumSelected() == 0)
        return;

    // Every control gets its start position, locked ones too; dragSelection is where the locks are
    // applied. Each is also sent behind its siblings, so a drag changes the stacking order.
    for (auto* component : selection)
    {
        component->getProperties().set(xDragStart, component->getX());
        component->getProperties().set(yDragStart, component->getY());
        component->toBack();
    }

    // The drag's only use is to find the container or canvas it is dropped on: its picture is invisible.
    juce::Image invisible(juce::Image::ARGB, 1, 1, true);
    startDragging(NuvraGrouppingComponent::selectionDragDescription, this, juce::ScaledImage(invisible), false);

    // The transaction is named after the control when there is one, and "Move multiple" otherwise.
    if (auto* undoManager = getPanel().getUndoManager())
        undoManager->beginNewTransaction(selection.getNumSelected() == 1
                                             ? "Move " + selection.getSelectedItem(0)->getVisibleName()
                                             : juce::String("Move multiple"));
}

void NuvraPanelCanvas::mouseDrag(const juce::MouseEvent& event)
{
    if (asLayer(event.eventComponent) != nullptr || event.eventComponent == this)
    {
        // A drag that began on an empty spot belongs to the lasso and moves no control.
        if (isEditing())
            lasso.dragLasso(event.getEventRelativeTo(this));
        return;
    }

    if (!isEditing())
        return;

    // The offset runs from the press, not from the previous drag event, because dragSelection adds
    // it to the stored start.
    const auto offset = event.position - event.mouseDownPosition;
    const int dx = roundHalfToEven(offset.x), dy = roundHalfToEven(offset.y);
    const bool snap = getProperty(Ids::uiPanelSnapActive);

    // Several controls move together only with shift held.
    if (getSelection().getNumSelected() >= 2)
    {
        if (!event.mods.isShiftDown())
            return;
        // This comes before the border test, so with shift held several controls move even when
        // the drag is on a resize border. The call further down repeats the same offset from the
        // same start and lands on the same place.
        dragSelection(dx, dy, snap);
    }

    // Dragging a border resizes the control, so it must not move as well.
    if (isOnResizeBorder(event.eventComponent))
        return;

    getSelection().sendChangeMessage();
    dragSelection(dx, dy, snap);
}

void NuvraPanelCanvas::mouseUp(const juce::MouseEvent& event)
{
    if (!event.mods.isPopupMenu())
        lasso.endLasso();

    // Runs for either button and does nothing when no gesture is open, as after a right press.
    endGesture();
}

void NuvraPanelCanvas::endGesture()
{
    auto* undoManager = getPanel().getUndoManager();
    if (undoManager == nullptr || !undoManager->isMouseAction())
        return;

    // A gesture that moved something is one change, however many steps and controls it took.
    const bool recorded = undoManager->getNumActionsInCurrentTransaction() > 0;
    undoManager->setMouseAction(false);

    if (recorded)
    {
        // Dragging three controls through forty steps adds 1 to the count; a click that moves
        // nothing adds 0.
        getPanel().addToChangeCount(1);
        getPanel().updatePanelWindowTitle();
    }
}

int NuvraPanelCanvas::snapValue(int value, int step, bool snap)
{
    // A step of zero or less would make the division below fail or mean nothing, so the value
    // passes through.
    if (step <= 0 || !snap)
        return value;

    // The offset keeps the division's truncation on the positive side for every value a panel can hold.
    return step * ((value + 1024 * step + step / 2) / step - 1024);
}

void NuvraPanelCanvas::dragSelection(int dx, int dy, bool snap)
{
    // The panel's lock stops every drag, whatever the single controls' locks say.
    if (getProperty(Ids::uiPanelLock))
        return;

    auto& selection = getSelection();
    const int step = getEditorTree().getProperty(Ids::uiPanelSnapSize, 8);

    // Several controls share one snapped offset, and then each position is snapped too. With step
    // 8 an offset of 5 becomes 8: a control from 16 goes to 24, and one from 10 goes to 18 and
    // then 16.
    if (snap && selection.getNumSelected() > 1)
    {
        dx = snapValue(dx, step, true);
        dy = snapValue(dy, step, true);
    }

    for (auto* component : selection)
    {
        // A locked control stays put while the rest of the selection moves.
        if (component->getProperty(Ids::componentIsLocked))
            continue;

        // Always start plus whole offset, so the rounding of one step never carries into the next.
        const int x = (int) component->getProperties().getWithDefault(xDragStart, 0) + dx;
        const int y = (int) component->getProperties().getWithDefault(yDragStart, 0) + dy;
        component->setTopLeftPosition(snapValue(x, step, snap), snapValue(y, step, snap));
    }
}

// --- Keys ---

bool NuvraPanelCanvas::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    auto direction = none;

    // With a modifier held an arrow is no nudge, and the direction stays none.
    if (!key.getModifiers().isAnyModifierKeyDown())
    {
        const int code = key.getKeyCode();
        direction = code == juce::KeyPress::upKey      ? up
                    : code == juce::KeyPress::downKey  ? down
                    : code == juce::KeyPress::leftKey  ? left
                    : code == juce::KeyPress::rightKey ? right
                                                       : none;
    }

    // The arrows move the selection in either mode and stay with the rest of the window.
    nudgeSelection(direction);

    // Stands after the nudge, which works in both modes; deleting and the clipboard keys need edit
    // mode.
    if (!getPanel().getEditMode())
        return false;

    if (key == juce::KeyPress(juce::KeyPress::deleteKey) || key == juce::KeyPress(juce::KeyPress::backspaceKey))
    {
        deleteSelectedComponents();
        return true;
    }

    // An arrow that has just nudged matches none of these texts, so it returns false and travels
    // on.
    const auto description = key.getTextDescription();

    if (description == "ctrl + C")
        copyToClipboard();
    else if (description == "ctrl + V")
        pasteFromClipboard();
    else if (description == "ctrl + X")
        cutToClipboard();
    else
        return false;

    return true;
}

bool NuvraPanelCanvas::isSelectionKey(const juce::KeyPress& key)
{
    // These are the keys that keyPressed acts on without a modifier; the two lists have to stay in
    // step.
    const int code = key.getKeyCode();
    return !key.getModifiers().isAnyModifierKeyDown() &&
           (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey ||
            code == juce::KeyPress::upKey || code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey ||
            code == juce::KeyPress::rightKey);
}

void NuvraPanelCanvas::nudgeSelection(Direction direction)
{
    if (direction == none)
        return;

    // y grows downward, so up is -1. Whatever is not up, down or left counts as right, none having
    // returned above.
    const auto step = direction == up     ? juce::Point(0, -1)
                      : direction == down ? juce::Point(0, 1)
                      : direction == left ? juce::Point(-1, 0)
                                          : juce::Point(1, 0);

    for (auto* component : getSelection())
        component->setTopLeftPosition(component->getPosition() + step);
}

juce::Rectangle<int> NuvraPanelCanvas::getSelectionBounds() const
{
    juce::Rectangle<int> box;

    // Controls without an area are left out, so the box is empty when no selected control has one.
    for (auto* component : getSelection())
        if (!component->getBounds().isEmpty())
            box = box.isEmpty() ? component->getBounds() : box.getUnion(component->getBounds());

    return box;
}

void NuvraPanelCanvas::alignSelection(int alignId)
{
    if (getSelection().getNumSelected() == 0)
        return;

    // Taken once before the loop, so that every control is aligned to the box as it was before any
    // of them moved.
    const auto box = getSelectionBounds();

    for (auto* component : getSelection())
    {
        const auto bounds = component->getBounds();

        switch (alignId)
        {
        case alignTop: component->setTopLeftPosition(bounds.getX(), box.getY()); break;
        case alignLeft: component->setTopLeftPosition(box.getX(), bounds.getY()); break;
        // The far edges subtract the control's own size: with the box's bottom at 200, a control
        // 30 high gets y = 170.
        case alignBottom: component->setTopLeftPosition(bounds.getX(), box.getBottom() - bounds.getHeight()); break;
        case alignRight: component->setTopLeftPosition(box.getRight() - bounds.getWidth(), bounds.getY()); break;
        default: break;
        }
    }
}

// --- Deleting ---

void NuvraPanelCanvas::deleteSelectedComponents()
{
    auto& selection = getSelection();
    if (selection.getNumSelected() == 0)
        return;

    // The list is copied before the selection is emptied, or there would be nothing left to
    // delete.
    const auto doomed = selection.getItemArray();
    selection.deselectAllComponents();

    // Removing one control may take another selected one with it; its pointer then reads null and
    // is skipped.
    juce::Array<juce::Component::SafePointer<NuvraComponent>> safe;
    for (auto* component : doomed)
        safe.add(component);

    for (auto& component : safe)
    {
        if (component == nullptr)
            continue;

        // Held controls would be left hidden with no parent once their container goes: they return to a layer where
        // they were shown.
        for (auto* held : component->getOwnedChildren())
            releaseFromContainer(*held);

        // The selection was emptied above, so it need not be cleared again here.
        removeComponent(component, false);
    }

    sendChangeMessage();
}

void NuvraPanelCanvas::releaseFromContainer(NuvraComponent& held)
{
    const juce::Component::SafePointer<NuvraComponent> safe(&held);
    // Measured in canvas coordinates while the control still has its old parent: one at (5, 5) in
    // a group at (100, 50) is at (105, 55).
    const auto area = getLocalArea(held.getParentComponent(), held.getBounds());

    held.setProperty(Ids::componentGroupped, false);
    if (safe == nullptr)
        return;

    // The control is forced onto a layer only if leaving the group has not already put it on one.
    if (asLayer(held.getParentComponent()) == nullptr)
        assignComponentToLayer(&held, nullptr, true);

    // Set last, since bounds are relative to the parent, which has just changed.
    held.setBounds(area);
}

void NuvraPanelCanvas::cutToClipboard()
{
    // The copy has to come first, because deleting empties the selection.
    copyToClipboard();
    deleteSelectedComponents();
}

// --- Drops of a dragged selection ---

bool NuvraPanelCanvas::isInterestedInDragSource(const SourceDetails& details)
{
    return NuvraGrouppingComponent::isSelectionDrag(details);
}

void NuvraPanelCanvas::itemDropped(const SourceDetails& details)
{
    auto& selection = getSelection();

    // One locked control cancels the drop for the whole selection.
    for (auto* component : selection)
        if (component->getProperty(Ids::componentIsLocked))
            return;

    if (!isInterestedInDragSource(details))
        return;

    const auto transform = owner.getTransformToMoveSelection(details.localPosition.x, details.localPosition.y);

    // Works on a copy of the list, so a selection that changes while controls leave their groups
    // does not disturb the loop.
    for (auto* component : selection.getItemArray())
    {
        // Controls outside any group were already placed by the drag itself.
        if (!component->getProperty(Ids::componentGroupped))
            continue;

        const juce::Component::SafePointer<NuvraComponent> safe(component);
        component->setProperty(Ids::componentGroupped, false, true);
        // The bounds are read after the control has left its group, then moved by the transform
        // and rounded outward: edges at 10.4 and 20.2 become 10 and 21.
        if (safe != nullptr)
            component->setBounds(
                component->getBounds().toFloat().transformedBy(transform).getSmallestIntegerContainer());
    }
}

// --- The lasso ---

void NuvraPanelCanvas::applyLassoColours()
{
    // The area shows through; the outline is the look's highlight, so that it shows over any background.
    lasso.setColour(juce::LassoComponent<NuvraComponent*>::lassoFillColourId, juce::Colours::transparentBlack);
    lasso.setColour(juce::LassoComponent<NuvraComponent*>::lassoOutlineColourId,
                    findColour(juce::PopupMenu::highlightedBackgroundColourId));
}

void NuvraPanelCanvas::findLassoItemsInArea(juce::Array<NuvraComponent*>& found, const juce::Rectangle<int>& area)
{
    // Only the front layer's own controls: those inside groups and tabs go with their container.
    auto* layer = getTopVisibleLayer();
    // A lasso without width or height, as after a plain click, finds nothing.
    if (layer == nullptr || area.isEmpty())
        return;

    // Touching is enough: a control counts as soon as part of it lies in the area.
    for (auto* child : layer->getChildren())
        if (auto* component = dynamic_cast<NuvraComponent*>(child);
            component != nullptr && !component->getBounds().isEmpty() && component->getBounds().intersects(area))
            found.add(component);
}

juce::SelectedItemSet<NuvraComponent*>& NuvraPanelCanvas::getLassoSelection()
{
    // The lasso works directly on the panel's selection, so what it catches is what the keys and
    // menus act on.
    return getSelection();
}
