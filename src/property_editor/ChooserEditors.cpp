#include "property_editor/ChooserEditors.h"

#include "dialogs/NuvraChildWindow.h"
#include "lua/NuvraLuaManager.h"
#include "lua/NuvraLuaMethodManager.h"
#include "method_editor/NuvraLuaMethodEditor.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanelWindowManager.h"
#include "property_editor/NuvraIconButton.h"
#include "shared/NuvraDialogs.h"

NuvraModulatorListProperty::NuvraModulatorListProperty(const juce::Value& boundValue, NuvraPanel& ownerPanel)
    : NuvraPropertyChild(boundValue), owner(ownerPanel)
{
    comboBox.setEditableText(false);
    comboBox.setJustificationType(juce::Justification::centredLeft);
    comboBox.setTextWhenNothingSelected(noneChoice);
    comboBox.setTextWhenNoChoicesAvailable("No modulators");
    comboBox.onChange = [this] { value = comboBox.getText(); };
    addAndMakeVisible(comboBox);

    owner.addPanelListener(this);
    buildList();
}

NuvraModulatorListProperty::~NuvraModulatorListProperty()
{
    owner.removePanelListener(this);
}

void NuvraModulatorListProperty::buildList()
{
    choices = {noneChoice};
    for (int i = 0; i < owner.getNumModulators(); ++i)
        if (auto* modulator = owner.getModulatorByIndex(i))
            choices.add(modulator->getName());

    comboBox.clear(juce::dontSendNotification);
    comboBox.addItemList(choices, 1);
    refresh();
}

void NuvraModulatorListProperty::refresh()
{
    // Shown, never written: a name that matches no modulator stays in the property.
    const auto text = value.toString();
    if (choices.contains(text))
        comboBox.removeColour(juce::ComboBox::textColourId);
    else
        comboBox.setColour(juce::ComboBox::textColourId, juce::Colours::red);

    comboBox.setText(text, juce::dontSendNotification);
}

NuvraLuaMethodProperty::NuvraLuaMethodProperty(const juce::Value& boundValue, const juce::Identifier& property,
                                               NuvraPanel* ownerPanel)
    : NuvraPropertyChild(boundValue), propertyName(property.toString()), owner(ownerPanel),
      editButton(createIconButton("Edit Metod", "edit", "Edit selected method")),
      newButton(createIconButton("New Method", "file", "Add new method")),
      removeButton(createIconButton("Delete Method", "clear", "Remove selected method"))
{
    comboBox.setEditableText(false);
    comboBox.setJustificationType(juce::Justification::centredLeft);
    comboBox.setTextWhenNoChoicesAvailable("(no choices)");
    comboBox.onChange = [this] { value = comboBox.getText(); };
    addAndMakeVisible(comboBox);

    editButton->onClick = [this] { editMethod(); };
    newButton->onClick = [this] { addNewMethod(); };
    // Removes nothing: a method may serve other properties too.
    removeButton->onClick = [this] { refresh(); };
    for (auto* button : {editButton.get(), newButton.get(), removeButton.get()})
        addAndMakeVisible(button);

    setSize(200, 25);
}

void NuvraLuaMethodProperty::refresh()
{
    if (owner == nullptr || owner->getLuaManager() == nullptr)
        return;

    comboBox.clear(juce::dontSendNotification);
    comboBox.addItem(noneChoice, 1);
    comboBox.addItemList(owner->getLuaManager()->getMethodManager().getMethodNames(), 2);
    comboBox.setText(value.toString(), juce::dontSendNotification);
}

void NuvraLuaMethodProperty::resized()
{
    editButton->setBounds(0, 0, 24, getHeight());
    newButton->setBounds(24, 0, 24, getHeight());
    removeButton->setBounds(48, 0, 24, getHeight());
    comboBox.setBounds(72, 0, getWidth() - 72, getHeight());
}

void NuvraLuaMethodProperty::editMethod()
{
    const auto name = comboBox.getText();
    if (owner == nullptr || name.isEmpty() || name == noneChoice)
        return;

    auto& windows = owner->getWindowManager();
    windows.showWindow(NuvraPanelWindowManager::LuaMethodEditor);

    if (auto* window = windows.getWindow(NuvraPanelWindowManager::LuaMethodEditor))
        if (auto* editor = dynamic_cast<NuvraLuaMethodEditor*>(window->getContent()))
            editor->openMethodByName(name);
}

void NuvraLuaMethodProperty::addNewMethod()
{
    if (owner == nullptr || owner->getLuaManager() == nullptr)
        return;

    NuvraDialogs::get().askForTextAsync(
        {"Method name", "New method name", {"OK", "Cancel"}, juce::MessageBoxIconType::QuestionIcon, this}, "Method",
        "myMethod",
        [alive = juce::Component::SafePointer<NuvraLuaMethodProperty>(this)](const NuvraDialogs::TextAnswer& answer)
        {
            if (alive == nullptr)
                return;

            if (answer.button == 0 && alive->owner != nullptr && alive->owner->getLuaManager() != nullptr)
            {
                if (NuvraLuaMethodManager::isValidMethodName(answer.text))
                    alive->owner->getLuaManager()->getMethodManager().addMethod({}, answer.text, {},
                                                                                alive->propertyName);
                else
                    NuvraDialogs::get().showAlert({"WARNING",
                                                   "Invalid method name, please correct",
                                                   {"OK"},
                                                   juce::MessageBoxIconType::WarningIcon,
                                                   {},
                                                   alive.getComponent()});
            }

            alive->refresh();
        });
}
