#include "method_editor/NuvraLuaMethodEditor.h"

#include "lua/NuvraLuaMethodManager.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelWindowManager.h"
#include "plugin/NuvraFontManager.h"
#include "plugin/NuvraManager.h"

NuvraLuaMethodEditor::NuvraLuaMethodEditor(NuvraPanel& owner)
{
    output.setMultiLine(true);
    output.setReadOnly(true);
    output.setFont({owner.getManager().getFontManager().getDefaultMonospacedFontName(), 16.0f, juce::Font::plain});
    addAndMakeVisible(output);

    owner.getMethodManager().setMethodEditor(this);
}

void NuvraLuaMethodEditor::appendToOutput(const juce::String& text, juce::Colour colour)
{
    output.moveCaretToEnd();
    output.setColour(juce::TextEditor::textColourId, colour);
    output.insertTextAtCaret(text);
}

juce::uint8 NuvraLuaMethodEditor::getType()
{
    return NuvraPanelWindowManager::LuaMethodEditor;
}
