#pragma once

#include "method_editor/NuvraTextEditor.h"

class NuvraLuaMethodEditor;
class NuvraLuaMethodEditorTabs;

/** The right side of the method editor: the method tabs above the lower tabs, of which there is the Output so far. */
class NuvraLuaMethodEditArea : public juce::Component
{
public:
    explicit NuvraLuaMethodEditArea(NuvraLuaMethodEditor& owner);
    ~NuvraLuaMethodEditArea() override;

    NuvraLuaMethodEditorTabs& getMethodTabs() { return *methodTabs; }
    juce::TabbedComponent& getLowerTabs() { return lowerTabs; }
    NuvraTextEditor& getOutput() { return output; }

    /** At the end of the Output, in the Output's font. */
    void appendToOutput(const juce::String& text, juce::Colour colour);

    /** On a line of its own at the end of the Output, in its own fonts and colours. */
    void insertOutput(const juce::AttributedString& text);

    void clearOutput() { output.clear(); }
    void showOutputTab() { lowerTabs.setCurrentTabIndex(0); }

    void resized() override;

private:
    std::unique_ptr<NuvraLuaMethodEditorTabs> methodTabs;
    juce::TabbedComponent lowerTabs{juce::TabbedButtonBar::TabsAtBottom};
    NuvraTextEditor output{"Output"};
    juce::StretchableLayoutManager layout;
    juce::StretchableLayoutResizerBar resizerBar{&layout, 1, false};
};
