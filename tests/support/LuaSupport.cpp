/*
 * Adds methods to a panel and checks Lua expressions by their text. evalLua has a script store the
 * result in the Lua registry and reads it back from the C side; a failed script yields its error
 * text instead, which is why expectError can look for a message in the same return value.
 */
#include "support/LuaSupport.h"

#include "panel/NuvraPanel.h"

#include <gmock/gmock.h>

#include <luabind/lua_include.hpp>

NuvraLuaMethod& addLuaMethod(NuvraPanel& panel, const juce::String& name, const juce::String& code)
{
    auto& methods = panel.getMethodManager();
    methods.addMethod({}, name, code);
    return *methods.getMethodByIndex(methods.getNumMethods() - 1);
}

juce::String evalLua(NuvraPanel& panel, const juce::String& expression)
{
    auto& lua = *panel.getLuaManager();
    // Held until the value is read back, so that no other holder of this lock can overwrite
    // "evaluated" in between.
    const ScopedLuaLock lock(lua.getMethodManager().getCallLock());

    // The inner parentheses cut a call with several results down to the first, and turn a call
    // without results into nil.
    if (!lua.runCode("debug.getregistry().evaluated = tostring((" + expression + "))"))
        return lua.getLastError();

    auto* state = lua.getLuaState();
    lua_getfield(state, LUA_REGISTRYINDEX, "evaluated");
    const auto text = juce::String::fromUTF8(lua_tostring(state, -1));
    lua_pop(state, 1);
    return text;
}

void LuaScripts::run(const juce::String& code)
{
    auto& lua = *scriptPanel.getLuaManager();
    EXPECT_TRUE(lua.runCode(code)) << lua.getLastError();
}

void LuaScripts::expectValues(std::initializer_list<std::pair<const char*, const char*>> cases)
{
    for (const auto& [expression, value] : cases)
        EXPECT_EQ(evalLua(scriptPanel, expression).toStdString(), value) << expression;
}

void LuaScripts::expectError(const juce::String& expression, const char* error)
{
    EXPECT_THAT(evalLua(scriptPanel, expression).toStdString(), testing::HasSubstr(error)) << expression;
}
