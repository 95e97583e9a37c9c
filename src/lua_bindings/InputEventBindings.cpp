/*
 * Registers modifier keys, mouse events, mouse cursors and key presses with a Lua state. Scripts
 * see a mouse event as an LMouseEvent, which holds the framework's event together with its own
 * references to the components involved. Small functions and templates read from that holder:
 * values stored in the event are answered directly, while screen positions first pass through a
 * check that the event is intact. Mouse events and key presses hand out ModifierKeys, so that
 * class must be registered too before a script uses those members.
 */
#include "lua/bindings/LuaGuardedPointer.h"
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "lua_bindings/LuaPoints.h"

#include <stdexcept>

// The constants are fixed numbers: scripts written elsewhere test these values, whatever this platform's flags are.

namespace
{
using juce::KeyPress;
using juce::ModifierKeys;
using juce::MouseCursor;
using juce::MouseEvent;

// The component comes from the holder's own member, not from the raw pointer inside `held.event`,
// which would dangle once the component is deleted.
LuaComponentPointer<juce::Component> eventComponent(const LMouseEvent& held)
{
    return guardedComponent(held.eventComponent.getComponent());
}

// Differs from eventComponent when the event was made relative to another component, as
// getEventRelativeTo does. It is read from the holder for the same reason.
LuaComponentPointer<juce::Component> originalComponent(const LMouseEvent& held)
{
    return guardedComponent(held.originalComponent.getComponent());
}

// Relative to the event's component, but stored in the event as a number, so it can be read after
// the component has gone.
int x(const LMouseEvent& held)
{
    return held.event.x;
}

int y(const LMouseEvent& held)
{
    return held.event.y;
}

// The modifiers as they were when the event was made; currentModifiers answers for the present.
ModifierKeys mods(const LMouseEvent& held)
{
    return held.event.mods;
}

juce::Time eventTime(const LMouseEvent& held)
{
    return held.event.eventTime;
}

/** Positions on the screen follow the event's component: with it gone, so is the answer. */
const MouseEvent& intact(const LMouseEvent& held)
{
    if (!held.isIntact())
        throw std::runtime_error("the mouse event's component has gone");

    // The reference points into `held`, so it must not outlive it; onScreen and screenPointOf use
    // it within a single expression.
    return held.event;
}

// Taking the member pointer as a template argument makes each instantiation a plain function of
// the holder, which luabind can bind: `of<&MouseEvent::getMouseDownX>` calls
// `held.event.getMouseDownX()`. There is no check here, so use it only for methods that work from
// values stored in the event.
template <auto method>
auto of(const LMouseEvent& held)
{
    return (held.event.*method)();
}

// For methods that convert through the event's component. intact throws before the method is
// called, so a deleted component is not followed.
template <auto method>
auto onScreen(const LMouseEvent& held)
{
    return (intact(held).*method)();
}

// The framework answers these positions as whole-number points; toLuaPoint gives them to scripts
// as Point<float>. Like `of`, it suits only positions that do not need the component.
template <auto position>
juce::Point<float> pointOf(const LMouseEvent& held)
{
    return toLuaPoint((held.event.*position)());
}

// Joins the check of onScreen with the conversion of pointOf.
template <auto position>
juce::Point<float> screenPointOf(const LMouseEvent& held)
{
    return toLuaPoint((intact(held).*position)());
}

void showWaitCursor()
{
    MouseCursor::showWaitCursor();
}

void hideWaitCursor()
{
    MouseCursor::hideWaitCursor();
}

// The state the framework last recorded from its input events, which may lag behind the keyboard.
ModifierKeys currentModifiers()
{
    return ModifierKeys::getCurrentModifiers();
}

// Asks the system for the state at this moment, so it can see a change that no event has delivered
// yet.
ModifierKeys currentModifiersRealtime()
{
    return ModifierKeys::getCurrentModifiersRealtime();
}

bool isKeyCurrentlyDown(int keyCode)
{
    return KeyPress::isKeyCurrentlyDown(keyCode);
}

// Reads text in the form that getTextDescription writes, such as "ctrl + C", so a script can store
// a shortcut as text and restore it.
KeyPress createFromDescription(const juce::String& description)
{
    return KeyPress::createFromDescription(description);
}
} // namespace

void registerModifierKeys(lua_State* state)
{
    using luabind::def;
    using luabind::value;

    luabind::class_<ModifierKeys> keys("ModifierKeys");
    // Each single modifier is one bit and the combined constants are sums: 15 is 1 + 2 + 4 + 8,
    // and 34 is 32 + 2. testFlags answers true when any of the given bits is set, so testFlags(34)
    // holds for the right button or for ctrl. isPopupMenu and isCommandDown follow the platform's
    // own rules instead: on Windows, ctrl with the left button passes testFlags(34) but is no
    // popup click.
    keys.def(luabind::constructor<int>())
        .def(luabind::constructor<const ModifierKeys&>())
        .scope[def("getCurrentModifiers", currentModifiers),
               def("getCurrentModifiersRealtime", currentModifiersRealtime)]
        .def("isCommandDown", bindable(&ModifierKeys::isCommandDown))
        .def("isPopupMenu", bindable(&ModifierKeys::isPopupMenu))
        .def("isLeftButtonDown", bindable(&ModifierKeys::isLeftButtonDown))
        .def("isRightButtonDown", bindable(&ModifierKeys::isRightButtonDown))
        .def("isMiddleButtonDown", bindable(&ModifierKeys::isMiddleButtonDown))
        .def("isAnyModifierKeyDown", bindable(&ModifierKeys::isAnyModifierKeyDown))
        .def("isShiftDown", bindable(&ModifierKeys::isShiftDown))
        .def("isCtrlDown", bindable(&ModifierKeys::isCtrlDown))
        .def("isAltDown", bindable(&ModifierKeys::isAltDown))
        .def("getRawFlags", bindable(&ModifierKeys::getRawFlags))
        .def("testFlags", bindable(&ModifierKeys::testFlags))
        .def("getNumMouseButtonsDown", bindable(&ModifierKeys::getNumMouseButtonsDown))
        .enum_("constants")[value("allMouseButtonModifiers ", 112), value("allKeyboardModifiers", 15),
                            value("popupMenuClickModifier", 34), value("commandModifier", 8),
                            value("middleButtonModifier", 64), value("rightButtonModifier", 32),
                            value("leftButtonModifier", 16), value("altModifier", 4), value("ctrlModifier", 2),
                            value("shiftModifier", 1)];

    luabind::module(state)[keys];
}

void registerMouseEvent(lua_State* state)
{
    // Scripts know the holder by the framework's name. No constructor is bound, so they receive
    // events and cannot make them.
    luabind::class_<LMouseEvent> event("MouseEvent");
    // The properties have getters only, so scripts can read but not assign them. When adding a
    // method, bind it through onScreen or screenPointOf if it consults the component, and through
    // `of` or pointOf if it reads only the event.
    event.property("x", x)
        .property("y", y)
        .property("mods", mods)
        .property("eventTime", eventTime)
        .property("eventComponent", eventComponent)
        .property("originalComponent", originalComponent)
        .def("getMouseDownX", of<&MouseEvent::getMouseDownX>)
        .def("getMouseDownY", of<&MouseEvent::getMouseDownY>)
        .def("getDistanceFromDragStart", of<&MouseEvent::getDistanceFromDragStart>)
        .def("getDistanceFromDragStartX", of<&MouseEvent::getDistanceFromDragStartX>)
        .def("getDistanceFromDragStartY", of<&MouseEvent::getDistanceFromDragStartY>)
        .def("mouseWasClicked", of<&MouseEvent::mouseWasClicked>)
        .def("getNumberOfClicks", of<&MouseEvent::getNumberOfClicks>)
        .def("getLengthOfMousePress", of<&MouseEvent::getLengthOfMousePress>)
        .def("getScreenX", onScreen<&MouseEvent::getScreenX>)
        .def("getScreenY", onScreen<&MouseEvent::getScreenY>)
        .def("getMouseDownScreenX", onScreen<&MouseEvent::getMouseDownScreenX>)
        .def("getMouseDownScreenY", onScreen<&MouseEvent::getMouseDownScreenY>)
        .def("getMouseDownPosition", pointOf<&MouseEvent::getMouseDownPosition>)
        .def("getOffsetFromDragStart", pointOf<&MouseEvent::getOffsetFromDragStart>)
        .def("getPosition", pointOf<&MouseEvent::getPosition>)
        .def("getScreenPosition", screenPointOf<&MouseEvent::getScreenPosition>)
        .def("getMouseDownScreenPosition", screenPointOf<&MouseEvent::getMouseDownScreenPosition>);

    luabind::module(state)[event];
}

void registerMouseCursor(lua_State* state)
{
    using luabind::def;
    using luabind::value;

    luabind::class_<MouseCursor> cursor("MouseCursor");
    // The standard cursor type is an enum, which luabind takes from a Lua number, so
    // `MouseCursor(3)` is the wait cursor; the constants must therefore match the framework's
    // enumerators. With an image, the two integers are the hot spot, and the float in the longer
    // form is the image's scale.
    cursor.def(luabind::constructor<>())
        .def(luabind::constructor<MouseCursor::StandardCursorType>())
        .def(luabind::constructor<const juce::Image&, int, int>())
        .def(luabind::constructor<const juce::Image&, int, int, float>())
        .def(luabind::constructor<const MouseCursor&>())
        .scope[def("showWaitCursor", showWaitCursor), def("hideWaitCursor", hideWaitCursor)]
        .enum_("constants")[value("ParentCursor", 0), value("NoCursor", 1), value("NormalCursor", 2),
                            value("WaitCursor", 3)];

    luabind::module(state)[cursor];
}

void registerKeyPress(lua_State* state)
{
    using luabind::def;
    using luabind::value;

    luabind::class_<KeyPress> key("KeyPress");
    // Two constructors take one argument and are told apart by its type: a KeyPress is copied, a
    // number is a key code without modifiers. The functions in `scope` are called on the class,
    // without an instance: isKeyCurrentlyDown tests a key code alone, while isCurrentlyDown on an
    // instance also compares the modifiers.
    key.def(luabind::constructor<>())
        .def(luabind::constructor<const KeyPress&>())
        .def(luabind::constructor<int>())
        .def(luabind::constructor<int, ModifierKeys, juce::juce_wchar>())
        .scope[def("isKeyCurrentlyDown", isKeyCurrentlyDown), def("createFromDescription", createFromDescription)]
        .def("isValid", bindable(&KeyPress::isValid))
        .def("getKeyCode", bindable(&KeyPress::getKeyCode))
        .def("getModifiers", bindable(&KeyPress::getModifiers))
        .def("getTextCharacter", bindable(&KeyPress::getTextCharacter))
        .def("isKeyCode", bindable(&KeyPress::isKeyCode))
        .def("getTextDescription", &KeyPress::getTextDescription)
        .def("getTextDescriptionWithIcons", &KeyPress::getTextDescriptionWithIcons)
        .def("isCurrentlyDown", &KeyPress::isCurrentlyDown)
        .enum_("constants")[value("spaceKey", 32), value("escapeKey", 27), value("returnKey", 13), value("tabKey", 9),
                            value("deleteKey", 65582), value("backspaceKey", 8), value("insertKey", 65581),
                            value("upKey", 65574), value("downKey", 65576), value("leftKey", 65573),
                            value("rightKey", 65575)];

    luabind::module(state)[key];
}
