#pragma once

#include "shared/Juce.h"
#include "shared/LuaFwd.h"

/** An integer rectangle for scripts, with the framework's rules. Copied by value. Its coordinates and sizes are held
    within 2^28 of 0, whatever numbers a script gives. */
class NuvraLuaRectangle final : public juce::Rectangle<int>
{
public:
    NuvraLuaRectangle() = default;
    NuvraLuaRectangle(const juce::Rectangle<int>& bounds); // NOLINT: converts on purpose

    /** The width divided by the height in whole numbers; 0 for a height of 0. */
    int getAspectRatio() const;
};

/** The Lua class NuvraLuaRectangle. */
void registerLuaRectangle(lua_State* state);
