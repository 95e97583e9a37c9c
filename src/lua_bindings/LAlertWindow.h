#pragma once

#include "lua/LuaIncludes.h"
#include "shared/Juce.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** An alert window that a script assembles and runs, calling its Lua handler with the result when it closes. */
class LAlertWindow : public juce::AlertWindow
{
public:
    LAlertWindow(const juce::String& title, const juce::String& message, int iconType);

    /** Any value, nil included; it replaces the one before. */
    void setModalHandler(const luabind::object& handler);

    /** Waits for a button or Escape; a failing handler is reported and the result returned all the same. The
        window draws in the look of the panel whose script runs it. */
    int runModalLoop(lua_State* state);

private:
    luabind::object modalHandler;
};

/** A bubble that scripts show; it belongs to its Lua value, which alone deletes it. */
class LBubbleMessageComponent : public juce::BubbleMessageComponent
{
public:
    explicit LBubbleMessageComponent(int fadeOutLengthMs) : juce::BubbleMessageComponent(fadeOutLengthMs) {}

    void showAt(juce::Rectangle<int> area, const juce::AttributedString& text, int milliseconds, bool removeOnClick,
                bool deleteSelfAfterUse);
    void showAt(juce::Component* target, const juce::AttributedString& text, int milliseconds, bool removeOnClick,
                bool deleteSelfAfterUse);
    void showAt(juce::Rectangle<int> area, const juce::String& text, int milliseconds, bool removeOnClick,
                bool deleteSelfAfterUse);
    void showAt(juce::Component* target, const juce::String& text, int milliseconds, bool removeOnClick,
                bool deleteSelfAfterUse);
};
