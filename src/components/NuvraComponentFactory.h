#pragma once

#include "shared/Juce.h"

class NuvraComponent;
class NuvraModulator;

namespace NuvraComponentFactory
{
/** The control that the tree's uiType names, restored from the tree. Null when the tree has no uiType. */
std::unique_ptr<NuvraComponent> createComponent(const juce::ValueTree& componentTree, NuvraModulator& owner);

/** Never null, whatever the type. */
std::unique_ptr<NuvraComponent> createComponentOfType(const juce::Identifier& type, NuvraModulator& owner);

/** The types that carry no value, whose modulators get no host parameter. */
bool isStaticComponentType(const juce::Identifier& type);
} // namespace NuvraComponentFactory
