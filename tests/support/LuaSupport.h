#pragma once

#include "lua/NuvraLuaManager.h"
#include "lua/NuvraLuaMethod.h"

/** Adds and compiles a method: addLuaMethod(panel, "m", "function m(mod, value) seen = value end"). */
NuvraLuaMethod& addLuaMethod(NuvraPanel& panel, const juce::String& name, const juce::String& code);

/** The value of a Lua expression as tostring gives it, or the "ERROR: " text. */
juce::String evalLua(NuvraPanel& panel, const juce::String& expression);

/** What a test written as scripts needs: run code, and check the values or errors of expressions. */
class LuaScripts
{
public:
    explicit LuaScripts(NuvraPanel& panel) : scriptPanel(panel) {}

    void run(const juce::String& code);

    /** Pairs of an expression and its value as tostring gives it. */
    void expectValues(std::initializer_list<std::pair<const char*, const char*>> cases);
    void expectError(const juce::String& expression, const char* error);

private:
    NuvraPanel& scriptPanel;
};
