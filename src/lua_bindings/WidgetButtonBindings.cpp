#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaWidgets.h"
#include "lua_bindings/MessageThreadCalls.h"

namespace
{
using juce::Button;

void setCommandToTrigger(Button& button, LuaNil, int commandID, bool generateTooltip)
{
    button.setCommandToTrigger(nullptr, commandID, generateTooltip);
}

juce::String getTooltip(Button& button)
{
    return button.getTooltip();
}
} // namespace

void registerJuceButton(lua_State* state)
{
    luabind::class_<Button, luabind::bases<juce::Component, juce::SettableTooltipClient>> button("Button");
    button.def("__init", noConstructor)
        .def("setButtonText", &Button::setButtonText)
        .def("getButtonText", &Button::getButtonText)
        .def("isDown", bindable(&Button::isDown))
        .def("isOver", bindable(&Button::isOver))
        .def("setToggleState", static_cast<void (Button::*)(bool, juce::NotificationType)>(&Button::setToggleState))
        .def("getToggleState", bindable(&Button::getToggleState))
        .def("getToggleStateValue", bindable(&Button::getToggleStateValue))
        .def("setClickingTogglesState", bindable(&Button::setClickingTogglesState))
        .def("getClickingTogglesState", bindable(&Button::getClickingTogglesState))
        .def("setRadioGroupId", &Button::setRadioGroupId)
        .def("getRadioGroupId", bindable(&Button::getRadioGroupId))
        .def("addListener", noWidgetListener<Button>)
        .def("removeListener", noWidgetListener<Button>)
        .def("triggerClick", &Button::triggerClick)
        .def("setCommandToTrigger", setCommandToTrigger)
        .def("getCommandID", bindable(&Button::getCommandID))
        .def("addShortcut", &Button::addShortcut)
        .def("clearShortcuts", &Button::clearShortcuts)
        .def("isRegisteredForShortcut", &Button::isRegisteredForShortcut)
        .def("setRepeatSpeed", bindable(&Button::setRepeatSpeed))
        .def("setTriggeredOnMouseDown", bindable(&Button::setTriggeredOnMouseDown))
        .def("getMillisecondsSinceButtonDown", bindable(&Button::getMillisecondsSinceButtonDown))
        .def("setTooltip", &Button::setTooltip)
        .def("getTooltip", getTooltip)
        .def("setConnectedEdges", &Button::setConnectedEdges)
        .def("getConnectedEdgeFlags", bindable(&Button::getConnectedEdgeFlags))
        .def("isConnectedOnLeft", bindable(&Button::isConnectedOnLeft))
        .def("isConnectedOnRight", bindable(&Button::isConnectedOnRight))
        .def("isConnectedOnTop", bindable(&Button::isConnectedOnTop))
        .def("isConnectedOnBottom", bindable(&Button::isConnectedOnBottom))
        .def("setState", &Button::setState);

    luabind::module(state)[luabind::class_<juce::SettableTooltipClient>("SettableTooltipClient"),
                           enumerationName<0>("ButtonState"), button];
}

void registerJuceTextButton(lua_State* state)
{
    luabind::class_<juce::TextButton, Button> button("TextButton");
    button.def(luabind::constructor<const juce::String&>())
        .def(luabind::constructor<const juce::String&, const juce::String&>());

    luabind::module(state)[button];
}

void registerJuceToggleButton(lua_State* state)
{
    luabind::class_<juce::ToggleButton, Button> button("ToggleButton");
    button.def(luabind::constructor<>())
        .def(luabind::constructor<const juce::String&>())
        .def("changeWidthToFitText", &juce::ToggleButton::changeWidthToFitText);

    luabind::module(state)[button];
}

void registerGroupComponent(lua_State* state)
{
    using juce::GroupComponent;

    luabind::class_<GroupComponent> group("GroupComponent");
    group.def(luabind::constructor<const juce::String&, const juce::String&>())
        .def("setText", &GroupComponent::setText)
        .def("getText", &GroupComponent::getText);

    luabind::module(state)[group];
    guardFrameworkClass(state, typeid(GroupComponent));
}
