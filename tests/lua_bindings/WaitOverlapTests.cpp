#include "lua/LuaIncludes.h"
#include "lua/NuvraLuaState.h"
#include "support/ChildRun.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"

#include <condition_variable>
#include <luabind/lua_include.hpp>
#include <random>
#include <thread>

namespace
{
constexpr const char* refusal = "it waits for a caller that waits beneath it in this Lua state";

/** Callers of the panel's main Lua state on three threads: the message thread, the MIDI input thread (through a
    modulator's hook) and any other, each of which may wait in a bound call. */
struct Waits : testing::Test, ModulatorRig, LuaScripts
{
    Waits() : LuaScripts(panel)
    {
        ChildRun::useFreshChildren();
        knob.setComponentType(Ids::uiSlider);

        // Called by scripts to tell the test that they got this far.
        auto* L = panel.getLuaManager()->getLuaState();
        lua_pushlightuserdata(L, this);
        lua_pushcclosure(
            L,
            [](lua_State* state)
            {
                static_cast<Waits*>(lua_touserdata(state, lua_upvalueindex(1)))->reached = true;
                return 0;
            },
            1);
        lua_setglobal(L, "reached");

        // Runs code in the main state from a script's thread: a callback that the thread caused.
        lua_pushlightuserdata(L, this);
        lua_pushcclosure(
            L,
            [](lua_State* state)
            {
                auto& self = *static_cast<Waits*>(lua_touserdata(state, lua_upvalueindex(1)));
                lua_pushboolean(state, self.panel.getLuaManager()->runCode(luaL_checkstring(state, 1)));
                return 1;
            },
            1);
        lua_setglobal(L, "callMain");
    }

    void setHook(const juce::String& body)
    {
        addLuaMethod(panel, "hook", "function hook(mod, message, value) " + body + " return value end");
        knob.setProperty(Ids::luaModulatorGetValueFromMIDI, "hook");
    }

    void receiveAsInputThread()
    {
        const NuvraPanel::ScopedModulatorUse use(panel);
        receive(knob, {"b0 01 05"});
    }

    /** Bounded: a case that never gets there fails on what the scripts then show. */
    bool waitForReached()
    {
        for (int i = 0; i < 20000 && !reached; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return reached;
    }

    NuvraModulator& knob = addModulator("knob");
    std::atomic<bool> reached{false};
};

/** Lets the callers of one round start together; gives up after a while, so that a stuck caller shows as one. */
class Rounds
{
public:
    explicit Rounds(int callers) : numCallers(callers) {}

    bool arrive()
    {
        std::unique_lock guard(mutex);
        const auto round = generation;

        if (++arrived == numCallers)
        {
            arrived = 0;
            ++generation;
            changed.notify_all();
            return true;
        }

        return changed.wait_for(guard, std::chrono::seconds(60), [&] { return generation != round; });
    }

private:
    const int numCallers;
    std::mutex mutex;
    std::condition_variable changed;
    int arrived = 0, generation = 0;
};
} // namespace

TEST_F(Waits, TwoWaitsOnTheMainStateBothReturnTheirValuesTheFirstAfterTheSecond)
{
    // The message thread waits for a script thread; meanwhile a MIDI hook, on the same state, waits for a time at the
    // bottom of a recursion. The script thread needs the state while the hook waits, and ends while it still waits:
    // the message thread's wait is over then, and it goes on once the hook has returned.
    EXPECT_CHILD_OUTCOME(
        [&]
        {
            setHook(R"(hookDone = false
                       local function deep(n)
                           if n == 0 then
                               bottom = true
                               Time.waitForMillisecondCounter(Time.getMillisecondCounter() + 1500)
                               return 0
                           end
                           return n + deep(n - 1)
                       end
                       local ok, result = pcall(deep, 20)
                       hookResult = tostring(result)
                       hookDone = true)");
            run(R"(t = Thread('t')
                   t:setThreadFunction(function()
                       reached()
                       while not bottom do t:wait(1) end
                   end))");

            int rounds = 0;

            for (int round = 0; round < 20; ++round)
            {
                reached = false;
                run("bottom, hookResult = false, nil");
                std::thread input(
                    [&]
                    {
                        waitForReached();
                        receiveAsInputThread();
                    });
                const auto waited =
                    evalLua(panel, "(function() t:startThread() local ended = t:waitForThreadToExit(-1) return "
                                   "tostring(ended) .. ' after the hook: ' .. tostring(hookDone) end)()");
                input.join();
                const auto outcome = waited + ", hook: " + evalLua(panel, "hookResult");

                if (outcome != "true after the hook: true, hook: 210")
                    return ("round " + juce::String(round) + ": " + outcome).toStdString();

                ++rounds;
            }

            return (juce::String(rounds) + " of 20").toStdString();
        },
        "20 of 20");

    // The other way round: the hook waits first, the message thread waits on top of it and returns first.
    EXPECT_CHILD_OUTCOME(
        [&]
        {
            run("gate = Thread('gate')");
            setHook("reached() hookWaited = gate:wait(60000)");
            std::thread input([&] { receiveAsInputThread(); });
            waitForReached();
            const auto mine = evalLua(panel, "(function() Time.waitForMillisecondCounter(Time.getMillisecondCounter() "
                                             "+ 50) return 'mine' end)()");
            run("gate:notify()");
            input.join();
            return (mine + " " + evalLua(panel, "hookWaited")).toStdString();
        },
        "mine true");
}

TEST_F(Waits, WaitsForAWaiterBeneathAreRefusedInsteadOfWaitingForEver)
{
    // The message thread waits inside a critical section; the hook comes on top and wants the section, which the
    // message thread could leave only once the hook has returned.
    EXPECT_CHILD_OUTCOME(
        [&]
        {
            setHook(R"(local ok, e = pcall(function() section:enter() end)
                       hookResult = ok and 'entered' or (string.find(tostring(e), ')" +
                    juce::String(refusal) + R"(', 1, true) and 'refused' or tostring(e))
                       hookDone = true)");
            run(R"(section = CriticalSection()
                   t = Thread('t')
                   t:setThreadFunction(function()
                       reached()
                       while not hookDone do t:wait(1) end
                   end))");

            std::thread input(
                [&]
                {
                    waitForReached();
                    receiveAsInputThread();
                });
            const auto waited = evalLua(panel, "(function() section:enter() t:startThread() "
                                               "local ended = t:waitForThreadToExit(-1) section:exit() return ended "
                                               "end)()");
            input.join();
            return (waited + " " + evalLua(panel, "hookResult")).toStdString();
        },
        "true refused");

    // A script thread waits inside a callback that it caused, on the main state; the message thread comes on top
    // and waits for the thread to end, which it could only once the message thread has returned.
    EXPECT_CHILD_OUTCOME(
        [&]
        {
            run(R"(gate = Thread('gate')
                   t = Thread('t')
                   t:setThreadFunction(function() callMain('reached() gate:wait(60000)') end)
                   t:startThread())");
            waitForReached();
            const auto refused = evalLua(panel, "select(2, pcall(t.waitForThreadToExit, t, -1))");
            const auto timed = evalLua(panel, "t:waitForThreadToExit(0)");
            run("gate:notify()");

            for (int i = 0; i < 20000 && evalLua(panel, "t:isThreadRunning()") == "true"; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));

            return (juce::String(refused.contains(refusal) ? "refused " : refused + " ") + timed + " " +
                    evalLua(panel, "t:isThreadRunning()"))
                .toStdString();
        },
        "refused false false");
}

TEST_F(Waits, TwoThreadsAndTheMessageThreadWaitingAndCallingAtRandomLoseNoCall)
{
    run(R"(calls, refused, section = {0, 0, 0}, 0, CriticalSection()
           helpers = {}
           for i = 1, 3 do
               local helper = Thread('helper ' .. i)
               helper:setThreadFunction(function() local t = {} for k = 1, 500 do t[k] = k end helper:wait(1) end)
               helpers[i] = helper
           end
           local function wait(caller, kind, ms)
               local until_ = Time.getMillisecondCounter() + ms
               if kind == 1 then Time.waitForMillisecondCounter(until_)
               elseif kind == 2 then helpers[caller]:wait(ms)
               elseif kind == 3 then
                   section:enter()
                   local ok, e = pcall(Time.waitForMillisecondCounter, until_)
                   section:exit()
                   if not ok then error(e, 0) end
               elseif kind == 4 then helpers[caller]:startThread() helpers[caller]:waitForThreadToExit(-1)
               else local t = {} for k = 1, 100 do t[k] = tostring(k) end end
           end
           function act(caller, kind, ms)
               local ok, e = pcall(wait, caller, kind, ms)
               if not ok then
                   if string.find(tostring(e), ')" +
        juce::String(refusal) + R"(', 1, true) then refused = refused + 1 else unexpected = tostring(e) end
               end
               calls[caller] = calls[caller] + 1
           end)");

    constexpr int numRounds = 200;
    Rounds rounds(3);
    std::atomic<int> failedCalls{0}, lostRounds{0};
    auto& lua = *panel.getLuaManager();

    const auto caller = [&](int index)
    {
        std::mt19937 random(static_cast<unsigned>(47 + index));
        std::uniform_int_distribution<int> kind(1, 5), ms(0, 3);

        for (int round = 0; round < numRounds; ++round)
        {
            if (!rounds.arrive())
                ++lostRounds;

            const auto call = juce::String("act(") + juce::String(index) + ", " + juce::String(kind(random)) + ", " +
                              juce::String(ms(random)) + ")";
            if (!lua.runCode(call))
                ++failedCalls;
        }
    };

    std::thread first(caller, 1), second(caller, 2);
    caller(3);
    first.join();
    second.join();

    EXPECT_EQ(lostRounds, 0) << "a caller was stuck";
    EXPECT_EQ(failedCalls, 0);
    expectValues({{"table.concat(calls, ' ')", "200 200 200"}, {"unexpected", "nil"}});
    run("for _, helper in ipairs(helpers) do helper:waitForThreadToExit(-1) end");
    expectValues({{"helpers[1]:isThreadRunning() or helpers[2]:isThreadRunning()", "false"}});
}
