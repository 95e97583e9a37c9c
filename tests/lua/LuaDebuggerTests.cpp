#include "lua/NuvraLuaDebugger.h"
#include "midi/NuvraModulator.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

namespace
{
/** Stands in for the method editor's debugger view: it collects the output, and at each wait for a command asks the
    test, which sees what was written since the last wait. An empty answer ends the wait without a command.
*/
struct ScriptedView : NuvraLuaDebuggerView
{
    void processDebuggerOutput(const juce::String& text) override { output += text; }

    int runDebuggerLoop() override
    {
        const auto seen = output.substring(shown);
        shown = output.length();
        waits.add(seen);

        const auto command = answer != nullptr ? answer(seen) : juce::String();
        if (command.isEmpty())
            return 0;

        history.add(command);
        return 1;
    }

    juce::String takeNewestCommand() override
    {
        const auto newest = history[history.size() - 1];
        history.remove(history.size() - 1);
        return newest;
    }

    /** Answers with the commands in turn, then ends every wait. */
    void answerWith(juce::StringArray commands)
    {
        answer = [commands, next = 0](const juce::String&) mutable { return commands[next++]; };
    }

    std::function<juce::String(const juce::String& seen)> answer;
    juce::String output;
    int shown = 0;
    juce::StringArray waits, history;
};

struct LuaDebugger : PanelTest
{
    LuaDebugger() { debugger.attachView(&view); }

    void run(const juce::String& code) { scripts.run(code); }

    NuvraLuaManager& lua = *panel.getLuaManager();
    LuaScripts scripts{panel};
    NuvraLuaDebugger& debugger = *lua.getDebugger();
    ScriptedView view;
    LogCapture log;
};

using testing::HasSubstr;
using testing::Not;

constexpr const char* tuneCode = R"(function tune(modulator, value)
    local gain = value * 2
    local name = 'osc'
    gain = helper(gain)
    finished = gain .. name
end)";

constexpr const char* helperCode = R"(function helper(x)
    local doubled = x * 2
    return doubled + 1
end)";
} // namespace

TEST_F(LuaDebugger, AScriptStopsAtABreakpointShowsItsStackAndLocalsStepsAndGoesOn)
{
    addLuaMethod(panel, "tune", tuneCode);
    addLuaMethod(panel, "helper", helperCode);
    addLuaMethod(panel, "startDebugging", "function startDebugging() pause('from the start') end");
    auto& knob = addModulator("knob");
    knob.setProperty(Ids::luaModulatorValueChange, "tune");

    // Stop once, to set a breakpoint in another method, then let the script go on.
    view.answerWith({"setb 4 tune", "run"});
    run("startDebugging()");
    ASSERT_EQ(view.waits.size(), 2);
    EXPECT_THAT(view.waits[0].toStdString(), HasSubstr("Paused at file startDebugging line 1 ("));
    EXPECT_THAT(view.waits[0].toStdString(), HasSubstr("Message: from the start\n"));
    EXPECT_THAT(view.waits[1].toStdString(), HasSubstr("Breakpoint set in file tune line 4"));

    // The value change calls tune, which stops at the breakpoint.
    view.answerWith({"dump gain * 3 + #name", "step", "out", "over", "run"});
    knob.getProcessor().setValue({5, changedByGUI});
    deliverMessages();
    ASSERT_EQ(view.waits.size(), 7);

    const auto atBreakpoint = view.waits[2].toStdString();
    EXPECT_THAT(atBreakpoint, HasSubstr("Paused at file tune line 4 (1) (breakpoint)\n"));
    EXPECT_THAT(atBreakpoint, HasSubstr("::start dumpvar\nlocals {4\n  modulator {\"userdata\": \"NuvraModulator\"}\n"
                                        "  value {\"number\": 5}\n  gain {\"number\": 10}\n"
                                        "  name {\"string\": \"osc\"}\n}\nupvalues {0\n}\n::end\n"));
    EXPECT_THAT(atBreakpoint, HasSubstr("::start trace\n[1]***\ttune in [string \"tune\"]:4\n"));
    EXPECT_THAT(atBreakpoint, HasSubstr("\n::end\n[DEBUG]> "));

    // An expression is evaluated where the script stopped.
    EXPECT_THAT(view.waits[3].toStdString(), HasSubstr("gain * 3 + #name {\"number\": 33}"));

    // Step into, out of the call, and over the rest.
    EXPECT_THAT(view.waits[4].toStdString(), HasSubstr("Paused at file helper line 2 (2)\n"));
    EXPECT_THAT(view.waits[4].toStdString(),
                HasSubstr("[1]***\thelper in [string \"helper\"]:2\n[2]\ttune in [string \"tune\"]:4\n"));
    EXPECT_THAT(view.waits[5].toStdString(), HasSubstr("Paused at file tune line 5 (1)\n"));
    EXPECT_THAT(view.waits[5].toStdString(), HasSubstr("  gain {\"number\": 21}\n"));
    EXPECT_THAT(view.waits[6].toStdString(), HasSubstr("Paused at file tune line 6 (1)\n"));

    // Continued: the call finished and the method is still in service.
    EXPECT_EQ(evalLua(panel, "finished"), "21osc");
    EXPECT_TRUE(panel.getMethodManager().getMethodByName("tune")->isValid());

    // The breakpoint stays until it is deleted.
    view.answerWith({"delb 4 tune", "listb", "run"});
    knob.getProcessor().setValue({6, changedByGUI});
    deliverMessages();
    EXPECT_THAT(view.waits[7].toStdString(), HasSubstr("Paused at file tune line 4 (1) (breakpoint)"));
    EXPECT_THAT(view.waits[9].toStdString(), HasSubstr("No breakpoints"));

    knob.getProcessor().setValue({7, changedByGUI});
    deliverMessages();
    EXPECT_EQ(view.waits.size(), 10);
    EXPECT_EQ(evalLua(panel, "finished"), "29osc");
}

TEST_F(LuaDebugger, CommandsAnswerAboutTheStoppedFrame)
{
    addLuaMethod(panel, "probe", R"(shared = {1, 'two', nested = {3}}
local hidden = 'up'
function probe(count)
    local text = hidden .. count
    pause()
    return text
end)");

    const struct
    {
        const char* command;
        const char* output;
    } cases[] = {
        {"what text", "text is a local string"},
        {"what hidden", "hidden is an upvalue string"},
        {"what shared", "shared is a global table"},
        {"what nothing", "nothing is not defined"},
        {"locs", "::start dumpvar\ncount {\"number\": 4}\ntext {\"string\": \"up4\"}\n::end"},
        {"ups", "::start dumpvar\nhidden {\"string\": \"up\"}\n::end"},
        {"dump shared",
         "shared {3\n  1 {\"number\": 1}\n  2 {\"string\": \"two\"}\n  nested {1\n    1 {\"number\": 3}\n  }\n}"},
        {"dump text .. '\"'", "text .. '\"' {\"string\": \"up4\\\"\"}"},
        {"dump nosuch.field", "Error: "},
        {"glob", "shared {\"table\": \"3 entries\"}"},
        {"fenv", "probe {\"function\": \"[string \\\"probe\\\"]:3\"}"},
        {"info", "currentline {\"number\": 5}"},
        {"setb x", "setb needs a line number"},
        {"setw count > 3", "Watch expression 1 set: [count > 3]"},
        {"setw )", "Invalid watch expression"},
        {"listw", "1: [count > 3]"},
        {"delw 1", "Watch expression 1 deleted"},
        {"delw 5", "No watch expression 5"},
        {"delallb", "All breakpoints deleted"},
        {"poff", "pause() calls are ignored"},
        {"pon", "pause() calls stop again"},
        {"tron", "Tracing off"},
        {"show", "No source available for probe"},
        {"pause", "Already paused"},
        {"help", "gotoo <line> [method]"},
        {"set 99", "No stack level 99"},
        {"set 2", "Level 2 selected"},
        {"jump", "Unknown command: jump"},
    };

    juce::StringArray commands;
    for (const auto& example : cases)
        commands.add(example.command);

    commands.add("run");
    view.answerWith(commands);
    EXPECT_EQ(evalLua(panel, "probe(4)"), "up4");

    ASSERT_EQ(view.waits.size(), static_cast<int>(std::size(cases)) + 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_THAT(view.waits[static_cast<int>(i) + 1].toStdString(), HasSubstr(cases[i].output)) << cases[i].command;
}

TEST_F(LuaDebugger, WatchesErrorsAndExitStopTheScriptAsAsked)
{
    addLuaMethod(panel, "count", R"(function count()
    total = 0
    for i = 1, 5 do
        total = total + i
    end
    return total
end)");
    addLuaMethod(panel, "fail", R"(function fail()
    pause()
    error('broken patch')
end)");

    // A watch stops where it first holds.
    view.answerWith({"setw total > 5", "run", "dump total", "delallw", "run"});
    run("pause() count()");
    EXPECT_THAT(view.waits[2].toStdString(),
                HasSubstr("Paused at file count line 3 (3) (watch expression 1: [total > 5])"));
    EXPECT_THAT(view.waits[3].toStdString(), HasSubstr("total {\"number\": 6}"));
    EXPECT_EQ(evalLua(panel, "total"), "15");

    // While it is being debugged, an error stops the script before it goes on to the caller.
    view.waits.clear();
    view.answerWith({"over", "over", "run"});
    const auto error = evalLua(panel, "fail()");
    EXPECT_THAT(error.toStdString(), HasSubstr("[string \"fail\"]:3: broken patch"));
    ASSERT_EQ(view.waits.size(), 3);
    EXPECT_THAT(view.waits[2].toStdString(), HasSubstr("Error in application: fail line 3\nMessage: broken patch"));

    // After exit neither breakpoints nor errors stop it, until the next pause.
    view.waits.clear();
    view.answerWith({"setb 4 count", "exit"});
    run("pause()");
    EXPECT_THAT(view.output.toStdString(), HasSubstr("Debugging ended"));
    EXPECT_EQ(evalLua(panel, "count()"), "15");
    EXPECT_THAT(evalLua(panel, "pcall(error, 'quiet') and 1 or 2").toStdString(), HasSubstr("2"));
    EXPECT_EQ(view.waits.size(), 2);

    // Without pause calls nothing stops.
    view.answerWith({"poff", "run"});
    run("pause()");
    const auto waitsBefore = view.waits.size();
    run("pause()");
    EXPECT_EQ(view.waits.size(), waitsBefore);
}

TEST_F(LuaDebugger, TheBridgeQueuesTheDumpsAndContinuesWithoutAView)
{
    view.answerWith({"step", "setb 12 my method  "});

    // After each command the script is asked for the variables and the stack.
    EXPECT_EQ(debugger.read("[DEBUG]> "), "step");
    EXPECT_EQ(debugger.read(), "vars");
    EXPECT_EQ(debugger.read(), "trace");
    EXPECT_EQ(evalLua(panel, "nuvraDebugger:read()"), "setb 12 my method  ");
    EXPECT_EQ(evalLua(panel, "nuvraDebugger:read('[DEBUG]> ') .. nuvraDebugger:read()"), "varstrace");
    EXPECT_EQ(view.waits.size(), 2);

    // A wait that ends without a command, and no view at all.
    EXPECT_EQ(debugger.read(), "run");
    EXPECT_TRUE(log.contains("NuvraLuaDebugger::dbgRead debugger UI didn't return any commands, continuing",
                             NuvraLog::Warning));

    debugger.attachView(nullptr);
    debugger.write("Paused at file x line 1 (1)\n");
    EXPECT_EQ(evalLua(panel, "nuvraDebugger:read() .. nuvraDebugger:read() .. nuvraDebugger:read()"), "varstracerun");
    EXPECT_TRUE(log.contains("NuvraLuaDebugger::dbgRead debugger window is invalid, continuing", NuvraLog::Warning));
    EXPECT_EQ(view.output, "");

    // A view that goes away forgets itself.
    {
        ScriptedView passing;
        debugger.attachView(&passing);
    }
    EXPECT_EQ(debugger.read(), "run");

    // Elsewhere than on the message thread the script is told to go on, and nothing waits.
    debugger.attachView(&view);
    juce::String elsewhere;
    runOnOtherThread([&] { elsewhere = evalLua(panel, "nuvraDebugger:write('hello') or nuvraDebugger:read()"); });
    EXPECT_EQ(elsewhere, "run");
    EXPECT_EQ(view.output, "");
    EXPECT_EQ(view.waits.size(), 3);

    debugger.write("plain output");
    EXPECT_EQ(view.output, "plain output");
}

TEST_F(LuaDebugger, AViewInARealWindowWaitsInItsModalLoopWhileTheRestRuns)
{
    struct WindowView : NuvraLuaDebuggerView
    {
        WindowView() : window("Debugger", juce::Colours::grey, juce::DocumentWindow::closeButton)
        {
            window.setSize(300, 200);
            window.setVisible(true);
        }

        void processDebuggerOutput(const juce::String& text) override { output += text; }
        int runDebuggerLoop() override { return window.runModalLoop(); }

        juce::String takeNewestCommand() override
        {
            const auto newest = history[history.size() - 1];
            history.remove(history.size() - 1);
            return newest;
        }

        /** What the prompt does when the user sends a line. */
        void send(const juce::String& command)
        {
            history.add(command);
            window.exitModalState(1);
        }

        juce::DocumentWindow window;
        juce::String output;
        juce::StringArray history;
    } windowView;

    debugger.attachView(&windowView);
    bool otherWorkRan = false;

    // While the script waits, other messages are delivered; one of them is the user's command.
    juce::MessageManager::callAsync(
        [&]
        {
            juce::MessageManager::callAsync(
                [&]
                {
                    otherWorkRan = true;
                    windowView.send("over");
                });
        });
    EXPECT_EQ(evalLua(panel, "nuvraDebugger:read()"), "over");
    EXPECT_TRUE(otherWorkRan);

    // Hiding the window ends the wait without a command.
    juce::MessageManager::callAsync([&] { windowView.window.exitModalState(0); });
    EXPECT_EQ(evalLua(panel, "nuvraDebugger:read() .. nuvraDebugger:read() .. nuvraDebugger:read()"), "varstracerun");
}
