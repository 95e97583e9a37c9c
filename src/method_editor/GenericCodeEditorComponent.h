#pragma once

#include "shared/Juce.h"

#include <juce_gui_extra/juce_gui_extra.h>

class NuvraLuaCodeTokeniser;
class NuvraLuaMethodCodeEditor;
class NuvraLuaMethodEditor;

/** The code view of a method editor, with the find bar and the line box that it shows over the code. */
class GenericCodeEditorComponent : public juce::CodeEditorComponent
{
public:
    class FindPanel;
    class GoToPanel;

    GenericCodeEditorComponent(NuvraLuaMethodCodeEditor& owner, juce::CodeDocument& document,
                               NuvraLuaCodeTokeniser* tokeniser);
    ~GenericCodeEditorComponent() override;

    /** Selects the next occurrence of the search text, wrapping around the document line by line. */
    void findNext(bool forward, bool fromSelectionEnd);
    void findAgain(bool forward);

    /** The find box's text, or without a find bar the selected code. */
    juce::String getSearchText();
    bool isMatchCase();

    void showFindPanel(bool withReplace);
    void showGoToPanel();
    void hideFindPanel();
    void hideGoToPanel();

    FindPanel* getFindPanel() const { return findPanel.get(); }
    GoToPanel* getGoToPanel() const { return goToPanel.get(); }

    void findInOpenMethods(const juce::String& text);
    void findInAllMethods(const juce::String& text);
    void replaceNext(const juce::String& search, const juce::String& replacement, bool matchCase);
    void replaceAll(const juce::String& search, const juce::String& replacement, bool matchCase);
    void goToLine(int line);

    NuvraLuaMethodCodeEditor& getOwner() const { return owner; }
    NuvraLuaMethodEditor& getMethodEditor() const;

    void resized() override;
    void handleEscapeKey() override;

private:
    bool lastMatchCase = false;
    std::unique_ptr<FindPanel> findPanel;
    NuvraLuaMethodCodeEditor& owner;
    std::unique_ptr<GoToPanel> goToPanel;
};

/** The search bar: find box, optional replace row, case, scope and direction. It keeps no search logic. */
class GenericCodeEditorComponent::FindPanel : public juce::Component,
                                              private juce::TextEditor::Listener,
                                              private juce::Button::Listener,
                                              private juce::ComboBox::Listener
{
public:
    FindPanel();
    ~FindPanel() override;

    void addReplaceControls();
    void findInScope();

    juce::TextEditor findBox;
    juce::Label findLabel{{}, "Find:"};
    juce::ToggleButton matchCase{"Match Case"};
    juce::TextButton previousButton{"<", "Search Previous"}, nextButton{">", "Search Next"};
    juce::ArrowButton goButton{{}, 0.0, juce::Colours::white};
    juce::ComboBox scope, target;

    std::unique_ptr<juce::TextEditor> replaceBox;
    std::unique_ptr<juce::Label> replaceLabel;
    std::unique_ptr<juce::TextButton> replaceNextButton, replaceAllButton;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    GenericCodeEditorComponent* findEditor();

    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void buttonClicked(juce::Button*) override;
    void comboBoxChanged(juce::ComboBox*) override;
};

/** The line box: goes to the line typed and closes. */
class GenericCodeEditorComponent::GoToPanel : public juce::Component,
                                              private juce::TextEditor::Listener,
                                              private juce::Button::Listener
{
public:
    GoToPanel();

    juce::TextEditor lineBox;
    juce::Label lineLabel{{}, "Go To:"};
    juce::ArrowButton goButton{{}, 0.0, juce::Colours::white};

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void go();
    void textEditorReturnKeyPressed(juce::TextEditor&) override { go(); }
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void buttonClicked(juce::Button*) override { go(); }
};
