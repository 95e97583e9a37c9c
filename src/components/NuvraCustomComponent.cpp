/*
 * Routes the control's events to Lua methods through an array of method slots indexed by Callback.
 * valueTreePropertyChanged fills a slot when the property naming its method changes; the event
 * handlers later look the slot up through callable and do nothing, or return a neutral value, when
 * it has no callable method. Three settings are handled directly there as well: the two for
 * keyboard focus and the one that makes the control a drag source. Other properties go to the base
 * class.
 */
#include "components/NuvraCustomComponent.h"

#include "components/DragAndDropSourceDetails.h"
#include "lua/NuvraLuaMethodManager.h"

namespace
{
using Callback = NuvraCustomComponent::Callback;

/** The property that names each callback's method, in the order of NuvraCustomComponent::Callback. */
const juce::Identifier* const callbackProperties[] = {
    &Ids::uiCustomResizedCallback,
    &Ids::uiCustomPaintCallback,
    &Ids::uiCustomPaintOverChildrenCallback,
    &Ids::uiCustomMouseDownCallback,
    &Ids::uiCustomMouseUpCallback,
    &Ids::uiCustomMouseEnterCallback,
    &Ids::uiCustomMouseExitCallback,
    &Ids::uiCustomMouseMoveCallback,
    &Ids::uiCustomMouseDragCallback,
    &Ids::uiCustomKeyDownCallback,
    &Ids::uiCustomKeyStateChangedCallback,
    &Ids::uiCustomMouseDoubleClickCallback,
    &Ids::uiCustomMouseWheelMoveCallback,
    &Ids::uiCustomStartDraggingCallback,
    &Ids::uiCustomIsInterestedInDragSourceCallback,
    &Ids::uiCustomItemDragEnterCallback,
    &Ids::uiCustomItemDragMoveCallback,
    &Ids::uiCustomItemDragExitCallback,
    &Ids::uiCustomItemDroppedCallback,
    &Ids::uiCustomSetValue,
    &Ids::uiCustomGetValue,
    &Ids::uiCustomSetText,
    &Ids::uiCostomGetText,
};

// Slots, properties and enumerators share one index, so a new callback needs the same position in
// the enum and in this table. The assertion catches a missing entry but not two that are swapped,
// which would bind a script method to the wrong event.
static_assert(std::size(callbackProperties) == NuvraCustomComponent::numCallbacks);

/** The callbacks that start as "-- None"; the value and text ones stay absent until set. */
constexpr int numDefaultCallbacks = NuvraCustomComponent::setValueCallback;

// Index 0 is a real callback (resized), so "not a callback" is -1 and the caller has to test for
// >= 0.
int callbackOf(const juce::Identifier& property)
{
    for (int i = 0; i < NuvraCustomComponent::numCallbacks; ++i)
        if (*callbackProperties[i] == property)
            return i;

    return -1;
}
} // namespace

NuvraCustomComponent::NuvraCustomComponent(NuvraModulator& modulator) : NuvraComponent(modulator)
{
    // setValueCallback is 19, so slots 0 to 18 get the default. A callback inserted after it in
    // the enum would start without one.
    for (int i = 0; i < numDefaultCallbacks; ++i)
        setProperty(*callbackProperties[i], noneChoice);

    const juce::NamedValueSet::NamedValue defaults[] = {
        {Ids::uiCustomDragAndDropTarget, false},     {Ids::uiCustomDragAndDropContainer, false},
        {Ids::uiCustomDrawDragImageWhenOver, false}, {Ids::uiCustomAllowExternalDrags, false},
        {Ids::uiCustomMouseDownGrabsFocus, false},   {Ids::uiCustomWantsKeyboardFocus, false},
    };

    writeDefaults(defaults);
    setSize(64, 64);
}

NuvraCustomComponent::~NuvraCustomComponent()
{
    // Listening to the tree ends first, so that no property change can bind a slot again after the
    // loop below has emptied it.
    componentTree.removeListener(this);

    if (listensToOwnKeys)
        removeKeyListener(this);

    for (auto& method : methods)
        method.bind(nullptr);
}

// Asked anew at each event, so a method bound or unbound in between counts from the next event on.
NuvraLuaMethodManager* NuvraCustomComponent::callable(Callback callback) const
{
    return isCallable(methods[callback]) ? getMethodManager() : nullptr;
}

// The arguments arrive as const references, so this serves only methods that need no writable
// argument.
template <typename... Arguments>
void NuvraCustomComponent::callMethod(Callback callback, const Arguments&... arguments)
{
    if (auto* manager = callable(callback))
        manager->call(methods[callback], this, arguments...);
}

// --- Properties ---

void NuvraCustomComponent::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // Changes in other trees, such as children of this one, are left entirely to the base.
    if (tree != componentTree)
        return NuvraComponent::valueTreePropertyChanged(tree, property);

    // "-- None" unbinds, as it does for every other method property: a user who picks it in the property pane
    // means the method to stop being called. An empty text keeps the method bound before, as elsewhere.
    if (const int callback = callbackOf(property); callback >= 0)
    {
        if (getProperty(property).toString().isNotEmpty())
            bindMethod(methods[callback], getProperty(property));
    }
    else if (property == Ids::uiCustomMouseDownGrabsFocus)
    {
        // This decides whether a click takes the focus; whether the control accepts focus at all
        // is the separate property below.
        setMouseClickGrabsKeyboardFocus(getProperty(property));
    }
    else if (property == Ids::uiCustomWantsKeyboardFocus)
    {
        const bool wantsFocus = getProperty(property);
        // Key events reach the script through the KeyListener overloads, so the control registers
        // as a listener on itself. Turning the property off later stops the focus request but not
        // the listening, and the flag keeps a second "on" from registering again.
        setWantsKeyboardFocus(wantsFocus);

        // Once made, the registration stays for the control's life.
        if (wantsFocus && isEnabled() && !listensToOwnKeys)
        {
            addKeyListener(this);
            listensToOwnKeys = true;
        }
    }
    else if (property == Ids::uiCustomDragAndDropContainer)
    {
        // Kept as a flag because mouseDrag tests it at each drag event.
        isDragSource = getProperty(property);
    }
    else
    {
        // The layout call is qualified, so it runs the base version only: an ordinary property
        // change doesn't trigger the script's resized method.
        NuvraComponent::valueTreePropertyChanged(tree, property);
        NuvraComponent::resized();
    }
}

// --- Layout and painting ---

void NuvraCustomComponent::resized()
{
    // The script runs before the base layout, so whatever the base sets afterwards wins.
    callMethod(resizedCallback);
    NuvraComponent::resized();
}

void NuvraCustomComponent::paint(juce::Graphics& g)
{
    // callMethod would turn the graphics context into a const reference, while drawing needs a
    // writable one; hence the direct call here and in paintOverChildren.
    if (auto* manager = callable(paintCallback))
        manager->call(methods[paintCallback], this, g);
}

void NuvraCustomComponent::paintOverChildren(juce::Graphics& g)
{
    if (auto* manager = callable(paintOverChildrenCallback))
        manager->call(methods[paintOverChildrenCallback], this, g);
}

// --- Mouse: the base's own Lua mouse methods are never called here ---

void NuvraCustomComponent::mouseMove(const juce::MouseEvent& event)
{
    callMethod(mouseMoveCallback, event);
}

void NuvraCustomComponent::mouseEnter(const juce::MouseEvent& event)
{
    callMethod(mouseEnterCallback, event);
}

void NuvraCustomComponent::mouseExit(const juce::MouseEvent& event)
{
    callMethod(mouseExitCallback, event);
}

void NuvraCustomComponent::mouseDown(const juce::MouseEvent& event)
{
    callMethod(mouseDownCallback, event);
}

void NuvraCustomComponent::mouseUp(const juce::MouseEvent& event)
{
    callMethod(mouseUpCallback, event);
}

void NuvraCustomComponent::mouseDoubleClick(const juce::MouseEvent& event)
{
    callMethod(mouseDoubleClickCallback, event);
}

void NuvraCustomComponent::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // Not passed on to the parent: the wheel is the script's.
    callMethod(mouseWheelMoveCallback, event, wheel.deltaX, wheel.deltaY);
}

void NuvraCustomComponent::mouseDrag(const juce::MouseEvent& event)
{
    // A drag starts only if the property is on, the script has a start method and some parent is a
    // drag container. The script's start method is asked at each drag event that meets these
    // conditions, not just at the first, and its answer supplies the description, image and image
    // offset.
    if (isDragSource)
        if (auto* manager = callable(startDraggingCallback))
            if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this))
            {
                const auto details = manager->callForDrag(methods[startDraggingCallback], this, event);
                container->startDragging(details.description, this, juce::ScaledImage(details.dragImage), true,
                                         &details.imageOffset);
            }

    // Runs for ordinary dragging too, whether or not a drag and drop was started above.
    callMethod(mouseDragCallback, event);
}

// --- Value and text ---

void NuvraCustomComponent::setComponentValue(double newValue, bool sendChangeMessage)
{
    // The script moves the modulator itself, if it wants to.
    callMethod(setValueCallback, newValue, sendChangeMessage);
}

double NuvraCustomComponent::getComponentValue()
{
    // The value lives in the script: without a get method this is 0, whatever was passed to
    // setComponentValue before.
    auto* manager = callable(getValueCallback);
    return manager != nullptr ? manager->callForNumber(methods[getValueCallback], this) : 0.0;
}

juce::String NuvraCustomComponent::getComponentText()
{
    auto* manager = callable(getTextCallback);
    return manager != nullptr ? manager->callForText(methods[getTextCallback], this) : juce::String();
}

void NuvraCustomComponent::setComponentText(const juce::String& text)
{
    callMethod(setTextCallback, text);
}

// --- Keys: never consumed, so they go on to the other listeners and the parent ---

bool NuvraCustomComponent::keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent)
{
    callMethod(keyDownCallback, key, originatingComponent);
    return false;
}

bool NuvraCustomComponent::keyStateChanged(bool isKeyDown, juce::Component* originatingComponent)
{
    callMethod(keyStateChangedCallback, isKeyDown, originatingComponent);
    return false;
}

// --- Drag and drop between controls ---

bool NuvraCustomComponent::isInterestedInDragSource(const SourceDetails& details)
{
    // Only an answer of exactly 1 accepts the drag; 0, 2 or a missing method refuses it. JUCE
    // sends enter, move, exit and drop only to an interested target, so the four drag methods
    // below depend on this one.
    auto* manager = callable(isInterestedInDragSourceCallback);
    return manager != nullptr && manager->callForInterest(methods[isInterestedInDragSourceCallback], this,
                                                          DragAndDropSourceDetails(details)) == 1;
}

void NuvraCustomComponent::callDragMethod(Callback callback, const SourceDetails& details)
{
    // The details are wrapped for Lua only once a callable method is known.
    if (auto* manager = callable(callback))
        manager->call(methods[callback], this, DragAndDropSourceDetails(details));
}

void NuvraCustomComponent::itemDragEnter(const SourceDetails& details)
{
    callDragMethod(itemDragEnterCallback, details);
}

void NuvraCustomComponent::itemDragMove(const SourceDetails& details)
{
    callDragMethod(itemDragMoveCallback, details);
}

void NuvraCustomComponent::itemDragExit(const SourceDetails& details)
{
    callDragMethod(itemDragExitCallback, details);
}

void NuvraCustomComponent::itemDropped(const SourceDetails& details)
{
    callDragMethod(itemDroppedCallback, details);
}

bool NuvraCustomComponent::shouldDrawDragImageWhenOver()
{
    return getProperty(Ids::uiCustomDrawDragImageWhenOver);
}
