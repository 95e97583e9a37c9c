#include "method_editor/NuvraLuaMethodEditArea.h"

#include "method_editor/NuvraLuaMethodEditor.h"
#include "method_editor/NuvraLuaMethodEditorTabs.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraFontManager.h"
#include "plugin/NuvraManager.h"

NuvraLuaMethodEditArea::NuvraLuaMethodEditArea(NuvraLuaMethodEditor& owner)
    : methodTabs(std::make_unique<NuvraLuaMethodEditorTabs>(owner))
{
    output.setMultiLine(true);
    output.setReadOnly(true);
    output.setCaretVisible(false);
    output.setColour(juce::TextEditor::backgroundColourId, juce::Colours::white);
    output.setColour(juce::TextEditor::textColourId, juce::Colours::black);
    output.setFont(
        {owner.getPanel().getManager().getFontManager().getDefaultMonospacedFontName(), 14.0f, juce::Font::plain});

    lowerTabs.addTab("Output", juce::Colours::white, &output, false);

    addAndMakeVisible(*methodTabs);
    addAndMakeVisible(resizerBar);
    addAndMakeVisible(lowerTabs);

    layout.setItemLayout(0, -0.001, -1.0, -0.69);
    layout.setItemLayout(1, 8, 8, 8);
    layout.setItemLayout(2, -0.001, -1.0, -0.29);
}

NuvraLuaMethodEditArea::~NuvraLuaMethodEditArea()
{
    lowerTabs.clearTabs();
}

void NuvraLuaMethodEditArea::appendToOutput(const juce::String& text, juce::Colour colour)
{
    output.moveCaretToEnd();
    output.insertStyledText(text, output.getFont(), colour);
}

void NuvraLuaMethodEditArea::insertOutput(const juce::AttributedString& text)
{
    const auto font = output.getFont();
    const auto colour = output.findColour(juce::TextEditor::textColourId);

    output.moveCaretToEnd();
    output.insertAttributedText(text);

    output.setFont(font);
    output.setColour(juce::TextEditor::textColourId, colour);
}

void NuvraLuaMethodEditArea::resized()
{
    juce::Component* parts[] = {methodTabs.get(), &resizerBar, &lowerTabs};
    layout.layOutComponents(parts, 3, 0, 0, getWidth(), getHeight(), true, true);
}
