#pragma once

#include "shared/Juce.h"

class NuvraLuaMethodCodeEditor;
class NuvraLuaMethodEditor;

/** The "Find and replace" tab under the method tabs: searches and replaces in the current method with its own search
    position, and lists the hits in the open or in all methods into the Output.
*/
class NuvraLuaMethodFind : public juce::Component,
                           private juce::TextEditor::Listener,
                           private juce::Button::Listener,
                           private juce::ComboBox::Listener
{
public:
    explicit NuvraLuaMethodFind(NuvraLuaMethodEditor& owner);
    ~NuvraLuaMethodFind() override;

    void findNext();
    void replaceNext();
    void replaceAll();
    void findInOpenMethods();
    void findInAllMethods();

    int getSearchPosition() const { return searchPosition; }

    juce::TextEditor& getFindInput() { return *findInput; }
    juce::TextEditor& getReplaceInput() { return *replaceInput; }
    juce::ToggleButton& getMatchCase() { return *matchCase; }
    juce::ComboBox& getScope() { return *scope; }
    juce::Button& getFindButton() { return *findButton; }
    juce::Button& getReplaceNextButton() { return *replaceNextButton; }
    juce::Button& getReplaceAllButton() { return *replaceAllButton; }

    void resized() override;
    void visibilityChanged() override;
    bool keyPressed(const juce::KeyPress&) override { return false; }

private:
    NuvraLuaMethodCodeEditor* getCurrentEditor() const;
    void findInScope();
    /** One replacement after the search position; false when nothing more was found. */
    bool replaceOnce(int searchFrom);

    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void buttonClicked(juce::Button*) override;
    void comboBoxChanged(juce::ComboBox*) override {}

    NuvraLuaMethodEditor& owner;
    int searchPosition = -1;

    std::unique_ptr<juce::TextEditor> findInput, replaceInput;
    std::unique_ptr<juce::TextButton> findButton, replaceNextButton, replaceAllButton;
    std::unique_ptr<juce::Label> findLabel;
    std::unique_ptr<juce::ToggleButton> matchCase;
    std::unique_ptr<juce::Label> replaceLabel;
    std::unique_ptr<juce::ComboBox> scope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraLuaMethodFind)
};
