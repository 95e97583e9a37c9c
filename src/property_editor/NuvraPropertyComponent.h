#pragma once

#include "property_editor/LabelLayout.h"
#include "shared/Juce.h"

#include <memory>

class NuvraPanel;
class NuvraPropertyChild;

enum class NuvraPropertyType
{
    Numeric,
    Text,
    MultiLine,
    MultiLineSmall,
    Bool,
    VarNumeric,
    VarText,
    Colour,
    Font,
    MultiMidi,
    SysEx,
    LuaMethod,
    ActionButton,
    Expression,
    UnknownProperty,
    ReadOnly,
    FileProperty,
    Timestamp,
    ModulatorList
};

/** The names are exact; any other one gives Text. */
NuvraPropertyType propertyTypeFromName(const juce::String& typeName);

/** One row of a property panel: a label, and the editor that the property's definition asks for. With an owner panel,
    edits can be undone.
*/
class NuvraPropertyComponent : public juce::PropertyComponent
{
public:
    NuvraPropertyComponent(const juce::Identifier& propertyName, juce::ValueTree propertyTree,
                           const juce::ValueTree& definition, NuvraPanel* owner, const juce::StringArray& choiceTexts,
                           const juce::StringArray& choiceValues);
    ~NuvraPropertyComponent() override;

    const juce::String& getLabelText() const { return labelText; }

    /** The label's lines as the row draws them while the mouse is elsewhere. */
    const LabelLayout& getLabelLayout() const { return label; }

    void refresh() override;
    void resized() override;
    void paint(juce::Graphics& g) override;

private:
    juce::Rectangle<float> getLabelArea();
    LabelLayout layOutLabelText(bool underlined);

    juce::String labelText;
    LabelLayout label;
    std::unique_ptr<NuvraPropertyChild> editor;
};
