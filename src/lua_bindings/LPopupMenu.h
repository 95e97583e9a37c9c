#pragma once

#include "shared/Juce.h"
#include "shared/LuaFwd.h"

/** The menu scripts build: the framework menu with show operations that wait for the choice on the message thread. */
class LPopupMenu : public juce::PopupMenu
{
public:
    LPopupMenu() = default;

    /** Each returns the chosen item's id, or 0 when the menu was dismissed or has no items. The menu draws in the
        look of the instance that its target, or else the calling script's panel, belongs to. */
    int show(lua_State* caller, int itemIDThatMustBeVisible, int minimumWidth, int maximumNumColumns,
             int standardItemHeight);
    int show(lua_State* caller, int standardItemHeight);
    int showAt(lua_State* caller, juce::Component* target, int standardItemHeight);
    int showAt(lua_State* caller, juce::Rectangle<int> screenArea, int standardItemHeight);

    void addSubMenu(const juce::String& name, const LPopupMenu& subMenu, bool isEnabled, const juce::Image& icon,
                    bool isTicked, int itemResultID);

private:
    int run(lua_State* caller, const Options& options);
};
