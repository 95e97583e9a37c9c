#pragma once

#include "shared/Juce.h"
#include "shared/LuaFwd.h"

/** What the Lua class "Component" creates: the framework component, which alone among components scripts may put
    on the desktop, since only its owner (the Lua value) decides when it goes. */
class LComponent : public juce::Component
{
public:
    LComponent() = default;
    explicit LComponent(const juce::String& name) : juce::Component(name) {}

    /** Without a look of its own, the window takes the look of the calling script's instance. */
    void addToDesktop(lua_State* caller, int styleFlags);
};
