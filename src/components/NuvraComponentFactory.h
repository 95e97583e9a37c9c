#pragma once

#include "shared/Juce.h"

class NuvraComponent;
class NuvraModulator;

/** Every panel control is made here, from the text of its uiType. A control type is one file pair and one line of the
    type table in NuvraComponentFactory.cpp; types without their own class yet get the stand-in control. */
namespace NuvraComponentFactory
{
/** The control that the tree's uiType names, restored from the tree. Null when the tree is invalid or has no uiType. */
std::unique_ptr<NuvraComponent> createComponent(const juce::ValueTree& componentTree, NuvraModulator& owner);

/** Never null: a type outside the table gives the custom component. */
std::unique_ptr<NuvraComponent> createComponentOfType(const juce::Identifier& type, NuvraModulator& owner);

/** The type whose class the control is; uiNone for none of them. */
juce::Identifier getComponentType(const NuvraComponent* component);

/** Groups and tabs, which the editor treats together with the controls they hold. */
bool isContainerComponent(const NuvraComponent* component);

/** The types that carry no value, whose modulators get no host parameter. */
bool isStaticComponentType(const juce::Identifier& type);

/** "Add component" with a submenu per kind; the item ids are those of menuIdToType. */
juce::PopupMenu getAddComponentMenu(bool itemsEnabled);

/** The type of an item of the "Add component" menu; null for any other id. */
const juce::Identifier* menuIdToType(int itemId);

/** "horizontalKeyboard" 0, "verticalKeyboardFacingLeft" 1, "verticalKeyboardFacingRight" 2; anything else 0. */
int keyboardOrientationFromString(const juce::String& text);

/** The framework's slider style of that exact name; anything else is a rotary with vertical drag. */
int sliderStyleFromString(const juce::String& text);
} // namespace NuvraComponentFactory
