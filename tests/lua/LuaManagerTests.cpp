#include "lua/NuvraLuaState.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

#include <luabind/lua_include.hpp>

#include <thread>

namespace
{
struct LuaManagerTest : PanelTest
{
    NuvraLuaManager& lua = *panel.getLuaManager();
    LogCapture log;
};

bool hasGlobal(lua_State* state, const char* name)
{
    lua_getglobal(state, name);
    const bool found = !lua_isnil(state, -1);
    lua_pop(state, 1);
    return found;
}
} // namespace

TEST_F(LuaManagerTest, EachStateHasItsOwnLibrariesAndGlobals)
{
    auto* second = lua.getSecondState()->get();

    for (const auto* name : {"pairs", "package", "table", "string", "math", "debug", "bit", "class", "class_info"})
    {
        EXPECT_TRUE(hasGlobal(lua.getLuaState(), name)) << name;
        EXPECT_TRUE(hasGlobal(second, name)) << name;
    }

    for (const auto* name : {"io", "os", "panel", "afm", "atc", "resources", "native", "devices", "utils", "converter",
                             "nuvraDebugger", "NuvraLuaMemoryBlock"})
    {
        EXPECT_TRUE(hasGlobal(lua.getLuaState(), name)) << name;
        EXPECT_FALSE(hasGlobal(second, name)) << name;
    }

    EXPECT_EQ(evalLua(panel, "bit.band(0xf0, 0x3c)"), "48");
}

TEST_F(LuaManagerTest, TheSecondStateAskedForLateIsOneStateUntouchedByTheMainStatesScripts)
{
    ASSERT_TRUE(lua.runCode("mine = 1; String = nil; bit = nil"));

    NuvraLuaState* second = nullptr;
    std::thread([&] { second = lua.getSecondState(); }).join();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(lua.getSecondState(), second);
    EXPECT_NE(second->get(), lua.getLuaState());

    EXPECT_FALSE(hasGlobal(second->get(), "mine"));
    for (const auto* name : {"String", "bit", "class_names", "NuvraLuaObject", "NuvraLuaObjectWrapper"})
        EXPECT_TRUE(hasGlobal(second->get(), name)) << name;

    const auto error = second->protect(
        [](lua_State* L)
        {
            if (luaL_dostring(L, "made = String('ab'):length()") != 0)
                lua_error(L);
        });
    EXPECT_FALSE(error.has_value()) << *error;
    lua_getglobal(second->get(), "made");
    EXPECT_EQ(lua_tointeger(second->get(), -1), 2);
    lua_pop(second->get(), 1);

    // A manager closes as well with its second state open as without it.
    for (const bool askForSecond : {false, true})
    {
        NuvraLuaManager engine(panel);
        if (askForSecond)
            ASSERT_NE(engine.getSecondState(), nullptr);
        ASSERT_TRUE(engine.runCode("t = Thread('t')"));
    }
}

TEST_F(LuaManagerTest, TheGlobalsAnswerAsTheirObjects)
{
    EXPECT_EQ(evalLua(panel, "afm:getNumKnownFormats()"), "4");
    EXPECT_EQ(evalLua(panel, "atc:clear()"), "nil");
    EXPECT_EQ(evalLua(panel, "resources:getNumResources()"), "0");
    EXPECT_EQ(evalLua(panel, "native:sendKeyPressEvent(KeyPress(97), 'no window has this title'):failed()"), "true");
}

TEST_F(LuaManagerTest, PanelsDoNotShareGlobals)
{
    ASSERT_TRUE(lua.runCode(juce::String::fromUTF8("mine = 'é'")));
    EXPECT_EQ(evalLua(panel, "#mine"), "2");
    EXPECT_EQ(evalLua(addPanel(), "mine"), "nil");
}

TEST_F(LuaManagerTest, FailingCodeIsLoggedAndKeptAsTheLastError)
{
    const struct
    {
        const char *code, *chunkName, *error;
    } cases[] = {
        {"x = = 1", "", "ERROR: [string \"_runtime\"]:1: unexpected symbol near '='"},
        {"\nerror('boom')", "named", "ERROR: [string \"named\"]:2: boom"},
        {"error({})", "", "ERROR: "},
        {"error(2.5, 0)", "", "ERROR: 2.5"},
        {"error('caf\\233', 0)", "", "ERROR: café"},
    };

    juce::StringArray expected;

    for (const auto& [code, chunkName, error] : cases)
    {
        expected.add(juce::String::fromUTF8(error).trim()); // as the log does
        EXPECT_FALSE(lua.runCode(code, chunkName));
        EXPECT_TRUE(lua.runCode("return 1, 2"));
        EXPECT_EQ(lua.getLastError(), juce::String::fromUTF8(error));
    }

    EXPECT_EQ(log.texts(NuvraLog::LuaError), expected);
    EXPECT_EQ(lua_gettop(lua.getLuaState()), 0);
    EXPECT_TRUE(dialogs().getAlerts().empty());
}

TEST_F(LuaManagerTest, CodeRunAgainBehavesAsOnItsFirstRunInWhicheverPanelRunsIt)
{
    const struct
    {
        const char *code, *chunkName, *error;
    } failing[] = {
        {"\nlocal function f() error('boom') end\nf()", "named", "ERROR: [string \"named\"]:2: boom"},
        {"\nlocal function f() error('boom') end\nf()", "other", "ERROR: [string \"other\"]:2: boom"},
        {"error('x')", "", "ERROR: [string \"_runtime\"]:1: x"},
        {"x = = 1", "", "ERROR: [string \"_runtime\"]:1: unexpected symbol near '='"},
    };
    const auto* where =
        "function where()\n"
        "  local here = 1\n"
        "  return debug.getinfo(1, 'S').short_src .. ':' .. debug.getinfo(1, 'l').currentline .. ':' ..\n"
        "         (debug.getlocal(1, 1))\n"
        "end\n"
        "count = (count or 0) + 1";

    auto& other = addPanel();
    for (auto* engine : {&lua, &lua, other.getLuaManager()})
    {
        for (const auto& c : failing)
        {
            EXPECT_FALSE(engine->runCode(c.code, c.chunkName));
            EXPECT_EQ(engine->getLastError(), c.error);
        }

        ASSERT_TRUE(engine->runCode(where, "lib"));
        EXPECT_EQ(evalLua(engine->getOwner(), "where()"), "[string \"lib\"]:3:here");
    }

    EXPECT_EQ(evalLua(panel, "count"), "2");
    EXPECT_EQ(evalLua(other, "count"), "1");
}

TEST_F(LuaManagerTest, DisablingLuaStopsCodeUntilItIsEnabledAgain)
{
    manager.setProperty(Ids::nuvraLuaDisabled, true);
    EXPECT_FALSE(lua.runCode("ran = true"));
    EXPECT_TRUE(log.texts(NuvraLog::LuaError).isEmpty());

    manager.setProperty(Ids::nuvraLuaDisabled, false);
    EXPECT_EQ(evalLua(panel, "ran"), "nil");
}

TEST_F(LuaManagerTest, APanelBuiltWithoutLuaKeepsItsMethodsButNeverRunsThem)
{
    manager.setProperty(Ids::nuvraLuaDisabled, true);
    auto& plain = addPanel();
    auto& plainLua = *plain.getLuaManager();
    EXPECT_EQ(plainLua.getLuaState(), nullptr);
    EXPECT_EQ(plainLua.getSecondState(), nullptr);
    EXPECT_TRUE(log.contains("NuvraLuaManager::ctor, lua is disabled", NuvraLog::Info));

    manager.setProperty(Ids::nuvraLuaDisabled, false);
    auto& method = addLuaMethod(plain, "m", "function m() end");
    EXPECT_FALSE(plainLua.runCode("x = 1"));
    EXPECT_FALSE(method.isValid());
    EXPECT_TRUE(method.getMethodTree().isAChildOf(plain.getObjectTree()));

    NuvraLuaMethodSlot slot;
    slot.bind(&method);
    method.setValid(true);
    EXPECT_EQ(plain.getMethodManager().callForValue(slot, nullptr, 7), 7);
    plain.getMethodManager().removeMethod(method.getUuid());
    EXPECT_TRUE(log.texts(NuvraLog::LuaError).isEmpty());
}

TEST_F(LuaManagerTest, SlotsMayOutliveTheEngineAndFinalisersMayFailWhileItCloses)
{
    NuvraLuaMethodSlot slot;
    {
        NuvraLuaManager engine(panel);
        engine.getMethodManager().addMethod(
            {}, "m", "function m() end; last = newproxy(true); getmetatable(last).__gc = function() error('late') end");
        slot.bind(engine.getMethodManager().getMethodByName("m"));
        ASSERT_TRUE(slot.isCallable());
    }
    EXPECT_FALSE(slot.isCallable());
    EXPECT_EQ(slot.getMethod(), nullptr);
}
