#include "property_editor/NuvraPropertyComponent.h"

#include "ids/NuvraIDManager.h"
#include "ids/NuvraIdentifiers.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelUndoManager.h"
#include "property_editor/PlainEditors.h"
#include "property_editor/TextEditors.h"

namespace
{
using Type = NuvraPropertyType;

int getRowHeight(Type type)
{
    switch (type)
    {
    case Type::UnknownProperty: return 25;
    case Type::MultiLine: return 96;
    case Type::MultiLineSmall: return 64;
    default: return 36;
    }
}

std::unique_ptr<NuvraPropertyChild> createEditor(Type type, const juce::Value& value, const juce::ValueTree& definition,
                                                 const juce::StringArray& choiceTexts,
                                                 const juce::StringArray& choiceValues)
{
    switch (type)
    {
    case Type::Numeric:
        return std::make_unique<NuvraSliderPropertyComponent>(value, definition.getProperty("min", 0),
                                                              definition.getProperty("max", 127),
                                                              definition.getProperty("int", 1));
    case Type::Bool: return std::make_unique<NuvraBooleanPropertyComponent>(value, definition["defaults"]);
    case Type::VarNumeric:
    case Type::VarText:
        return std::make_unique<NuvraChoicePropertyComponent>(value, choiceTexts, choiceValues,
                                                              type == Type::VarNumeric);
    case Type::FileProperty: return std::make_unique<NuvraFileProperty>(value);
    case Type::UnknownProperty: return std::make_unique<NuvraUnknownPropertyComponent>(value);
    case Type::Text: return std::make_unique<NuvraTextPropertyComponent>(value, 1024, false, false);
    case Type::MultiLine: return std::make_unique<NuvraTextPropertyComponent>(value, 32768, true, false);
    case Type::MultiLineSmall: return std::make_unique<NuvraTextPropertyComponent>(value, 8192, true, false);

    // ReadOnly, and the types that have no editor of their own yet.
    default: return std::make_unique<NuvraTextPropertyComponent>(value, 1024, false, true);
    }
}
} // namespace

NuvraPropertyType propertyTypeFromName(const juce::String& typeName)
{
    // In the order of the enumeration.
    static const juce::StringArray names{
        "Numeric",         "Text",     "MultiLine",    "MultiLineSmall", "Bool",         "VarNumeric",   "VarText",
        "Colour",          "Font",     "MultiMidi",    "SysEx",          "LuaMethod",    "ActionButton", "Expression",
        "UnknownProperty", "ReadOnly", "FileProperty", "Timestamp",      "ModulatorList"};

    const int index = names.indexOf(typeName);
    return index < 0 ? Type::Text : static_cast<Type>(index);
}

NuvraPropertyComponent* NuvraIDManager::createComponentForProperty(const juce::Identifier& propertyName,
                                                                   const juce::ValueTree& propertyTree,
                                                                   NuvraPanel* owner,
                                                                   const juce::StringArray* choiceTexts,
                                                                   const juce::StringArray* choiceValues) const
{
    const auto definition = getDefinition(propertyName);
    const auto isGiven = [](const juce::StringArray* list) { return list != nullptr && !list->isEmpty(); };

    return new NuvraPropertyComponent(propertyName, propertyTree, definition, owner,
                                      isGiven(choiceTexts) ? *choiceTexts : getChoiceTexts(definition),
                                      isGiven(choiceValues) ? *choiceValues : getChoiceValues(definition));
}

NuvraPropertyComponent::NuvraPropertyComponent(const juce::Identifier& propertyName, juce::ValueTree propertyTree,
                                               const juce::ValueTree& definition, NuvraPanel* owner,
                                               const juce::StringArray& choiceTexts,
                                               const juce::StringArray& choiceValues)
    : juce::PropertyComponent(propertyName.toString())
{
    const bool showsIds = owner != nullptr && owner->getProperty(Ids::panelPropertyDisplayIDs);
    labelText = definition.isValid() && !showsIds ? definition["text"].toString() : propertyName.toString();

    const auto type = definition.isValid() ? propertyTypeFromName(definition["type"]) : Type::UnknownProperty;
    setPreferredHeight(getRowHeight(type));

    const auto value =
        propertyTree.getPropertyAsValue(propertyName, owner != nullptr ? owner->getUndoManager() : nullptr);
    editor = createEditor(type, value, definition, choiceTexts, choiceValues);
    editor->refresh();
    addAndMakeVisible(*editor);
    setRepaintsOnMouseActivity(true);
}

NuvraPropertyComponent::~NuvraPropertyComponent() = default;

void NuvraPropertyComponent::refresh()
{
    editor->refresh();
}

void NuvraPropertyComponent::paint(juce::Graphics& g)
{
    const int labelWidth = getLookAndFeel().getPropertyComponentContentPosition(*this).getX();
    getLookAndFeel().drawPropertyComponentBackground(g, labelWidth, getHeight(), *this);

    juce::Font font;
    font.setUnderline(isMouseOver());
    g.setFont(font);
    g.setColour(findColour(labelTextColourId));
    g.drawFittedText(labelText, 6, 0, labelWidth - 12, getHeight(), juce::Justification::centredLeft, 2, 1.0f);
}
