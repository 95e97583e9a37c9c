#pragma once

#include "shared/Juce.h"

/** A component's own colours, as Component::setColour, findColour and isColourSpecified keep them, for less. The
    framework names the property that holds a colour anew from its id on each of those calls, through the global
    string pool; a knob sets and reads dozens while it is made. Here the names of the ids that the slider widgets use
    are taken once from the framework itself; any other id goes to the framework's own call. Message thread only, as
    components are.
*/
namespace NuvraColourKeys
{
/** Component::setColour: colourChanged only when the colour is new. */
void setColour(juce::Component& component, int colourId, juce::Colour colour);

/** Component::findColour without inheriting from the parent: the component's own colour, else its look's. */
juce::Colour findColour(const juce::Component& component, int colourId);

bool isColourSpecified(const juce::Component& component, int colourId);

/** The name of the property that holds the colour, as the framework names it; null for an id the table above does not
    hold. For a set of colours made in one go. */
const juce::Identifier* propertyName(int colourId);
} // namespace NuvraColourKeys
