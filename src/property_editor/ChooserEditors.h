#pragma once

#include "panel/NuvraPanel.h"
#include "property_editor/NuvraPropertyChild.h"

#include <memory>

/** The name of one of the panel's modulators, or "-- None". A name that matches none stays, shown in red. */
class NuvraModulatorListProperty : public NuvraPropertyChild, private NuvraPanel::Listener
{
public:
    NuvraModulatorListProperty(const juce::Value& value, NuvraPanel& owner);
    ~NuvraModulatorListProperty() override;

    void refresh() override;

    const juce::StringArray& getChoices() const { return choices; }

private:
    void modulatorAdded(NuvraModulator*) override { buildList(); }
    void modulatorRemoved(NuvraModulator*) override { buildList(); }
    void buildList();

    NuvraPanel& owner;
    juce::StringArray choices;
    juce::ComboBox comboBox;
};

/** The name of one of the panel's Lua methods, or "-- None", with buttons to open the method and to make a new one. */
class NuvraLuaMethodProperty : public NuvraPropertyChild
{
public:
    /** Without a panel the list stays empty and the buttons do nothing. */
    NuvraLuaMethodProperty(const juce::Value& value, const juce::Identifier& propertyName, NuvraPanel* owner);

    void refresh() override;
    void resized() override;

    /** Opens the chosen method in the panel's method editor. */
    void editMethod();

    /** Asks for a name and adds a method linked to this property, at the top of the method tree. The property keeps
        its value. */
    void addNewMethod();

private:
    const juce::String propertyName;
    NuvraPanel* const owner;
    juce::ComboBox comboBox{"methodSelectorCombo"};
    std::unique_ptr<juce::DrawableButton> editButton, newButton, removeButton;
};
