#pragma once

#include "shared/Juce.h"

class NuvraChildWindowContent;
class NuvraManager;

/** Fills a tool window: the content under a bar with its menus, or with just File > Close when it has none. */
class NuvraChildWindowContainer : public juce::Component, public juce::MenuBarModel
{
public:
    NuvraChildWindowContainer(NuvraManager& manager, NuvraChildWindowContent& content);

    void resized() override;

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex(int menuIndex, const juce::String& menuName) override;
    void menuItemSelected(int itemId, int menuIndex) override;

private:
    bool needsCloseMenu(int menuIndex);

    NuvraManager& manager;
    NuvraChildWindowContent& content;
    juce::MenuBarComponent menuBar{this};
};
