#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaWidgets.h"

namespace
{
using juce::ComboBox;
using juce::Label;
using Select = void (ComboBox::*)(int, juce::NotificationType);

LuaComponentPointer<juce::Component> attachedComponent(const Label& label)
{
    return guardedComponent(label.getAttachedComponent());
}
} // namespace

void registerJuceLabel(lua_State* state)
{
    using luabind::value;

    luabind::class_<Label, juce::Component> label("Label");
    label.def("__init", noConstructor)
        .def("setText", &Label::setText)
        .def("getText", &Label::getText)
        .def("getTextValue", bindable(&Label::getTextValue))
        .def("setFont", &Label::setFont)
        .def("getFont", bindable(&Label::getFont))
        .def("setJustificationType", &Label::setJustificationType)
        .def("getJustificationType", bindable(&Label::getJustificationType))
        .def("setBorderSize", &Label::setBorderSize)
        .def("attachToComponent", &Label::attachToComponent)
        .def("getAttachedComponent", attachedComponent)
        .def("isAttachedOnLeft", bindable(&Label::isAttachedOnLeft))
        .def("setMinimumHorizontalScale", &Label::setMinimumHorizontalScale)
        .def("getMinimumHorizontalScale", bindable(&Label::getMinimumHorizontalScale))
        .def("addListener", noWidgetListener<Label>)
        .def("removeListener", noWidgetListener<Label>)
        .def("setEditable", &Label::setEditable)
        .def("isEditableOnSingleClick", bindable(&Label::isEditableOnSingleClick))
        .def("isEditableOnDoubleClick", bindable(&Label::isEditableOnDoubleClick))
        .def("doesLossOfFocusDiscardChanges", bindable(&Label::doesLossOfFocusDiscardChanges))
        .def("isEditable", bindable(&Label::isEditable))
        .def("showEditor", &Label::showEditor)
        .def("hideEditor", &Label::hideEditor)
        .def("isBeingEdited", bindable(&Label::isBeingEdited))
        // The first name ends in a blank, as scripts written for it expect.
        .enum_(
            "constants")[value("backgroundColourId ", Label::backgroundColourId),
                         value("textColourId", Label::textColourId), value("outlineColourId", Label::outlineColourId)];

    luabind::module(state)[label];
}

void registerJuceComboBox(lua_State* state)
{
    using juce::NotificationType;

    luabind::class_<ComboBox, juce::Component> combo("ComboBox");
    combo.def(luabind::constructor<>())
        .def(luabind::constructor<const juce::String&>())
        .def("setEditableText", &ComboBox::setEditableText)
        .def("isTextEditable", bindable(&ComboBox::isTextEditable))
        .def("setJustificationType", &ComboBox::setJustificationType)
        .def("getJustificationType", bindable(&ComboBox::getJustificationType))
        .def("addItem", &ComboBox::addItem)
        .def("addItemList", &ComboBox::addItemList)
        .def("addSeparator", &ComboBox::addSeparator)
        .def("addSectionHeading", &ComboBox::addSectionHeading)
        .def("setItemEnabled", &ComboBox::setItemEnabled)
        .def("isItemEnabled", bindable(&ComboBox::isItemEnabled))
        .def("changeItemText", &ComboBox::changeItemText)
        .def("clear", static_cast<void (ComboBox::*)(juce::NotificationType)>(&ComboBox::clear))
        .def("getNumItems", bindable(&ComboBox::getNumItems))
        .def("getItemText", &ComboBox::getItemText)
        .def("getItemId", bindable(&ComboBox::getItemId))
        .def("indexOfItemId", bindable(&ComboBox::indexOfItemId))
        .def("getSelectedId", bindable(&ComboBox::getSelectedId))
        .def("getSelectedIdAsValue", &ComboBox::getSelectedIdAsValue)
        .def("setSelectedId", static_cast<Select>(&ComboBox::setSelectedId))
        .def("getSelectedItemIndex", &ComboBox::getSelectedItemIndex)
        .def("setSelectedItemIndex", static_cast<Select>(&ComboBox::setSelectedItemIndex))
        .def("getText", &ComboBox::getText)
        .def("setText",
             static_cast<void (ComboBox::*)(const juce::String&, juce::NotificationType)>(&ComboBox::setText))
        .def("showEditor", &ComboBox::showEditor)
        .def("showPopup", &ComboBox::showPopup)
        .def("addListener", noWidgetListener<ComboBox>)
        .def("removeListener", noWidgetListener<ComboBox>)
        .def("setTextWhenNothingSelected", &ComboBox::setTextWhenNothingSelected)
        .def("getTextWhenNothingSelected", &ComboBox::getTextWhenNothingSelected)
        .def("setTextWhenNoChoicesAvailable", &ComboBox::setTextWhenNoChoicesAvailable)
        .def("setTooltip", &ComboBox::setTooltip);

    luabind::module(state)[combo];
}
