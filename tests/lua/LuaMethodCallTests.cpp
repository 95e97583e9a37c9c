/*
 * Checks the path from a C++ callback into a Lua method and back: bind() compiles a method and
 * attaches the slot to it, and the method manager then runs whatever the slot holds. Outcomes are
 * read from the returned value, from Lua globals, or from the log, alerts and editor. A failing
 * method is disabled, so later calls through its slot are skipped until it is compiled again or
 * the slot is bound to another method. Some tests enter the same Lua state from several threads.
 */
#include "lua/LuaIncludes.h"
#include "method_editor/NuvraLuaMethodEditor.h"
#include "midi/NuvraMidiMessage.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

#include <thread>

namespace
{
struct LuaCallTest : PanelTest
{
    /** Binds the slot to a new method "m" with this body; its arguments are a, b and c. */
    NuvraLuaMethod& bind(const juce::String& body)
    {
        auto& method = addLuaMethod(panel, "m", "function m(a, b, c) " + body + " end");
        slot.bind(&method);
        return method;
    }

    /** Gives scripts the global function "native_step". */
    void setNativeStep(std::function<void()> step)
    {
        nativeStep = std::move(step);
        // The closure holds the address of the member and not a copy of the step, so a later
        // setNativeStep also changes what earlier closures run, and the fixture has to outlive any
        // script that calls it.
        lua_pushlightuserdata(state, &nativeStep);
        lua_pushcclosure(
            state,
            [](lua_State* L)
            {
                (*static_cast<std::function<void()>*>(lua_touserdata(L, lua_upvalueindex(1))))();
                return 0;
            },
            1);
        // Setting the global pops the closure, which keeps the stack level that TearDown checks.
        lua_setglobal(state, "native_step");
    }

    // A call path that leaves a value on the Lua stack, on success or on error, fails here
    // whichever test it ran in.
    void TearDown() override { EXPECT_EQ(lua_gettop(state), 0); }

    NuvraLuaMethodManager& methods = panel.getMethodManager();
    lua_State* const state = panel.getLuaManager()->getLuaState();
    NuvraModulator* const modulator = &addModulator("cutoff");
    NuvraMidiMessage message{midi("b0 07 64")};
    NuvraLuaMethodSlot slot;
    std::function<void()> nativeStep;
    LogCapture log;
};
} // namespace

TEST_F(LuaCallTest, ArgumentsArriveInOrderAsTheirLuaTypes)
{
    // Objects are recorded by class name and plain values through inspect, which is why the string
    // shows up with quotes. The result stays in a global because call() returns nothing to the
    // test.
    slot.bind(&addLuaMethod(panel, "m", R"(
        function m(...)
            local seen = {}
            for i, value in ipairs({...}) do
                seen[i] = type(value) == "userdata" and class_info(value).name or inspect(value)
            end
            arguments = table.concat(seen, " ")
        end)"));

    const auto argumentsOf = [&](auto&&... arguments)
    {
        methods.call(slot, arguments...);
        // A failed call would leave the previous text in the global, so the error is returned
        // instead and appears in the failed comparison.
        return slot.isCallable() ? evalLua(panel, "arguments") : methods.getLastError();
    };

    const juce::StringArray files("a", "b");
    juce::MidiBuffer buffer;

    EXPECT_EQ(argumentsOf(), "");
    EXPECT_EQ(argumentsOf(1), "1");
    EXPECT_EQ(argumentsOf(1, -2), "1 -2");
    EXPECT_EQ(argumentsOf(1, 2, 3), "1 2 3");
    EXPECT_EQ(argumentsOf(juce::String("text"), 2), "\"text\" 2");
    EXPECT_EQ(argumentsOf(modulator, 5), "NuvraModulator 5");
    EXPECT_EQ(argumentsOf(modulator, 5, 4), "NuvraModulator 5 4");
    EXPECT_EQ(argumentsOf(&panel), "NuvraPanel");
    EXPECT_EQ(argumentsOf(message), "NuvraMidiMessage");
    EXPECT_EQ(argumentsOf(buffer), "MidiBuffer");
    EXPECT_EQ(argumentsOf(juce::ValueTree("state")), "ValueTree");
    EXPECT_EQ(argumentsOf(2, tempFolder()), "2 File");
    EXPECT_EQ(argumentsOf(modulator, tempFolder()), "NuvraModulator File");
    EXPECT_EQ(argumentsOf(files), "StringArray");
    EXPECT_EQ(argumentsOf(files, 3, 4), "StringArray 3 4");
    EXPECT_EQ(argumentsOf(buffer, juce::AudioPlayHead::CurrentPositionInfo()), "MidiBuffer CurrentPositionInfo");
}

TEST_F(LuaCallTest, ValueHooksGiveTheResultOrElseTheUnchangedValue)
{
    // Nothing is bound yet, so the value passed in comes straight back.
    EXPECT_EQ(methods.callForValue(slot, modulator, 5), 5);

    // With two arguments c is nil and b is the value: 5 * 2.5 = 12.5, returned as 12. With a
    // message in between, the value arrives as c: -3 * 2.5 = -7.5, returned as -7, so the
    // conversion truncates towards zero.
    auto& method = bind("return (c or b) * 2.5");
    EXPECT_EQ(methods.callForValue(slot, modulator, 5), 12);
    EXPECT_EQ(methods.callForValue(slot, modulator, message, -3), -7);

    method.setValid(false);
    EXPECT_EQ(methods.callForValue(slot, modulator, 5), 5);

    // The method is made valid again so that the manager's property alone can be the reason for
    // the skip.
    method.setValid(true);
    manager.setProperty(Ids::nuvraLuaDisabled, true);
    EXPECT_EQ(methods.callForValue(slot, modulator, 5), 5);
    EXPECT_TRUE(dialogs().getAlerts().empty());
}

TEST_F(LuaCallTest, EveryKindOfFailureDisablesTheMethodAndKeepsTheValue)
{
    const struct
    {
        // The error is only a part of the full text. A returned '1' is refused although Lua itself
        // would treat it as a number in arithmetic, and 'm = nil' compiles but leaves no function
        // to call.
        const char *code, *error;
    } cases[] = {
        {"function m() error('boom') end", "boom"},
        {"function m() error({}) end", "Error message: "},
        {"function m() end", "Cannot convert the method's result (nil) to int"},
        {"function m() return '1' end", "Cannot convert the method's result (string) to int"},
        {"m = nil", "attempt to call a nil value"},
        {"function m() return 1 + m() end", "stack overflow"},
        {"function m() coroutine.yield() end", "attempt to yield"},
    };

    auto& method = bind("");

    for (const auto& [code, error] : cases)
    {
        // Compiling makes the method callable again after the previous row disabled it; otherwise
        // the call would be skipped and the last error would still be the old one.
        ASSERT_TRUE(method.compile(code));
        EXPECT_EQ(methods.callForValue(slot, modulator, 42), 42) << code;
        EXPECT_FALSE(slot.isCallable()) << code;
        EXPECT_THAT(methods.getLastError().toStdString(), testing::HasSubstr(error));
    }

    // One alert per row shows that each method really ran and failed, which the unchanged 42 alone
    // can't tell from a skipped call.
    EXPECT_EQ(dialogs().getAlerts().size(), std::size(cases));
}

TEST_F(LuaCallTest, AnErrorIsShownOnceInAnAlertTheLogAndTheEditor)
{
    const NuvraLuaMethodEditor editor(panel);
    const auto& method = bind("\nlocal x = nil + 1");
    const juce::String error = "\nAt line [2]: [string \"m\"]\n\nError message: [string \"m\"]:2: attempt to perform "
                               "arithmetic on a nil value";

    methods.call(slot);
    // The first call disabled the method, so this one must add no second alert or log entry.
    methods.call(slot);

    const auto alerts = dialogs().getAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Callback error: m");
    EXPECT_EQ(alerts[0].text, error + "\n\nMethod disabled");
    EXPECT_EQ(log.texts(NuvraLog::LuaError),
              juce::StringArray("Callback error: [m] " + error + " " + error + ".\nMethod disabled"));
    EXPECT_EQ(editor.getOutputText(), error);
    EXPECT_FALSE(method.getMethodTree()[Ids::luaMethodValid]);
}

TEST_F(LuaCallTest, AnErrorOnAnotherThreadDisablesAtOnceAndIsReportedOnTheMessageThread)
{
    auto editor = std::make_unique<NuvraLuaMethodEditor>(panel);
    // A ValueTree is a handle to shared data, so this copy shows the later change to the property.
    const auto node = bind("error('boom')").getMethodTree();

    runOnOtherThread([&] { methods.call(slot); });
    // The slot is shut off on the calling thread, while the tree and the editor stay untouched
    // until the message thread handles the report.
    EXPECT_FALSE(slot.isCallable());
    EXPECT_TRUE(node[Ids::luaMethodValid]);
    EXPECT_EQ(editor->getOutputText(), "");

    // The editor goes away while the report is still pending, so delivery has to cope with its
    // absence.
    editor.reset();
    ASSERT_TRUE(waitUntil([] { return dialogs().getAlerts().size() == 1; }));
    EXPECT_FALSE(node[Ids::luaMethodValid]);
    EXPECT_TRUE(log.contains("boom", NuvraLog::LuaError));
}

TEST_F(LuaCallTest, AFinaliserThatFailsWhileArgumentsArePushedIsACallbackError)
{
    bind("");
    // No reference to the proxy is kept, so it is garbage at once, and its finaliser raises the
    // error whenever the collector reaches it. The padded number differs on each pass, so Lua has
    // to create a new string each time instead of reusing one.
    ASSERT_TRUE(panel.getLuaManager()->runCode("getmetatable(newproxy(true)).__gc = function() error('late') end"));

    // The method allocates nothing, so the collector can only run while the text is pushed.
    for (int i = 0; i < 100000 && slot.isCallable(); ++i)
        methods.call(slot, juce::String(i).paddedLeft(' ', 200), 0);

    EXPECT_TRUE(methods.getLastError().endsWith("late"));
}

TEST_F(LuaCallTest, DebuggingLogsEvenTheCallsThatAreSkipped)
{
    // The method is invalid, so neither call runs it; the debug entry must therefore be written
    // before that check ends the call.
    bind("").setValid(false);
    methods.call(slot);
    EXPECT_FALSE(log.contains("NuvraLuaMethodManager::call"));

    manager.setProperty(Ids::nuvraLuaDebug, true);
    methods.call(slot);
    EXPECT_TRUE(log.contains("NuvraLuaMethodManager::call m", NuvraLog::Info));
}

TEST_F(LuaCallTest, ALentArgumentIsTheCallersObjectAndUnusableAfterTheCall)
{
    bind("a:setValue(9); kept = a");
    methods.call(slot, message);
    // The script changed the caller's own message and not a copy.
    EXPECT_EQ(message.getValue(), 9);
    EXPECT_TRUE(evalLua(panel, "kept:getValue()").contains("No matching overload"));

    // The loan must also end when the call leaves through an error.
    bind("kept = a; error('boom')");
    methods.call(slot, message);
    EXPECT_TRUE(evalLua(panel, "kept:getValue()").contains("No matching overload"));
}

TEST_F(LuaCallTest, ModulatorCallbacksAllocateNothingAndEachGetsAFreshModulator)
{
    bind("return b + 1");
    // A first call lets one-time allocations happen before the counted one.
    methods.callForValue(slot, modulator, 0);
    EXPECT_EQ(countAllocations([&] { methods.callForValue(slot, modulator, 1); }), 0);

    auto* other = &addModulator("resonance");
    // The mark is a field set from Lua on the modulator object. The first call sets it to 1 for
    // cutoff, yet the third, for the same modulator, sees nil again, so nothing kept on the object
    // carries over between calls.
    bind("seen = (seen or '') .. a:getName() .. ':' .. tostring(a.mark) .. ' '; a.mark = b > 0 and b or nil");

    methods.call(slot, modulator, 1);
    methods.call(slot, other, 0);
    methods.call(slot, modulator, 0);
    EXPECT_EQ(evalLua(panel, "seen"), "cutoff:nil resonance:nil cutoff:nil ");
}

TEST_F(LuaCallTest, CallbacksNestEvenFromACoroutine)
{
    NuvraLuaMethodSlot inner;
    // The first call brings count to 1 and passes; the second brings it to 2 and fails the assert.
    // That failure must disable inner alone, so the outer method still returns 7.
    inner.bind(&addLuaMethod(panel, "inner", "function inner() count = (count or 0) + 1; assert(count < 2) end"));
    setNativeStep([&] { methods.call(inner); });
    bind("coroutine.wrap(function() native_step() end)(); native_step(); return 7");

    EXPECT_EQ(methods.callForValue(slot, modulator, 0), 7);
    EXPECT_EQ(evalLua(panel, "count"), "2");
    EXPECT_FALSE(inner.isCallable());
    EXPECT_TRUE(slot.isCallable());
}

TEST_F(LuaCallTest, AMethodMayBeRemovedByItsOwnCallOrCompile)
{
    setNativeStep([&] { methods.removeMethod(slot.getMethod()->getUuid()); });

    // The method is gone when the collector runs, yet its function is still executing and its name
    // is still needed for the error report.
    bind("native_step(); collectgarbage(); error('after')");
    methods.call(slot);
    EXPECT_EQ(methods.getMethodByName("m"), nullptr);
    EXPECT_TRUE(log.contains("Callback error: [m]", NuvraLog::LuaError));

    // Compiling runs the chunk, so native_step removes the method in the middle of its own
    // compile, which then reports failure.
    EXPECT_FALSE(bind("").compile("native_step()"));
    EXPECT_EQ(methods.getMethodByName("m"), nullptr);
}

TEST_F(LuaCallTest, CallsFromSeveralThreadsSurviveMethodsBeingReplaced)
{
    std::atomic<bool> stop{false};
    std::atomic<int> made{0}, wrong{0};

    const auto keepCalling = [&]
    {
        while (!stop)
        {
            const int result = methods.callForValue(slot, modulator, 1);
            // 2 means the method ran (1 + 1), and 1 is the unchanged value of a skipped call.
            // Anything else is a corrupted result.
            made += result == 2;
            wrong += result != 1 && result != 2;
            std::this_thread::yield();
        }
    };

    std::thread first(keepCalling), second(keepCalling);

    // The loop ends on a failed expectation instead of returning, because destroying a std::thread
    // that was not joined terminates the program.
    for (int round = 0; round < 30 && !HasFailure(); ++round)
    {
        const int before = made;
        // The tables made on each call keep the collector busy while the other threads call and
        // this one replaces the method.
        const auto uuid =
            bind("shared = { b }; for i = 1, 50 do shared[i + 1] = {} end; return shared[1] + 1").getUuid();
        EXPECT_TRUE(waitUntil([&] { return made > before; }));
        methods.removeMethod(uuid);
    }

    stop = true;
    first.join();
    second.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(methods.getLastError(), "");
}

TEST_F(LuaCallTest, TheAudioHookSkipsTheBlockWhileAnotherThreadIsInLua)
{
    bind("blocks = (blocks or 0) + 1");
    juce::MidiBuffer buffer;
    const auto processBlock = [&] { methods.call(slot, buffer, juce::AudioPlayHead::CurrentPositionInfo()); };

    {
        // While this thread holds the lock, the block must be dropped and not delayed: had the
        // call waited for its turn, the count at the end would be 2.
        const ScopedLuaLock busy(methods.getCallLock());
        runOnOtherThread(processBlock);
    }
    runOnOtherThread(processBlock);

    EXPECT_EQ(evalLua(panel, "blocks"), "1");
}

TEST_F(LuaCallTest, AKeptModulatorOfADeletedControlIsALuaErrorAndANewControlGetsItsOwn)
{
    bind("kept = kept or a; seen = a:getName()");
    auto* doomed = &addModulator("doomed");
    methods.call(slot, doomed, 0);
    panel.removeModulator(doomed);

    // Often at the deleted one's address.
    methods.call(slot, &addModulator("successor"), 0);
    // An object looked up by address alone could hand the new control the deleted one's entry, and
    // the name would then be wrong.
    EXPECT_EQ(evalLua(panel, "seen"), "successor");
    EXPECT_THAT(evalLua(panel, "kept:getName()").toStdString(), testing::HasSubstr("No matching overload"));
    EXPECT_TRUE(slot.isCallable());
}
