#include "lua/bindings/LuaGuardedPointer.h"
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "lua_bindings/LuaPoints.h"

// The constants are fixed numbers: scripts written elsewhere test these values, whatever this platform's flags are.

namespace
{
using juce::KeyPress;
using juce::ModifierKeys;
using juce::MouseCursor;
using juce::MouseEvent;

LuaComponentPointer<juce::Component> eventComponent(const MouseEvent& event)
{
    return guardedComponent(event.eventComponent);
}

LuaComponentPointer<juce::Component> originalComponent(const MouseEvent& event)
{
    return guardedComponent(event.originalComponent);
}

ModifierKeys mods(const MouseEvent& event)
{
    return event.mods;
}

juce::Time eventTime(const MouseEvent& event)
{
    return event.eventTime;
}

template <auto position>
juce::Point<float> pointOf(const MouseEvent& event)
{
    return toLuaPoint((event.*position)());
}

juce::Point<float> offsetFromDragStart(const MouseEvent& event)
{
    return toLuaPoint(event.getOffsetFromDragStart());
}

void showWaitCursor()
{
    MouseCursor::showWaitCursor();
}

void hideWaitCursor()
{
    MouseCursor::hideWaitCursor();
}

ModifierKeys currentModifiers()
{
    return ModifierKeys::getCurrentModifiers();
}

ModifierKeys currentModifiersRealtime()
{
    return ModifierKeys::getCurrentModifiersRealtime();
}

bool isKeyCurrentlyDown(int keyCode)
{
    return KeyPress::isKeyCurrentlyDown(keyCode);
}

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
    // A script may keep its copy of an event: the components it names are handed out guarded.
    luabind::class_<MouseEvent> event("MouseEvent");
    event.def_readonly("x", &MouseEvent::x)
        .def_readonly("y", &MouseEvent::y)
        .property("mods", mods)
        .property("eventTime", eventTime)
        .property("eventComponent", eventComponent)
        .property("originalComponent", originalComponent)
        .def("getMouseDownX", bindable(&MouseEvent::getMouseDownX))
        .def("getMouseDownY", bindable(&MouseEvent::getMouseDownY))
        .def("getDistanceFromDragStart", bindable(&MouseEvent::getDistanceFromDragStart))
        .def("getDistanceFromDragStartX", bindable(&MouseEvent::getDistanceFromDragStartX))
        .def("getDistanceFromDragStartY", bindable(&MouseEvent::getDistanceFromDragStartY))
        .def("mouseWasClicked", bindable(&MouseEvent::mouseWasClicked))
        .def("getNumberOfClicks", bindable(&MouseEvent::getNumberOfClicks))
        .def("getLengthOfMousePress", bindable(&MouseEvent::getLengthOfMousePress))
        .def("getScreenX", bindable(&MouseEvent::getScreenX))
        .def("getScreenY", bindable(&MouseEvent::getScreenY))
        .def("getMouseDownScreenX", bindable(&MouseEvent::getMouseDownScreenX))
        .def("getMouseDownScreenY", bindable(&MouseEvent::getMouseDownScreenY))
        .def("getMouseDownPosition", pointOf<&MouseEvent::getMouseDownPosition>)
        .def("getOffsetFromDragStart", offsetFromDragStart)
        .def("getPosition", pointOf<&MouseEvent::getPosition>)
        .def("getScreenPosition", pointOf<&MouseEvent::getScreenPosition>)
        .def("getMouseDownScreenPosition", pointOf<&MouseEvent::getMouseDownScreenPosition>);

    luabind::module(state)[event];
}

void registerMouseCursor(lua_State* state)
{
    using luabind::def;
    using luabind::value;

    luabind::class_<MouseCursor> cursor("MouseCursor");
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
