#pragma once

#include "method_editor/NuvraTextEditor.h"
#include "plugin/NuvraLog.h"

class NuvraLuaConsole;
class NuvraLuaMethodDebuggerPrompt;
class NuvraLuaMethodEditor;
class NuvraLuaMethodEditorTabs;
class NuvraLuaMethodFind;

/** The right side of the method editor: the method tabs above the lower tabs "Output", "Find and replace",
    "Debugger output" and "Console". The Output collects Lua log lines, save and compile reports and search hits; a
    double click on an error or a hit line goes to its place in the code.
*/
class NuvraLuaMethodEditArea : public juce::Component, public NuvraLog::Listener
{
public:
    enum LowerTab
    {
        outputIndex,
        findIndex,
        debuggerIndex,
        consoleIndex
    };

    explicit NuvraLuaMethodEditArea(NuvraLuaMethodEditor& owner);
    ~NuvraLuaMethodEditArea() override;

    NuvraLuaMethodEditorTabs& getMethodTabs() { return *methodTabs; }
    juce::TabbedComponent& getLowerTabs() { return lowerTabs; }
    NuvraTextEditor& getOutput() { return *output; }
    NuvraLuaMethodFind& getFindTab() { return *findTab; }
    NuvraLuaConsole& getConsole() { return *console; }
    NuvraLuaMethodDebuggerPrompt* getDebuggerPrompt(bool showTab);

    /** At the end of the Output, in the Output's font. Any thread: from elsewhere it is passed to the message thread.
     */
    void appendToOutput(const juce::String& text, juce::Colour colour);

    /** On a line of its own at the end of the Output, in its own fonts and colours. */
    void insertOutput(const juce::AttributedString& text);

    void clearOutput();
    void closeMethodTab(const juce::ValueTree& methodTree);

    void showOutputTab() { lowerTabs.setCurrentTabIndex(outputIndex); }
    void showFindTab();
    void showDebuggerTab() { lowerTabs.setCurrentTabIndex(debuggerIndex); }
    void showConsoleTab() { lowerTabs.setCurrentTabIndex(consoleIndex); }
    bool selectNextMethodTab();
    void findNextInFindTab();
    void replaceNextInFindTab();

    void messageLogged(const NuvraLogMessage& message) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void resized() override;

    /** What a double click on this line of the Output does. */
    void jumpToOutputLine(const juce::String& line);

private:
    juce::Font outputFont(bool bold = false) const;

    NuvraLuaMethodEditor& owner;
    juce::StretchableLayoutManager layout;
    std::unique_ptr<juce::StretchableLayoutResizerBar> resizerBar;
    NuvraTextEditor* output = nullptr;
    NuvraLuaMethodFind* findTab = nullptr;
    NuvraLuaMethodDebuggerPrompt* debuggerPrompt = nullptr;
    NuvraLuaConsole* console = nullptr;
    juce::TabbedComponent lowerTabs{juce::TabbedButtonBar::TabsAtBottom};
    std::unique_ptr<NuvraLuaMethodEditorTabs> methodTabs;

    JUCE_DECLARE_WEAK_REFERENCEABLE(NuvraLuaMethodEditArea)
};
