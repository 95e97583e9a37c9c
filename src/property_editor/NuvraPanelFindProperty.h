#pragma once

#include "shared/Juce.h"

class NuvraPanelEditor;
class NuvraPanelComponentProperties;

/** The filter box above the property pane: Return narrows the sheet's rows to the text, Escape shows them all. Typing
    alone, or leaving the field, changes nothing. */
class NuvraPanelFindProperty : public juce::Component, public juce::TextEditor::Listener
{
public:
    NuvraPanelFindProperty(NuvraPanelEditor& owner, NuvraPanelComponentProperties* sheet);
    ~NuvraPanelFindProperty() override;

    juce::TextEditor& getTextBox() { return text; }
    juce::DrawableButton& getIcon() { return icon; }

    void paint(juce::Graphics& g) override;
    void resized() override;

    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;

private:
    NuvraPanelEditor& owner;
    NuvraPanelComponentProperties* sheet;
    juce::TextEditor text{"Filter Input", 0};
    juce::DrawableButton icon{"Filter", juce::DrawableButton::ImageFitted};
};
