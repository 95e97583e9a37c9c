#include "lua/LuaIncludes.h"
#include "lua/NuvraLuaMethodManager.h"
#include "lua/NuvraLuaMethodSlot.h"
#include "lua/NuvraLuaState.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

namespace
{
size_t luaCount(lua_State* L)
{
    return (size_t) lua_gc(L, LUA_GCCOUNT, 0) * 1024 + (size_t) lua_gc(L, LUA_GCCOUNTB, 0);
}

// Lua keeps one copy of equal strings: each round's must differ, or the table alone would grow.
constexpr const char* fillHeap = "local t = {} while true do t[#t + 1] = string.rep('x', 1e6) .. #t end";

/** A panel whose Lua state may hold 48 MiB beyond what it holds when opened, to keep the cases small and quick. */
struct LuaHeapTest : PanelTest, LuaScripts
{
    LuaHeapTest() : LuaScripts(panel) { state.setHeapBudget(state.heapInUse() + 48 * 1024 * 1024); }

    NuvraLuaState& state = *panel.getLuaManager()->getMainState();
    NuvraLuaMethodManager& methods = panel.getMethodManager();
    LogCapture log;
};
} // namespace

// The budget holds only if the count is exact: Lua frees from its collector and from lua_close with the sizes it
// allocated, and its own count is kept the same way.
TEST(LuaHeap, TheCountIsLuasOwnThroughGrowthCollectionAndCoroutines)
{
    NuvraLuaState lua(NuvraLuaState::Kind::main);
    auto* L = lua.get();
    EXPECT_EQ(lua.heapInUse(), luaCount(L));

    const auto error = lua.protect(
        [](lua_State* state)
        {
            luaL_dostring(state, R"(
                kept = {}
                for i = 1, 2000 do kept[i] = string.rep('k', i) end
                local co = coroutine.wrap(function()
                    local t = {}
                    for i = 1, 5000 do t[i] = {i, tostring(i)} coroutine.yield() end
                end)
                for i = 1, 5000 do co() end
                for i = 1, 2000, 2 do kept[i] = nil end
            )");
        });
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(lua.heapInUse(), luaCount(L));

    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(lua.heapInUse(), luaCount(L));
}

TEST_F(LuaHeapTest, GrowthPastTheBudgetIsNotEnoughMemoryAndThePanelGoesOn)
{
    const auto before = state.heapInUse();

    for (const auto* script : {
             fillHeap,
             "local s = string.rep('x', 2147483647)",
             "local s = string.rep('x', 1e6):rep(100)",
             "local t = {} for i = 1, 1e8 do t[i] = i end",
             "local s = string.rep('x', 1e6) local t = {} for i = 1, 100 do t[i] = s .. i end",
             // A script's coroutine takes from the same heap.
             "coroutine.wrap(function() local t = {} while true do t[#t + 1] = string.rep('x', 1e6) .. #t end end)()",
         })
    {
        expectError("(function() " + juce::String(script) + " end)()", "not enough memory");

        // What the script let go of is collected: the next call has the budget again (Lua's buffer for joining
        // strings shrinks by halves, a collection at a time).
        EXPECT_LT(state.heapInUse(), before + 16 * 1024 * 1024) << script;
        expectValues({{"#string.rep('y', 1e6) .. ' ' .. #string.rep('z', 1e7)", "1000000 10000000"}});
    }

    // One that catches the error collects what it let go of and goes on.
    const auto caught = "(function() local ok, e = pcall(function() " + juce::String(fillHeap) +
                        " end) collectgarbage() return e .. ' ' .. #string.rep('z', 1e7) end)()";
    expectValues({{caught.toRawUTF8(), "not enough memory 10000000"}});
}

TEST_F(LuaHeapTest, AMethodThatRunsOutIsDisabledLikeAnyFailingOneAndTheNextCallRuns)
{
    NuvraLuaMethodSlot slot, other;
    slot.bind(&addLuaMethod(panel, "hungry", "function hungry() " + juce::String(fillHeap) + " end"));
    other.bind(&addLuaMethod(panel, "modest", "function modest() modestResult = #string.rep('m', 1e7) end"));

    methods.call(slot);
    EXPECT_FALSE(slot.isCallable());
    EXPECT_THAT(methods.getLastError().toStdString(), testing::HasSubstr("not enough memory"));

    methods.call(other);
    EXPECT_TRUE(other.isCallable());
    expectValues({{"modestResult", "10000000"}});
}

TEST_F(LuaHeapTest, AScriptThreadThatRunsOutEndsWithTheErrorAndThePanelGoesOn)
{
    run("t = Thread('hungry') t:setThreadFunction(function() " + juce::String(fillHeap) +
        " end) t:startThread() t:waitForThreadToExit(-1)");

    ASSERT_TRUE(waitUntil([] { return dialogs().getAlerts().size() == 1; }));
    const auto alerts = dialogs().getAlerts();
    EXPECT_EQ(alerts[0].title, "Thread error: hungry");
    EXPECT_THAT(alerts[0].text.toStdString(), testing::HasSubstr("not enough memory"));
    expectValues({{"#string.rep('y', 1e7)", "10000000"}});
}

// The real budget: one allocation past it is refused before anything is taken for it.
TEST(LuaHeap, TheBudgetOfAPanelRefusesOneAllocationPastAGibibyte)
{
    PanelRig rig;
    LuaScripts scripts(rig.panel);
    auto& state = *rig.panel.getLuaManager()->getMainState();
    const auto before = state.heapInUse();

    // 100 pieces of 16 MiB joined in one concatenation, which asks for all 1.6 GiB at once.
    scripts.expectError("(function() local s = string.rep('x', 2^24) "
                        "return assert(loadstring('local s = ... return ' .. string.rep('s .. ', 99) .. 's'))(s) "
                        "end)()",
                        "not enough memory");
    EXPECT_LT(state.heapInUse(), before + 4 * 1024 * 1024);
    scripts.expectValues({{"#string.rep('y', 1e6)", "1000000"}});
}
