#pragma once

#include "shared/Juce.h"

/** The menu scripts build: the framework menu with show operations that wait for the choice on the message thread. */
class LPopupMenu : public juce::PopupMenu
{
public:
    LPopupMenu() = default;

    /** Each returns the chosen item's id, or 0 when the menu was dismissed or has no items. */
    int show(int itemIDThatMustBeVisible, int minimumWidth, int maximumNumColumns, int standardItemHeight);
    int show(int standardItemHeight);
    int showAt(juce::Component* target, int standardItemHeight);
    int showAt(juce::Rectangle<int> screenArea, int standardItemHeight);

    void addSubMenu(const juce::String& name, const LPopupMenu& subMenu, bool isEnabled, const juce::Image& icon,
                    bool isTicked, int itemResultID);

private:
    int run(const Options& options);
};
