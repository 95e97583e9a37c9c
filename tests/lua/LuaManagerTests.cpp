/*
 * Checks the life of a panel's Lua engine: which globals its main and second states hold, how code
 * runs and fails, what disabling Lua does, and when a state is opened at all. LuaManagerTest works
 * on a panel already at hand, while StateOnDemandTest opens panels from saved trees, where a panel
 * without methods of its own gets its state only when something needs it. findMainState looks
 * without opening a state, whereas getLuaState, runCode and evalLua may open one, so a test has to
 * ask findMainState before it calls any of them.
 */
#include "lua/NuvraLuaState.h"
#include "method_editor/NuvraLuaMethodEditor.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"
#include "support/SavedPanels.h"

#include <luabind/lua_include.hpp>

#include <thread>

namespace
{
struct LuaManagerTest : PanelTest
{
    NuvraLuaManager& lua = *panel.getLuaManager();
    LogCapture log;
};

// Tells whether a global is anything but nil; false counts as found. lua_getglobal pushes a value
// even for an unknown name, so the pop is needed either way to leave the stack as it was.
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

    // These belong to the main state alone.
    for (const auto* name : {"io", "os", "panel", "afm", "atc", "resources", "native", "devices", "utils", "converter",
                             "nuvraDebugger", "NuvraLuaMemoryBlock"})
    {
        EXPECT_TRUE(hasGlobal(lua.getLuaState(), name)) << name;
        EXPECT_FALSE(hasGlobal(second, name)) << name;
    }

    // 0xf0 and 0x3c share the bits 0x30, which is 48.
    EXPECT_EQ(evalLua(panel, "bit.band(0xf0, 0x3c)"), "48");
}

TEST_F(LuaManagerTest, TheSecondStateAskedForLateIsOneStateUntouchedByTheMainStatesScripts)
{
    // Breaks the main state's own globals before the second state exists. Had the second been
    // filled from the main one, String and bit would be missing there.
    ASSERT_TRUE(lua.runCode("mine = 1; String = nil; bit = nil"));

    NuvraLuaState* second = nullptr;
    // The first request comes from another thread. The join makes the pointer readable here, and
    // asking again must give the same state.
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
            // luaL_dostring leaves its message on top of the stack, and lua_error raises it again,
            // so protect can hand it back as the error.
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
        // Closes at the end of each round, while the global t still holds a Thread object.
        NuvraLuaManager engine(panel);
        if (askForSecond)
        {
            ASSERT_NE(engine.getSecondState(), nullptr);
        }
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
    // The letter takes two bytes in UTF-8 and Lua's length counts bytes, so 2 shows that the code
    // reached Lua as UTF-8.
    ASSERT_TRUE(lua.runCode(juce::String::fromUTF8("mine = 'é'")));
    EXPECT_EQ(evalLua(panel, "#mine"), "2");
    EXPECT_EQ(evalLua(addPanel(), "mine"), "nil");
}

TEST_F(LuaManagerTest, FailingCodeIsLoggedAndKeptAsTheLastError)
{
    // An empty chunk name shows as _runtime. An error value that is a table has no text, so
    // nothing follows the prefix, while the number 2.5 becomes its text. The lone byte 233 is not
    // valid UTF-8 and is read as the Latin-1 letter.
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
        // A success in between must not clear the last error, and its two results must not stay on
        // the stack.
        EXPECT_TRUE(lua.runCode("return 1, 2"));
        EXPECT_EQ(lua.getLastError(), juce::String::fromUTF8(error));
    }

    EXPECT_EQ(log.texts(NuvraLog::LuaError), expected);
    // Neither the error messages nor the returned values may pile up on the stack.
    EXPECT_EQ(lua_gettop(lua.getLuaState()), 0);
    EXPECT_TRUE(dialogs().getAlerts().empty());
}

TEST_F(LuaManagerTest, CodeRunAgainBehavesAsOnItsFirstRunInWhicheverPanelRunsIt)
{
    // The first two cases have the same code under different chunk names, and each must report its
    // own name.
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
    // The same engine twice, then another panel's: a repeat within one state and a first run in a
    // different one.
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

    // The code really ran each time, in its own panel's state: twice in the first panel, once in
    // the other.
    EXPECT_EQ(evalLua(panel, "count"), "2");
    EXPECT_EQ(evalLua(other, "count"), "1");
}

TEST_F(LuaManagerTest, DisablingLuaStopsCodeUntilItIsEnabledAgain)
{
    manager.setProperty(Ids::nuvraLuaDisabled, true);
    EXPECT_FALSE(lua.runCode("ran = true"));
    // Disabled code is skipped without counting as a Lua error.
    EXPECT_TRUE(log.texts(NuvraLog::LuaError).isEmpty());

    manager.setProperty(Ids::nuvraLuaDisabled, false);
    // The skipped code is not made up for once Lua is enabled.
    EXPECT_EQ(evalLua(panel, "ran"), "nil");
}

TEST_F(LuaManagerTest, APanelBuiltWithoutLuaKeepsItsMethodsButNeverRunsThem)
{
    // Disabled only while the panel is built. Enabling Lua afterwards does not give that panel a
    // state.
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
    // Sets the flag by hand, so that the call is not turned away merely because the method is
    // marked invalid. With no state to run in, callForValue returns the 7 it was given.
    method.setValid(true);
    EXPECT_EQ(plain.getMethodManager().callForValue(slot, nullptr, 7), 7);
    plain.getMethodManager().removeMethod(method.getUuid());
    EXPECT_TRUE(log.texts(NuvraLog::LuaError).isEmpty());
}

TEST_F(LuaManagerTest, SlotsMayOutliveTheEngineAndFinalisersMayFailWhileItCloses)
{
    // Declared outside the block, so it is still bound when the engine goes and must then let go
    // of the deleted method.
    NuvraLuaMethodSlot slot;
    {
        NuvraLuaManager engine(panel);
        // newproxy(true) makes a userdata with a metatable of its own. The global last keeps it
        // alive until the state closes, so its finaliser raises its error during the close.
        engine.getMethodManager().addMethod(
            {}, "m", "function m() end; last = newproxy(true); getmetatable(last).__gc = function() error('late') end");
        slot.bind(engine.getMethodManager().getMethodByName("m"));
        ASSERT_TRUE(slot.isCallable());
    }
    EXPECT_FALSE(slot.isCallable());
    EXPECT_EQ(slot.getMethod(), nullptr);
}

namespace
{
/** Panels opened from saved trees, as a file gives them. */
struct StateOnDemandTest : LuaManagerTest
{
    NuvraPanel& open(const juce::ValueTree& saved) { return *manager.addPanel(saved); }
    NuvraPanel& openWithoutMethods() { return open(makeSavedPanel("plain", 2)); }

    // A ValueTree refers to shared data: what this returns changes along with the panel, so a
    // comparison over time needs createCopy.
    static juce::ValueTree methodsOf(NuvraPanel& target) { return target.getMethodManager().getMethodsTree(); }

    // Builds a saved panel with one method, directly under the methods node when group is empty,
    // otherwise inside a new group of that name. The uuid is given by the caller, as a utility's
    // uuid in the right group is treated differently from any other.
    static juce::ValueTree savedWithMethod(const juce::String& group, const juce::String& uuid,
                                           const juce::String& code = "function own() end")
    {
        auto saved = makeSavedPanel("own");
        juce::ValueTree method{
            Ids::luaMethod,
            {{Ids::luaMethodName, "own"}, {Ids::luaMethodCode, code}, {Ids::luaMethodSource, 0}, {Ids::uuid, uuid}}};
        auto methods = saved.getOrCreateChildWithName(Ids::luaManager, nullptr)
                           .getOrCreateChildWithName(Ids::luaManagerMethods, nullptr);
        if (group.isEmpty())
            methods.appendChild(method, nullptr);
        else
            methods.appendChild(
                {Ids::luaMethodGroup, {{Ids::name, group}, {Ids::uuid, juce::Uuid().toString()}}, {method}}, nullptr);
        return saved;
    }

    // Checks the utilities from both sides: the method objects are valid with an OK status, and
    // the functions exist in the Lua state. It opens the state if nothing has yet, so whether the
    // state is open must be checked before.
    static void expectUtilitiesCompiled(NuvraPanel& target)
    {
        auto& methods = target.getMethodManager();
        for (int i = 0; i < NuvraLuaMethodManager::getNumUtilities(); ++i)
        {
            const auto name = NuvraLuaMethodManager::getUtilityName(i);
            const auto* utility = methods.getMethodByUuid(NuvraLuaMethodManager::getUtilityUuid(i));
            ASSERT_NE(utility, nullptr) << name;
            EXPECT_TRUE(utility->isValid()) << name;
            EXPECT_EQ(utility->getStatus().getText(), "Compile: " + name + " - OK\n");
        }
        EXPECT_EQ(evalLua(target, "type(table_dump) .. type(what) .. type(how) .. type(inspect)"),
                  "functionfunctionfunctionfunction");
    }
};
} // namespace

TEST_F(StateOnDemandTest, APanelWithoutMethodsOfItsOwnOpensItsStateWithWhateverFirstNeedsIt)
{
    // Each entry is one way to need the state, run on a freshly opened panel that has none so far.
    const struct
    {
        const char* what;
        std::function<void(NuvraPanel&)> need;
    } needs[] = {
        {"console code", [](NuvraPanel& p) { EXPECT_TRUE(p.getLuaManager()->runCode("typed = 1")); }},
        {"a method added", [](NuvraPanel& p) { EXPECT_TRUE(addLuaMethod(p, "m", "function m() end").isValid()); }},
        {"the state", [](NuvraPanel& p) { EXPECT_NE(p.getLuaManager()->getLuaState(), nullptr); }},
        {"the debugger", [](NuvraPanel& p) { EXPECT_NE(p.getLuaManager()->getDebugger(), nullptr); }},
        {"the timers", [](NuvraPanel& p) { EXPECT_NE(p.getLuaManager()->getMultiTimer(), nullptr); }},
        {"the second state", [](NuvraPanel& p) { EXPECT_NE(p.getLuaManager()->getSecondState(), nullptr); }},
        {"the method editor", [](NuvraPanel& p) { NuvraLuaMethodEditor editor(p); }},
        {"a utility's status", [](NuvraPanel& p)
         { EXPECT_EQ(p.getMethodManager().getMethodByName("how")->getStatus().getText(), "Compile: how - OK\n"); }},
        {"a utility bound to be called",
         [](NuvraPanel& p)
         {
             NuvraLuaMethodSlot slot;
             slot.bind(p.getMethodManager().getMethodByName("what"));
             EXPECT_TRUE(slot.isCallable());
         }},
        {"a utility removed",
         [](NuvraPanel& p)
         {
             auto& methods = p.getMethodManager();
             methods.removeMethod(methods.getMethodByName("how")->getUuid());
             // The name of a removed utility reads as 0 afterwards, not as nil.
             EXPECT_EQ(evalLua(p, "how"), "0");
         }},
    };

    for (const auto& [what, need] : needs)
    {
        SCOPED_TRACE(what);
        // The null pointer stands for the file without methods; the other entry is the fixture's
        // panel, whose tree is opened as if it had been saved.
        for (auto* panelToSave : {static_cast<NuvraPanel*>(nullptr), &panel})
        {
            // From a file with no methods, and from one that a panel of ours saved, with the utilities in it.
            auto& opened = panelToSave == nullptr ? openWithoutMethods() : open(panelToSave->getObjectTree());
            auto& lua = *opened.getLuaManager();
            // Opening the panel must not have opened the state, otherwise the need below would
            // show nothing.
            EXPECT_EQ(lua.findMainState(), nullptr);
            // A copy, because the tree itself would change with the panel and always equal itself.
            const auto before = methodsOf(opened).createCopy();

            need(opened);

            EXPECT_NE(lua.findMainState(), nullptr);
            // With one utility gone, the check that all of them are there cannot hold.
            if (juce::String(what) != "a utility removed")
            {
                expectUtilitiesCompiled(opened);
                // An added method changes the tree, so it is left out of the comparison.
                if (juce::String(what) != "a method added")
                {
                    EXPECT_TRUE(methodsOf(opened).isEquivalentTo(before)); // as saving finds it, before and after
                }
            }
            manager.removePanel(opened.getEditor(false));
        }
    }
}

TEST_F(StateOnDemandTest, CodeInAStateOpenedLateRunsAndFailsAsInOneOpenedAtLoad)
{
    // Its own method makes this panel open its state at load, which gives the results that the
    // late one is compared with.
    auto& atLoad = open(savedWithMethod({}, juce::Uuid().toString()));
    auto& late = openWithoutMethods();
    ASSERT_NE(atLoad.getLuaManager()->findMainState(), nullptr);
    ASSERT_EQ(late.getLuaManager()->findMainState(), nullptr);

    // A syntax error, a raised error, working utilities and failures inside library code: results
    // and error texts must be the same in both panels.
    const char* codes[] = {
        "x = = 1",          "error('boom')",    "table_dump({1, 2})", "assert(what(panel) ~= nil)",
        "json.encode(nil)", "inspect(nil).x()",
    };

    for (const auto* code : codes)
    {
        SCOPED_TRACE(code);
        auto& expected = *atLoad.getLuaManager();
        auto& actual = *late.getLuaManager();
        EXPECT_EQ(actual.runCode(code), expected.runCode(code));
        EXPECT_EQ(actual.getLastError(), expected.getLastError());
    }

    EXPECT_EQ(evalLua(late, "inspect({1})"), evalLua(atLoad, "inspect({1})"));
}

TEST_F(StateOnDemandTest, SavedCopiesOfTheUtilitiesRunBeforeTheCurrentOnesWhenTheStateOpens)
{
    // An older copy of a utility, as a file saved with an earlier version holds it: it runs, and is then replaced.
    auto saved = savedWithMethod("Built-In", NuvraLuaMethodManager::getUtilityUuid(0),
                                 "ranBefore = (ranBefore or 0) + 1; function table_dump() return 'old' end");
    auto& opened = open(saved);
    EXPECT_EQ(opened.getLuaManager()->findMainState(), nullptr);
    // The old code has already gone from the tree, though it has yet to run.
    EXPECT_FALSE(methodsOf(opened).toXmlString().contains("'old'"));

    // The saved copy ran exactly once.
    EXPECT_EQ(evalLua(opened, "ranBefore"), "1");
    // The old copy would return 'old', so nil shows that the current one was defined after it.
    EXPECT_EQ(evalLua(opened, "table_dump({})"), "nil");
    expectUtilitiesCompiled(opened);
}

TEST_F(StateOnDemandTest, APanelWithMethodsOfItsOwnOpensItsStateAtLoad)
{
    const auto utilityUuid = NuvraLuaMethodManager::getUtilityUuid(0);
    // Only a utility's uuid inside the group named exactly "Built-In" lets the state wait. The
    // last case differs from that name by a trailing space alone, and that is enough to open the
    // state at load.
    const struct
    {
        const char* what;
        juce::ValueTree saved;
    } cases[] = {
        {"a method at the top", savedWithMethod({}, juce::Uuid().toString())},
        {"a method in a group", savedWithMethod("mine", juce::Uuid().toString())},
        {"a method of its own among the utilities", savedWithMethod("Built-In", juce::Uuid().toString())},
        {"a utility's uuid at the top, which stays", savedWithMethod({}, utilityUuid)},
        {"a utility's uuid in another group", savedWithMethod("Built-In ", utilityUuid)},
    };

    for (const auto& [what, saved] : cases)
    {
        SCOPED_TRACE(what);
        auto& opened = open(saved);
        EXPECT_NE(opened.getLuaManager()->findMainState(), nullptr);
        // An open state is not enough: the saved method must have been run in it too.
        EXPECT_EQ(evalLua(opened, "type(own)"), "function");
        manager.removePanel(opened.getEditor(false));
    }

    // What it does at load it still does then: report its compile errors and call the methods that it names.
    auto failing = savedWithMethod({}, juce::Uuid().toString(), "function own(");
    // A second method that compiles, named as the one to call before loading. It must run although
    // own does not compile.
    addSavedMethod(failing, Ids::luaPanelBeforeLoad, "", "beforeLoad = true");
    auto& opened = open(failing);
    EXPECT_TRUE(log.contains("[string \"own\"]:1:", NuvraLog::LuaError));
    EXPECT_FALSE(opened.getMethodManager().getMethodByName("own")->isValid());
    EXPECT_EQ(evalLua(opened, "beforeLoad"), "true");
}

TEST_F(StateOnDemandTest, DisabledLuaStaysDisabledWhateverAsksForTheState)
{
    // Both panels are built while Lua is disabled and asked after it is enabled again, so the
    // refusals come from how they were built and not from the current setting.
    manager.setProperty(Ids::nuvraLuaDisabled, true);
    auto& without = openWithoutMethods();
    auto& withOwn = open(savedWithMethod({}, juce::Uuid().toString()));
    manager.setProperty(Ids::nuvraLuaDisabled, false);

    for (auto* opened : {&without, &withOwn})
    {
        auto& lua = *opened->getLuaManager();
        EXPECT_FALSE(lua.runCode("x = 1"));
        EXPECT_EQ(lua.getLuaState(), nullptr);
        EXPECT_EQ(lua.getDebugger(), nullptr);
        EXPECT_EQ(lua.getMultiTimer(), nullptr);
        EXPECT_EQ(lua.getSecondState(), nullptr);
        // The utility is still listed as a method, and its status tells why it did not compile.
        EXPECT_EQ(opened->getMethodManager().getMethodByName("how")->getStatus().getText(),
                  "Compile: how - FAILED lua is disabled\n");
        EXPECT_FALSE(addLuaMethod(*opened, "late", "function late() end").isValid());
    }
}

TEST_F(StateOnDemandTest, UtilitiesThatWaitedCompileWhenTheStateOpensWhileLuaIsDisabled)
{
    // They would have compiled at load, when Lua was enabled; what comes after them finds it disabled.
    auto& opened = openWithoutMethods();
    // Disabled after the panel has opened but before its state has: the utilities are still
    // waiting.
    manager.setProperty(Ids::nuvraLuaDisabled, true);
    auto& late = addLuaMethod(opened, "late", "function late() end");
    EXPECT_EQ(late.getStatus().getText(), "Compile: late - FAILED lua is disabled\n");
    // Adding the method opened the state, though the method itself was refused.
    EXPECT_NE(opened.getLuaManager()->findMainState(), nullptr);

    manager.setProperty(Ids::nuvraLuaDisabled, false);
    expectUtilitiesCompiled(opened);
    // Enabling Lua does not compile the refused method after all.
    EXPECT_EQ(evalLua(opened, "type(late)"), "nil");
}

TEST_F(StateOnDemandTest, ClosingAPanelWhoseStateNeverOpenedDoesNotOpenIt)
{
    auto& opened = openWithoutMethods();
    auto code = opened.getMethodManager().getMethodByName("what")->getMethodTree();
    // The new code is a syntax error, so compiling it on the way out would leave a Lua error in
    // the log.
    code.setProperty(Ids::luaMethodCode, "x = = 1", nullptr); // its code was taken when it was made
    // Nothing before this may ask for the status or the state, since either would open it.
    manager.removePanel(opened.getEditor(false));

    EXPECT_FALSE(log.contains("create debugger"));
    EXPECT_TRUE(log.texts(NuvraLog::LuaError).isEmpty());
}

TEST_F(StateOnDemandTest, AValidFlagSetFromOutsideOnAWaitingUtilityHoldsOverItsCompile)
{
    for (const bool valid : {false, true})
    {
        auto& opened = openWithoutMethods();
        auto* utility = opened.getMethodManager().getMethodByName("what");
        NuvraLuaMethodSlot slot;
        slot.bind(utility);
        auto node = utility->getMethodTree();
        // A ValueTree tells its listeners only of values that differ. Setting false first makes
        // the true of the second round a real change.
        node.setProperty(Ids::luaMethodValid, false, nullptr);
        node.setProperty(Ids::luaMethodValid, valid, nullptr);

        // Asking a bound slot whether it can be called needs the state and so compiles the waiting
        // utility. That compile succeeds, yet a flag of false has to stay false.
        EXPECT_EQ(slot.isCallable(), valid);
        EXPECT_EQ((bool) node[Ids::luaMethodValid], valid);
        manager.removePanel(opened.getEditor(false));
    }
}
