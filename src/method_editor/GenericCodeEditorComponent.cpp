#include "method_editor/GenericCodeEditorComponent.h"

#include "method_editor/NuvraLuaCodeTokeniser.h"
#include "method_editor/NuvraLuaMethodCodeEditor.h"
#include "method_editor/NuvraLuaMethodEditor.h"

GenericCodeEditorComponent::GenericCodeEditorComponent(NuvraLuaMethodCodeEditor& codeEditor,
                                                       juce::CodeDocument& document, NuvraLuaCodeTokeniser* tokeniser)
    : juce::CodeEditorComponent(document, tokeniser), owner(codeEditor)
{
    setColour(lineNumberTextId, juce::Colours::black);
}

GenericCodeEditorComponent::~GenericCodeEditorComponent()
{
    goToPanel.reset();
    findPanel.reset();
}

NuvraLuaMethodEditor& GenericCodeEditorComponent::getMethodEditor() const
{
    return owner.getOwner();
}

void GenericCodeEditorComponent::findNext(bool forward, bool fromSelectionEnd)
{
    auto& document = getDocument();
    const auto start = fromSelectionEnd ? getSelectionEnd() : getSelectionStart();
    const auto text = getSearchText();
    const bool exact = isMatchCase();

    if (text.isEmpty())
        return;

    int line = start.getLineNumber();
    int column = start.getIndexInLine();
    const int lines = document.getNumLines();

    for (int visited = 0; visited < lines; ++visited)
    {
        const auto lineText = document.getLine(line);
        int found = -1;

        if (forward)
            found = exact ? lineText.indexOf(column, text) : lineText.indexOfIgnoreCase(column, text);
        else
        {
            const auto part = visited == 0 ? lineText.substring(0, column) : lineText;
            found = exact ? part.lastIndexOf(text) : part.lastIndexOfIgnoreCase(text);
        }

        if (found >= 0)
        {
            const juce::CodeDocument::Position hit(document, line, found);
            moveCaretTo(hit, false);
            moveCaretTo(hit.movedBy(text.length()), true);
            return;
        }

        line = forward ? (line + 1) % lines : (line + lines - 1) % lines;
        column = 0;
    }
}

void GenericCodeEditorComponent::findAgain(bool forward)
{
    if (getSearchText().isNotEmpty())
        findNext(forward, forward);
}

juce::String GenericCodeEditorComponent::getSearchText()
{
    if (findPanel != nullptr)
        return findPanel->findBox.getText();

    return getTextInRange(getHighlightedRegion());
}

bool GenericCodeEditorComponent::isMatchCase()
{
    if (findPanel != nullptr)
        lastMatchCase = findPanel->matchCase.getToggleState();

    return lastMatchCase;
}

void GenericCodeEditorComponent::showFindPanel(bool withReplace)
{
    auto& editor = getMethodEditor();

    if (findPanel == nullptr)
    {
        findPanel = std::make_unique<FindPanel>();
        addAndMakeVisible(*findPanel);
        resized();
    }

    auto& panel = *findPanel;
    panel.findBox.setText(getTextInRange(getHighlightedRegion()), true);
    panel.matchCase.setToggleState(editor.findMatchCase, juce::dontSendNotification);

    const auto selectByText = [](juce::ComboBox& combo, const juce::String& text)
    {
        for (int i = 0; i < combo.getNumItems(); ++i)
            if (combo.getItemText(i) == text)
                combo.setSelectedItemIndex(i, juce::dontSendNotification);
    };
    selectByText(panel.scope, editor.findScopeText);
    selectByText(panel.target, editor.findTargetText);
    panel.findBox.setText(editor.findSearchText, true);

    if (withReplace)
        panel.addReplaceControls();

    panel.findBox.grabKeyboardFocus();
    panel.findBox.selectAll();
    editor.findPanelOpen = true;
}

void GenericCodeEditorComponent::showGoToPanel()
{
    if (goToPanel == nullptr)
    {
        goToPanel = std::make_unique<GoToPanel>();
        addAndMakeVisible(*goToPanel);
        resized();
    }

    goToPanel->lineBox.grabKeyboardFocus();
    goToPanel->lineBox.selectAll();
}

void GenericCodeEditorComponent::hideFindPanel()
{
    getMethodEditor().findPanelOpen = false;
    findPanel.reset();
}

void GenericCodeEditorComponent::hideGoToPanel()
{
    goToPanel.reset();
}

void GenericCodeEditorComponent::findInOpenMethods(const juce::String& text)
{
    owner.findInOpenMethods(text);
}

void GenericCodeEditorComponent::findInAllMethods(const juce::String& text)
{
    owner.findInAllMethods(text);
}

void GenericCodeEditorComponent::replaceNext(const juce::String& search, const juce::String& replacement,
                                             bool matchCase)
{
    owner.replaceNext(search, replacement, matchCase);
}

void GenericCodeEditorComponent::replaceAll(const juce::String& search, const juce::String& replacement, bool matchCase)
{
    owner.replaceAll(search, replacement, matchCase);
}

void GenericCodeEditorComponent::goToLine(int line)
{
    owner.goToLine(line, false);
}

void GenericCodeEditorComponent::resized()
{
    juce::CodeEditorComponent::resized();

    const int width = getWidth(), height = getHeight();

    if (findPanel != nullptr)
    {
        const int panelWidth = juce::jmin(width - 32, 260);
        findPanel->setBounds(width - panelWidth - 6, 4, panelWidth, 100);
    }

    if (goToPanel != nullptr)
    {
        const int panelWidth = juce::jmin(width - 32, 160);
        goToPanel->setBounds(width - panelWidth - 6, height - 40, panelWidth, 40);
    }
}

void GenericCodeEditorComponent::handleEscapeKey()
{
    juce::CodeEditorComponent::handleEscapeKey();
    hideFindPanel();
}
