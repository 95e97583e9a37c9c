#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaWidgets.h"

namespace
{
using juce::Slider;
using Nudge = void (Slider::*)(double, juce::NotificationType, bool);

LuaComponentPointer<juce::Component> currentPopupDisplay(const Slider& slider)
{
    return guardedComponent(slider.getCurrentPopupDisplay());
}
} // namespace

void registerJuceSlider(lua_State* state)
{
    using luabind::value;

    luabind::class_<Slider, juce::Component> slider("Slider");
    slider.def("__init", noConstructor)
        .def("setSliderStyle", &Slider::setSliderStyle)
        .def("getSliderStyle", bindable(&Slider::getSliderStyle))
        .def("setRotaryParameters", static_cast<void (Slider::*)(float, float, bool)>(&Slider::setRotaryParameters))
        .def("setMouseDragSensitivity", &Slider::setMouseDragSensitivity)
        .def("getMouseDragSensitivity", bindable(&Slider::getMouseDragSensitivity))
        .def("setVelocityBasedMode", &Slider::setVelocityBasedMode)
        .def("getVelocityBasedMode", bindable(&Slider::getVelocityBasedMode))
        .def("setVelocityModeParameters", &Slider::setVelocityModeParameters)
        .def("getVelocitySensitivity", bindable(&Slider::getVelocitySensitivity))
        .def("getVelocityThreshold", bindable(&Slider::getVelocityThreshold))
        .def("getVelocityOffset", bindable(&Slider::getVelocityOffset))
        .def("getVelocityModeIsSwappable", bindable(&Slider::getVelocityModeIsSwappable))
        .def("setSkewFactor", &Slider::setSkewFactor)
        .def("setSkewFactorFromMidPoint", &Slider::setSkewFactorFromMidPoint)
        .def("getSkewFactor", bindable(&Slider::getSkewFactor))
        .def("setIncDecButtonsMode", &Slider::setIncDecButtonsMode)
        .def("setTextBoxStyle", &Slider::setTextBoxStyle)
        .def("getTextBoxPosition", bindable(&Slider::getTextBoxPosition))
        .def("getTextBoxWidth", bindable(&Slider::getTextBoxWidth))
        .def("getTextBoxHeight", bindable(&Slider::getTextBoxHeight))
        .def("setTextBoxIsEditable", &Slider::setTextBoxIsEditable)
        .def("isTextBoxEditable", bindable(&Slider::isTextBoxEditable))
        .def("showTextBox", &Slider::showTextBox)
        .def("hideTextBox", &Slider::hideTextBox)
        .def("setValue", static_cast<void (Slider::*)(double, juce::NotificationType)>(&Slider::setValue))
        .def("getValue", &Slider::getValue)
        .def("getValueObject", bindable(&Slider::getValueObject))
        .def("setRange", static_cast<void (Slider::*)(double, double, double)>(&Slider::setRange))
        .def("getMaximum", bindable(&Slider::getMaximum))
        .def("getMinimum", bindable(&Slider::getMinimum))
        .def("getInterval", bindable(&Slider::getInterval))
        .def("getMinValue", &Slider::getMinValue)
        .def("getMinValueObject", bindable(&Slider::getMinValueObject))
        .def("setMinValue", static_cast<Nudge>(&Slider::setMinValue))
        .def("getMaxValue", &Slider::getMaxValue)
        .def("getMaxValueObject", bindable(&Slider::getMaxValueObject))
        .def("setMaxValue", static_cast<Nudge>(&Slider::setMaxValue))
        .def("setMinAndMaxValues",
             static_cast<void (Slider::*)(double, double, juce::NotificationType)>(&Slider::setMinAndMaxValues))
        .def("addListener", noWidgetListener<Slider>)
        .def("removeListener", noWidgetListener<Slider>)
        .def("setDoubleClickReturnValue", &Slider::setDoubleClickReturnValue)
        .def("getDoubleClickReturnValue", bindable(&Slider::getDoubleClickReturnValue))
        .def("setChangeNotificationOnlyOnRelease", &Slider::setChangeNotificationOnlyOnRelease)
        .def("setSliderSnapsToMousePosition", &Slider::setSliderSnapsToMousePosition)
        .def("getSliderSnapsToMousePosition", bindable(&Slider::getSliderSnapsToMousePosition))
        .def("setPopupDisplayEnabled", &Slider::setPopupDisplayEnabled)
        .def("getCurrentPopupDisplay", currentPopupDisplay)
        .def("setPopupMenuEnabled", &Slider::setPopupMenuEnabled)
        .def("setScrollWheelEnabled", &Slider::setScrollWheelEnabled)
        .def("getThumbBeingDragged", bindable(&Slider::getThumbBeingDragged))
        .def("startedDragging", &Slider::startedDragging)
        .def("stoppedDragging", &Slider::stoppedDragging)
        .def("valueChanged", &Slider::valueChanged)
        .def("getValueFromText", &Slider::getValueFromText)
        .def("getTextFromValue", &Slider::getTextFromValue)
        .def("setTextValueSuffix", &Slider::setTextValueSuffix)
        .def("getTextValueSuffix", &Slider::getTextValueSuffix)
        .def("proportionOfLengthToValue", &Slider::proportionOfLengthToValue)
        .def("valueToProportionOfLength", &Slider::valueToProportionOfLength)
        .def("getPositionOfValue", &Slider::getPositionOfValue)
        .def("updateText", &Slider::updateText)
        .def("isHorizontal", bindable(&Slider::isHorizontal))
        .def("isVertical", bindable(&Slider::isVertical))
        .enum_("constants")[value("LinearHorizontal", 0), value("LinearVertical", 1), value("LinearBar", 2),
                            value("LinearBarVertical", 3), value("Rotary", 4), value("RotaryHorizontalDrag", 5),
                            value("RotaryVerticalDrag", 6), value("RotaryHorizontalVerticalDrag", 7),
                            value("IncDecButtons", 8), value("TwoValueHorizontal", 9), value("TwoValueVertical", 10),
                            value("ThreeValueHorizontal", 11), value("ThreeValueVertical", 12)]
        .enum_("textBoxPosition")[value("NoTextBox", 0), value("TextBoxLeft", 1), value("TextBoxRight", 2),
                                  value("TextBoxAbove", 3), value("TextBoxBelow", 4)]
        .enum_("dragMode")[value("notDragging", 0), value("absoluteDrag", 1), value("velocityDrag", 2)];

    luabind::module(state)[enumerationName<1>("NotificationType"), slider];
}
