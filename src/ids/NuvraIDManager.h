#pragma once

#include "shared/Juce.h"

class NuvraPanel;
class NuvraPropertyComponent;

/** What is known about each property beyond its name (its label, editor type, range and choices),
    and the list of MIDI manufacturers. Message thread only; the trees are shared and must not be changed.

    The embedded documents are parsed when first asked for: an instance whose editors are never
    opened does not need them.
*/
class NuvraIDManager
{
public:
    /** One "id" child per definition, then the constants. Panels store positions in this tree. */
    juce::ValueTree getIdsTree() const;

    /** One "const" child (name, value) per shared choice list. */
    juce::ValueTree getConstantsTree() const;

    /** One "vendor" child (name, id) per manufacturer, sorted by name. */
    juce::ValueTree getVendorsTree() const;

    /** The first definition of this property; an invalid tree when it has none. */
    juce::ValueTree getDefinition(const juce::Identifier& propertyName) const;

    /** The position of getDefinition(), from 0; -1 when there is none. */
    int getDefinitionIndex(const juce::Identifier& propertyName) const;

    /** The property defined at this position; empty when out of range. */
    juce::String getDefinitionName(int index) const;

    /** The texts offered by a definition's "defaults", and the values they store, in the same order. */
    juce::StringArray getChoiceTexts(const juce::ValueTree& definition) const;
    juce::StringArray getChoiceValues(const juce::ValueTree& definition) const;

    /** A property editor row, owned by the caller. The panel may be null; null or empty choices are
        taken from the definition. Defined with the property editor.
    */
    NuvraPropertyComponent* createComponentForProperty(const juce::Identifier& propertyName,
                                                       const juce::ValueTree& propertyTree, NuvraPanel* owner,
                                                       const juce::StringArray* choiceTexts = nullptr,
                                                       const juce::StringArray* choiceValues = nullptr) const;

private:
    enum class ChoicePart
    {
        text,
        value
    };

    juce::StringArray getChoices(const juce::ValueTree& definition, ChoicePart) const;

    mutable juce::ValueTree ids, vendors;
};
