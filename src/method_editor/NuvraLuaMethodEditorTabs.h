#pragma once

#include "shared/Juce.h"

class NuvraLuaMethodEditor;

/** The open methods, one code editor per tab, each tab with a close cross. The find bar follows the current tab. */
class NuvraLuaMethodEditorTabs : public juce::TabbedComponent
{
public:
    explicit NuvraLuaMethodEditorTabs(NuvraLuaMethodEditor& owner);

    void currentTabChanged(int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    juce::TabBarButton* createTabButton(const juce::String& tabName, int tabIndex) override;

private:
    NuvraLuaMethodEditor& owner;
};
