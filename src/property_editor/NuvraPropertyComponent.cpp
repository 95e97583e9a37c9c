#include "property_editor/NuvraPropertyComponent.h"

#include "ids/NuvraIDManager.h"
#include "ids/NuvraIdentifiers.h"
#include "midi/NuvraMidiMessageType.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelUndoManager.h"
#include "plugin/NuvraManager.h"
#include "property_editor/ChooserEditors.h"
#include "property_editor/NuvraColourEditorComponent.h"
#include "property_editor/NuvraFontPropertyComponent.h"
#include "property_editor/NuvraMultiMidiPropertyComponent.h"
#include "property_editor/NuvraSysExPropertyComponent.h"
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
    case Type::MultiLineSmall:
    case Type::Expression: return 64;
    case Type::MultiMidi: return 128;
    default: return 36;
    }
}

/** What an editor may need to know of its row. */
struct EditorContext
{
    Type type;
    juce::Value value;
    juce::ValueTree tree, definition;
    juce::Identifier propertyName;
    juce::String labelText;
    NuvraPanel* owner;
    const juce::StringArray& choiceTexts;
    const juce::StringArray& choiceValues;
};

/** What a user's edit of a number may write, beyond the range of its definition. */
NuvraSliderPropertyComponent::Rules numberRules(const EditorContext& row, juce::Range<double> defined)
{
    NuvraSliderPropertyComponent::Rules rules;
    rules.name = row.labelText;
    auto tree = row.tree;
    const auto& property = row.propertyName;

    if (property == Ids::midiMessageNuvraNumber)
    {
        // The message carries its number in one data byte: more would be cut to 7 bits as it goes out.
        rules.range = [tree, defined]
        {
            const int type = tree.getProperty(Ids::midiMessageType, -1);
            const bool oneByte = type == CC || type == Aftertouch || type == NoteOn || type == NoteOff;
            return oneByte ? juce::Range<double>(0.0, 127.0) : defined;
        };
    }
    else if (property == Ids::uiSliderMin || property == Ids::uiSliderMax)
    {
        // The range of a slider is never left empty or inverted.
        const bool isMinimum = property == Ids::uiSliderMin;
        rules.refusal = [tree, isMinimum](double candidate) -> juce::String
        {
            const auto& other = isMinimum ? Ids::uiSliderMax : Ids::uiSliderMin;
            if (!tree.hasProperty(other))
                return {};

            const double limit = tree[other];
            if (isMinimum && candidate >= limit)
                return "The minimum must be below the maximum, " + NuvraSliderPropertyComponent::numberText(limit) +
                       ".";
            if (!isMinimum && candidate <= limit)
                return "The maximum must be above the minimum, " + NuvraSliderPropertyComponent::numberText(limit) +
                       ".";
            return {};
        };
    }
    else if (property == Ids::uiSliderInterval)
    {
        rules.refusal = [](double candidate) -> juce::String
        { return candidate < 0.0 ? "The step cannot be below 0 (0 takes the whole range in one step)." : ""; };
    }

    return rules;
}

std::unique_ptr<NuvraPropertyChild> createEditor(const EditorContext& row)
{
    const auto& value = row.value;

    switch (row.type)
    {
    case Type::Numeric:
    {
        const double minimum = row.definition.getProperty("min", 0), maximum = row.definition.getProperty("max", 127);
        return std::make_unique<NuvraSliderPropertyComponent>(
            value, minimum, maximum, row.definition.getProperty("int", 1),
            numberRules(row, {minimum, juce::jmax(minimum, maximum)}));
    }
    case Type::Bool: return std::make_unique<NuvraBooleanPropertyComponent>(value, row.definition["defaults"]);
    case Type::VarNumeric:
    case Type::VarText:
        return std::make_unique<NuvraChoicePropertyComponent>(value, row.choiceTexts, row.choiceValues,
                                                              row.type == Type::VarNumeric);
    case Type::Colour: return std::make_unique<NuvraColourPropertyComponent>(value);
    case Type::MultiMidi: return std::make_unique<NuvraMultiMidiPropertyComponent>(value);
    case Type::SysEx:
        return std::make_unique<NuvraSysExPropertyComponent>(value, row.tree, row.propertyName, row.owner);
    case Type::LuaMethod: return std::make_unique<NuvraLuaMethodProperty>(value, row.propertyName, row.owner);
    case Type::ActionButton: return std::make_unique<NuvraButtonPropertyComponent>(value, row.labelText);
    case Type::Expression: return std::make_unique<NuvraExpressionProperty>(value);
    case Type::FileProperty: return std::make_unique<NuvraFileProperty>(value);
    case Type::Timestamp: return std::make_unique<NuvraTimestampProperty>(value);
    case Type::UnknownProperty: return std::make_unique<NuvraUnknownPropertyComponent>(value);
    case Type::MultiLine: return std::make_unique<NuvraTextPropertyComponent>(value, 32768, true, false);
    case Type::MultiLineSmall: return std::make_unique<NuvraTextPropertyComponent>(value, 8192, true, false);
    case Type::ReadOnly: return std::make_unique<NuvraTextPropertyComponent>(value, 1024, false, true);

    // Fonts and modulators are the panel's; a row without one edits the text.
    case Type::Font:
        if (row.owner != nullptr)
            return std::make_unique<NuvraFontPropertyComponent>(value, row.owner->getManager().getFontManager());
        break;
    case Type::ModulatorList:
        if (row.owner != nullptr)
            return std::make_unique<NuvraModulatorListProperty>(value, *row.owner);
        break;
    case Type::Text: break;
    }

    return std::make_unique<NuvraTextPropertyComponent>(value, 1024, false, false);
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
    editor = createEditor(
        {type, value, propertyTree, definition, propertyName, labelText, owner, choiceTexts, choiceValues});
    editor->refresh();
    addAndMakeVisible(*editor);
    setRepaintsOnMouseActivity(true);
}

NuvraPropertyComponent::~NuvraPropertyComponent() = default;

void NuvraPropertyComponent::refresh()
{
    editor->refresh();
}

juce::Rectangle<float> NuvraPropertyComponent::getLabelArea()
{
    const int labelWidth = getLookAndFeel().getPropertyComponentContentPosition(*this).getX();
    return juce::Rectangle<int>(6, 0, labelWidth - 12, getHeight()).toFloat();
}

LabelLayout NuvraPropertyComponent::layOutLabelText(bool underlined)
{
    juce::Font font;
    font.setUnderline(underlined);
    const auto area = getLabelArea();
    return layOutLabel(labelText, font, findColour(labelTextColourId), area.getWidth(), area.getHeight(), 2);
}

void NuvraPropertyComponent::resized()
{
    juce::PropertyComponent::resized();

    // The label shows whole words only; what it has to leave out, its tooltip shows.
    label = layOutLabelText(false);
    setTooltip(label.shortened ? labelText : juce::String());
}

void NuvraPropertyComponent::paint(juce::Graphics& g)
{
    const int labelWidth = getLookAndFeel().getPropertyComponentContentPosition(*this).getX();
    getLookAndFeel().drawPropertyComponentBackground(g, labelWidth, getHeight(), *this);

    auto shown = isMouseOver() ? layOutLabelText(true) : layOutLabelText(false);
    shown.layout.draw(g, getLabelArea());
}
