#pragma once

#include "lua/NuvraLuaDebuggerView.h"

class NuvraLuaMethodDebuggerStackTrace;
class NuvraLuaMethodDebuggerVars;
class NuvraLuaMethodEditor;

/** The "Debugger output" tab: shows what the panel's debugger script writes, sends it the user's commands while it
    waits in the method editor window's modal loop, and fills the stack trace and variables views from its dumps.
*/
class NuvraLuaMethodDebuggerPrompt : public juce::Component,
                                     public NuvraLuaDebuggerView,
                                     private juce::TextEditor::Listener,
                                     private juce::Button::Listener
{
public:
    explicit NuvraLuaMethodDebuggerPrompt(NuvraLuaMethodEditor& owner);
    ~NuvraLuaMethodDebuggerPrompt() override;

    /** Refused with a warning in the log when the debugger is not waiting for a command. */
    void sendCommand(const juce::String& command);
    juce::String popLastCommand();
    void insertColouredText(const juce::String& text, juce::Colour colour);

    /** Whether the debugger script waits in this window's modal loop. */
    bool isWaiting() const;

    void processDebuggerOutput(const juce::String& text) override;
    int runDebuggerLoop() override;
    juce::String takeNewestCommand() override { return popLastCommand(); }

    const juce::StringArray& getCommandHistory() const { return commandHistory; }
    juce::TextEditor& getOutputView() { return *outputView; }
    juce::TextEditor& getInput() { return *input; }
    juce::Button* getButton(const juce::String& name) const;
    NuvraLuaMethodDebuggerStackTrace& getStackTrace() const { return *stackTrace; }
    NuvraLuaMethodDebuggerVars& getVariables() const { return *variables; }
    int getBlockMode() const { return blockMode; }

    void resized() override;
    void visibilityChanged() override;

private:
    juce::Component* getModalWindow() const;
    void processLine(const juce::String& text);
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void buttonClicked(juce::Button*) override;

    NuvraLuaMethodEditor& owner;
    juce::StringArray commandHistory;
    juce::StretchableLayoutManager layout;
    std::unique_ptr<juce::StretchableLayoutResizerBar> resizerBar;
    int blockMode = 0;
    juce::String blockBuffer;
    NuvraLuaMethodDebuggerStackTrace* stackTrace = nullptr;
    NuvraLuaMethodDebuggerVars* variables = nullptr;
    std::unique_ptr<juce::TextEditor> outputView, input;
    juce::OwnedArray<juce::ImageButton> buttons;
    std::unique_ptr<juce::ConcertinaPanel> concertina;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraLuaMethodDebuggerPrompt)
};
