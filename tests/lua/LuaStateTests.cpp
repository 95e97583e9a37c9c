/*
 * Stresses the memory handling of the Lua state with one script, run once for each kind of state.
 * The script counts values that have changed and returns that count as text. A small helper runs
 * it and turns either outcome, result or error, into a string.
 */
#include "lua/NuvraLuaState.h"

#include <gtest/gtest.h>
#include <luabind/lua_include.hpp>

namespace
{
juce::String runChunk(NuvraLuaState& lua, const char* code)
{
    juce::String result;
    const auto error = lua.protect(
        [&](lua_State* L)
        {
            // The failed load leaves its message on the stack, and raising it sends syntax errors
            // the same way as runtime errors, out through protect.
            if (luaL_loadstring(L, code) != 0)
                lua_error(L);

            lua_call(L, 0, 1);
            // The text belongs to Lua, so it is copied while its value is still on the stack.
            result = juce::String::fromUTF8(lua_tostring(L, -1));
        });
    return error ? "error: " + *error : result;
}
} // namespace

// Blocks move between sizes as tables, stacks and strings grow and shrink, and freed ones are handed out again:
// whatever lives must keep its contents through all of it.
TEST(LuaState, ValuesOfEverySizeSurviveGrowingShrinkingAndReuse)
{
    for (const auto kind : {NuvraLuaState::Kind::main, NuvraLuaState::Kind::second})
    {
        NuvraLuaState lua(kind);
        // Strings sit at odd places in kept and tables at even ones. Every second string is
        // replaced by false, not nil, so the length stays defined while its block becomes free for
        // the next round.
        const auto* code = R"(
            local kept, wrong = {}, 0
            local function deep(n) if n == 0 then return 0 end return 1 + deep(n - 1) end
            for round = 1, 3 do
                for n = 1, 700, 13 do
                    local t = {}
                    for i = 1, n do t[i] = i * round end
                    for i = 1, n do t['k' .. i] = -i end
                    for i = n, 1, -1 do t[i] = nil end
                    t.extra = true -- rehashes into a smaller array part
                    for i = 1, n do if t['k' .. i] ~= -i then wrong = wrong + 1 end end
                    kept[#kept + 1] = string.rep(string.char(65 + n % 26), n) .. round
                    kept[#kept + 1] = t
                end
                if deep(3000 * round) ~= 3000 * round then wrong = wrong + 1 end
                for i = 1, #kept, 4 do kept[i] = false end
                collectgarbage()
            end
            local index = 0
            for round = 1, 3 do
                for n = 1, 700, 13 do
                    index = index + 2
                    local text, t = kept[index - 1], kept[index]
                    if text and text ~= string.rep(string.char(65 + n % 26), n) .. round then wrong = wrong + 1 end
                    if t and (t['k' .. n] ~= -n or t[1] ~= nil) then wrong = wrong + 1 end
                end
            end
            return wrong .. ' wrong of ' .. index
        )";

        // The inner loop runs for n = 1, 14, up to 690, which is 54 steps, and each adds two
        // entries in three rounds: 324.
        EXPECT_EQ(runChunk(lua, code), "0 wrong of " + juce::String(3 * 54 * 2));
    }
}
