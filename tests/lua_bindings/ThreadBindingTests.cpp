/*
 * Runs Lua functions on threads and in progress windows that scripts make, and checks that they
 * share one Lua state with the message thread without clashing. Scripts call probe(), which counts
 * calls made without the panel's Lua lock, and several tests check that the count is still 0. The
 * tests go from starting, signalling and waiting through collecting and closing to critical
 * sections, and end with progress windows cancelled from code and with the mouse.
 */
#include "lua/LuaIncludes.h"
#include "lua/NuvraLuaState.h"
#include "lua_bindings/ScriptTable.h"
#include "support/Pictures.h"
#include "support/UserActions.h"
#include "support/XInput.h"

#include <luabind/lua_include.hpp>

namespace
{
struct Threads : ScriptTest
{
    void SetUp() override
    {
        // A probe that scripts call on any thread: it counts the calls made without the panel's Lua lock.
        auto* L = lua.getLuaState();
        // The fixture's address travels as the closure's upvalue, since a C function for Lua
        // cannot capture it; scripts may call probe only while the fixture lives.
        lua_pushlightuserdata(L, this);
        lua_pushcclosure(
            L,
            [](lua_State* state)
            {
                auto& test = *static_cast<Threads*>(lua_touserdata(state, lua_upvalueindex(1)));
                if (!test.panel.getMethodManager().getCallLock().isHeldByCurrentThread())
                    ++test.callsWithoutLock;
                return 0;
            },
            1);
        lua_setglobal(L, "probe");

        // waitFor polls within one Lua call, pausing 1 ms a turn so that another thread can run
        // Lua. After ten seconds it returns nothing, which a check for 'true' reports as a
        // failure.
        run(R"(thread = Thread('worker')
               function waitFor(condition)
                   local giveUp = Time.getMillisecondCounter() + 10000
                   while Time.getMillisecondCounter() < giveUp do if condition() then return true end Thread('x'):wait(1) end
               end)");
    }

    bool waitForLua(const char* expression, int timeoutMs = 10000)
    {
        return waitUntil([&] { return evalLua(panel, expression) == "true"; }, timeoutMs);
    }

    // Atomic because the calls it counts are just the ones that the lock does not keep apart.
    std::atomic<int> callsWithoutLock{0};
};
} // namespace

TEST_F(Threads, AThreadRunsItsFunctionOnceAStartAndAnErrorEndsOnlyThatRun)
{
    expectValues({{"thread:getThreadId()", "0"},
                  {"thread:getThreadName()", "worker"},
                  {"thread:isThreadRunning()", "false"},
                  {"thread:threadShoudExit()", "false"}});

    // No function is set yet: the thread must start and end without one.
    run("thread:startThread()");
    EXPECT_TRUE(waitForLua("not thread:isThreadRunning()"));

    LogCapture log;
    run(R"(runs = 0
           thread:setThreadFunction(function() probe() runs = runs + 1 error('failed run ' .. runs) end)
           thread:startThread(7))");
    // Both parts are needed: runs goes up before the error is raised, so at runs == 1 the thread
    // may still be busy, and it has to have ended before it is started again below.
    ASSERT_TRUE(waitForLua("runs == 1 and not thread:isThreadRunning()"));
    ASSERT_TRUE(waitUntil([&] { return log.contains("failed run 1", NuvraLog::LuaError); }));
    EXPECT_FALSE(dialogs().getAlerts().empty());

    run("thread:startThread()");
    ASSERT_TRUE(waitForLua("runs == 2 and not thread:isThreadRunning()"));
    EXPECT_EQ(callsWithoutLock, 0);
}

TEST_F(Threads, BoundWaitsLetTheThreadRunLua)
{
    run(R"(steps = 0
           thread:setThreadFunction(function()
               while not thread:threadShoudExit() do probe() steps = steps + 1 thread:wait(1) end
           end)
           thread:startThread())");

    // The message thread waits while holding the lock for this call: the thread must still get on.
    expectValues({{"thread:waitForThreadToExit(50)", "false"},
                  {"thread:isThreadRunning()", "true"},
                  {"waitFor(function() return steps > 3 end)", "true"}});

    run("thread:signalThreadShouldExit()");
    expectValues({{"thread:threadShoudExit()", "true"}, {"thread:waitForThreadToExit(-1)", "true"}});

    // Busy Lua code hands the lock over too.
    run(R"(counted = 0
           thread:setThreadFunction(function() while not thread:threadShoudExit() do counted = counted + 1 end end)
           thread:startThread())");
    // A new start has to clear the signal of the run before, or the loop would end at once.
    expectValues({{"thread:threadShoudExit()", "false"}});
    // The counting loop has no wait in it, so this check gets its turn only if the lock is handed
    // over while the loop runs.
    ASSERT_TRUE(waitForLua("counted > 100000"));
    run("thread:signalThreadShouldExit() thread:waitForThreadToExit(-1)");
    EXPECT_EQ(callsWithoutLock, 0);
}

TEST_F(Threads, TheThreadAndOtherCallersShareTheStateWithoutClashing)
{
    // Each entry is appended at #made + 1, so a clash over the state could lose one; the final
    // count of 20000 shows that none was lost. Every 1000th step collects garbage, 20 times in
    // all, while the loop below creates strings on the message thread.
    run(R"(made = {}
           thread:setThreadFunction(function()
               for i = 1, 20000 do probe() made[#made + 1] = {i} if i % 1000 == 0 then collectgarbage() end end
           end)
           thread:startThread())");

    for (int i = 0; i < 200; ++i)
        run("local t = {} for i = 1, 100 do t[i] = tostring(i) end probe()");

    expectValues({{"thread:waitForThreadToExit(-1)", "true"}, {"#made", "20000"}});
    EXPECT_EQ(callsWithoutLock, 0);
}

TEST_F(Threads, ACollectedThreadFinishesItsFunctionAndAClosingPanelStopsEveryThread)
{
    // Leaving the block drops the script's last reference to the thread, and the collections may
    // come while its function still runs; finished must be set all the same.
    run(R"(do
               local dropped = Thread('dropped')
               dropped:setThreadFunction(function() for i = 1, 200000 do end finished = true end)
               dropped:startThread()
           end
           collectgarbage() collectgarbage())");
    EXPECT_TRUE(waitForLua("finished == true"));

    // A second panel is closed so that the fixture's own stays open; other and otherLua are not to
    // be used once removePanel has run.
    auto& other = addPanel();
    auto& otherLua = *other.getLuaManager();
    ASSERT_TRUE(otherLua.runCode(R"(
        endless = Thread('endless')
        endless:setThreadFunction(function() while true do end end)
        endless:startThread()
        sleeper = Thread('sleeper')
        sleeper:setThreadFunction(function() sleeper:wait(-1) end)
        sleeper:startThread())"));

    // One thread never ends and one waits for ever: closing returns only if it stops them rather than waiting for
    // them, and the suite's time-out ends a close that waits.
    manager.removePanel(other.getEditor());
}

TEST_F(Threads, CriticalSectionsAndTheirScopedLocks)
{
    // held is a global, so the lock object outlives the function and the thread that made it.
    run(R"(section = CriticalSection()
           thread:setThreadFunction(function() held = ScopedLock(section) entered = true end)
           thread:startThread()
           thread:waitForThreadToExit(-1))");

    // Entered by the thread, which has ended: the main thread cannot have it until Lua collects the lock.
    expectValues(
        {{"entered", "true"}, {"section:tryEnter()", "false"}, {"ScopedTryLock(section):isLocked()", "false"}});
    run("held = nil collectgarbage() collectgarbage()");
    expectValues({{"section:tryEnter()", "true"}});
    run("section:exit()");

    // A section that the main thread holds makes the thread wait, without holding up Lua.
    run(R"(section:enter()
           thread:setThreadFunction(function() section:enter() got = true section:exit() end)
           got = false
           thread:startThread())");
    expectValues({{"thread:waitForThreadToExit(50)", "false"}, {"got", "false"}});
    run("section:exit()");
    expectValues({{"thread:waitForThreadToExit(-1)", "true"}, {"got", "true"}});

    run(R"(section:enter() unlocked = ScopedUnlock(section))");
    expectValues({{"ScopedTryLock(section):isLocked()", "true"}});
    // Collecting the ScopedUnlock enters the section again, so it must happen before exit(), which
    // then balances the enter() above.
    run("unlocked = nil collectgarbage() collectgarbage() section:exit()");
    expectErrors({{"ScopedLock()", noMatch}, {"ScopedLock(5)", noMatch}});
}

TEST_F(Threads, AProgressWindowRunsItsFunctionAndACancelEndsItWithoutAKill)
{
    run(R"(progress = ThreadWithProgressWindow('Working', true, true, 100, 'Stop')
           progress:setThreadFunction(function() probe() progress:setProgress(0.5) progress:setStatusMessage('half') end))");
    // runThread gives true when the function has finished, and false below when the window was
    // cancelled.
    expectValues({{"progress:runThread(5)", "true"}});

    // The function cannot see the cancel; it is ended at the time-out instead of killed.
    juce::Timer::callAfterDelay(300,
                                []
                                {
                                    // This runs from within the window's modal loop, so it is
                                    // scheduled before runThread, which does not return until the
                                    // window is done.
                                    if (auto* modal = juce::Component::getCurrentlyModalComponent())
                                        modal->exitModalState(0);
                                });
    run("progress:setThreadFunction(function() while true do probe() end end)");
    expectValues({{"progress:runThread(5)", "false"}});
    EXPECT_EQ(callsWithoutLock, 0);
    expectErrors({{"JThread()", "attempt to call"}, {"JThreadWithProgressWindow()", "attempt to call"}});
}

TEST_F(Threads, AUserStopsAProgressWindowWithTheMouse)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    XInput input;
    // progress and its function are made once and run again for each scheme.
    run(R"(progress = ThreadWithProgressWindow('Working', true, true, 100, 'Stop')
           progress:setThreadFunction(function()
               progress:setProgress(0.5) progress:setStatusMessage('half way')
               while true do probe() end
           end))");

    for (const auto& scheme : Pictures::schemes)
    {
        SCOPED_TRACE(scheme.toStdString());
        juce::LookAndFeel_V4 look(scheme == "Light" ? juce::LookAndFeel_V4::getLightColourScheme()
                                                    : juce::LookAndFeel_V4::getDarkColourScheme());
        // look lives for one pass of the loop only, so the default is reset at the end of the
        // pass, before look is destroyed.
        juce::LookAndFeel::setDefaultLookAndFeel(&look);

        // The window runs its own loop: the user's click comes from within it.
        bool clicked = false;
        ModalUser user;
        user.act = [&]
        {
            auto* window = dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
            // While the window is not up, act returns false; on the last try it returns true with
            // clicked still false, which the check after the run reports.
            if (window == nullptr || !window->isShowing())
                return user.triesLeft <= 1;

            // The last text button found is taken; the check of its text below makes sure that it
            // is Stop.
            juce::TextButton* stop = nullptr;
            for (auto* child : window->getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*>(child))
                    stop = button;
            if (stop == nullptr || !input.waitForWindow(*window))
                return true;

            EXPECT_EQ(stop->getButtonText(), "Stop");
            const auto where = settledCentre(input, *stop);
            // Taken before the click, since the click closes the window.
            const auto picture =
                Pictures::save(input.grabScreen(window->getScreenBounds()), "lua-progress-window-" + scheme);
            const auto background = look.findColour(juce::AlertWindow::backgroundColourId);
            EXPECT_TRUE(Pictures::isNear(picture.getPixelAt(3, picture.getHeight() / 2), background, 12))
                << picture.getPixelAt(3, picture.getHeight() / 2).toString();
            input.click(where);
            clicked = true;
            return true;
        };
        // Started before runThread, which blocks until the window closes.
        user.startTimer(100);

        // A click on Stop cancels; the function cannot see it and is ended at the time-out, never killed.
        expectValues({{"progress:runThread(5)", "false"}});
        EXPECT_TRUE(clicked);
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
    EXPECT_EQ(callsWithoutLock, 0);
}
