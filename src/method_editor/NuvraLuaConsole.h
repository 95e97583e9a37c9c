/*
 * Declares one component that serves as window content, as log listener and as key listener of its
 * own input view. Text flows from the input document to Lua, and results return through the log to
 * the output document.
 */
#pragma once

#include "dialogs/NuvraChildWindowContent.h"
#include "plugin/NuvraLog.h"

#include <juce_gui_extra/juce_gui_extra.h>

class NuvraPanel;

/** Runs Lua typed by the user in the panel's main state and shows what it prints. Keeps a history of what it ran and
    the panel's saved snippets. Lives in the console window and in the method editor's "Console" tab.
*/
class NuvraLuaConsole : public NuvraChildWindowContent, public NuvraLog::Listener, public juce::KeyListener
{
public:
    explicit NuvraLuaConsole(NuvraPanel& owner);
    ~NuvraLuaConsole() override;

    void runCode(const juce::String& code);

    const juce::StringArray& getSnips() const { return snips; }
    const juce::StringArray& getHistory() const { return history; }
    juce::CodeEditorComponent& getInputView() { return *inputView; }
    juce::CodeEditorComponent& getOutputView() { return *outputView; }
    juce::CodeDocument& getInputDocument() { return inputDocument; }
    juce::String getOutputText() const { return outputDocument.getAllContent(); }

    void messageLogged(const NuvraLogMessage& message) override;

    juce::String getContentName() override { return "LUA Console"; }
    juce::uint8 getType() override;
    juce::StringArray getMenuBarNames() override { return {"File", "View"}; }
    juce::PopupMenu getMenuForIndex(int menuIndex, const juce::String& menuName) override;
    void menuItemSelected(int itemId, int menuIndex) override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    /* The component's own key handler, distinct from the listener above; false lets the key travel
       on to the parent. */
    bool keyPressed(const juce::KeyPress&) override { return false; }

    void focusGained(FocusChangeType) override;
    void visibilityChanged() override;
    void resized() override;
    void lookAndFeelChanged() override;

private:
    void appendOutput(const juce::String& text);
    void loadInput(const juce::String& text);
    void historyBack();
    void historyForward();
    bool removesInputAfterRun() const;

    NuvraPanel& panel;
    juce::StringArray snips;
    /* Declared before the views, which refer to them, so that the documents are destroyed later. */
    juce::CodeDocument outputDocument, inputDocument;
    juce::StretchableLayoutManager layout;
    /* True while the input holds the user's text, false while it shows a history entry. */
    bool inputIsOwn = true;
    /* Index of the entry the next step back shows; -1 until some non-empty code has run. */
    int historyPosition = -1;
    /* The user's input as it was before stepping into the history; cleared when non-empty code
       runs. */
    juce::String stashedInput;
    juce::StringArray history;
    std::unique_ptr<juce::CodeEditorComponent> outputView, inputView;
    std::unique_ptr<juce::StretchableLayoutResizerBar> resizerBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraLuaConsole)
};
