/*
 * Tests the debugger prompt of the method editor and its two views, the variables and the stack
 * trace. Most tests feed text straight in: a dump or trace goes to its view, or debugger output
 * goes to the prompt, which splits it into blocks, hands each to its view and opens the method
 * named in a pause line. The last test runs a real script that pauses, with a timer that answers
 * each pause through the prompt's input line. Its checks rest on snapshots taken at each pause, as
 * the views change while the script goes on.
 */
#include "method_editor/MethodEditorTest.h"
#include "method_editor/NuvraLuaMethodDebuggerPrompt.h"
#include "method_editor/NuvraLuaMethodDebuggerViews.h"

#include "dialogs/NuvraChildWindow.h"
#include "lua/NuvraLuaManager.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanelWindowManager.h"

namespace
{
struct DebuggerViewTest : MethodEditorTest
{
    // The prompt is declared before the two views, because members are initialised in order and
    // both views are fetched from it. All three refer into the editor of the base fixture.
    NuvraLuaMethodDebuggerPrompt& prompt = *editor.getEditArea().getDebuggerPrompt(false);
    NuvraLuaMethodDebuggerVars& variables = prompt.getVariables();
    NuvraLuaMethodDebuggerStackTrace& trace = prompt.getStackTrace();

    // Joins the three fields of each row into one string, so that a whole table compares at once.
    // An empty field leaves its place empty: a variable with no type reads "s /  / plain".
    juce::StringArray variableRows()
    {
        juce::StringArray rows;
        for (const auto& row : variables.getRows())
            rows.add(row.name + " / " + row.type + " / " + row.value.toString());
        return rows;
    }
};

/** Answers the debugger as a user would: each time it waits, the next command goes through the prompt. What the
    prompt and its views show at each wait is kept. */
struct CommandDriver : juce::Timer
{
    struct Seen
    {
        juce::String output;
        juce::Array<DebuggerTraceRow> stack;
        juce::Array<DebuggerVariableRow> variables;
    };

    // The timer's callbacks come on the message thread, where the prompt and its views may be
    // touched.
    CommandDriver(NuvraLuaMethodDebuggerPrompt& p, juce::StringArray c) : prompt(p), commands(std::move(c))
    {
        startTimer(20);
    }
    // Stops the callbacks while the members they use still exist.
    ~CommandDriver() override { stopTimer(); }

    void timerCallback() override
    {
        // Once the commands are used up nothing more is recorded, so seen holds at most one entry
        // per command.
        if (!prompt.isWaiting() || next >= commands.size())
            return;

        // The Return reaches the prompt through the message queue: until the prompt has taken the last command (it
        // echoes it), the pause is the same one, however many times a late timer fires meanwhile.
        const auto output = prompt.getOutputView().getText();
        // Looks just at the text added since the last command was given. Searching all of the
        // output would let an earlier echo of the same command, as in "over", "over", pass for the
        // new one.
        if (next > 0 && !output.substring(echoFrom).contains(commands[next - 1].trim() + "\n"))
            return;

        // Recorded before the command goes in, so the entry shows the pause that the command
        // answers.
        seen.push_back({output, prompt.getStackTrace().getRows(), prompt.getVariables().getRows()});
        // Marks the end of the output before Return is pressed, so that the echo falls behind the
        // mark.
        echoFrom = output.length();
        prompt.getInput().setText(commands[next++]);
        // As the user's Return in the input line.
        prompt.getInput().keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    }

    NuvraLuaMethodDebuggerPrompt& prompt;
    juce::StringArray commands;
    // next is the index of the command to give next; echoFrom is the length of the output when the
    // last one was given.
    int next = 0, echoFrom = 0;
    std::vector<Seen> seen;
};
} // namespace

TEST_F(DebuggerViewTest, VariablesComeFromEitherFormOfDump)
{
    struct Case
    {
        const char* block;
        juce::StringArray rows;
    };
    // In the quoted form, the table's own "table": "4" line gives no row, a table shows its count
    // as "[3]", and a bare string has a value but no type. A userdata's class stands in
    // parentheses, except luaClass. In the script's form, the nil variable is left out, the entry
    // inside list gives no row of its own, and both the count 2 and "3 entries" end up in
    // brackets.
    const Case cases[] = {
        {"\"variables\": {\n\"table\": \"4\",\n  \"x\": {\"number\": \"5\"},\n  \"t\": {\"table\": \"3\"},\n"
         "  \"p\": {\"userdata\": \"NuvraPanel\"},\n  \"c\": {\"userdata\": \"luaClass\"},\n  \"s\": \"plain\",\n}",
         {"x / number / 5", "t / table / [3]", "p / (NuvraPanel) / ", "c / luaClass / ", "s /  / plain"}},
        {"", {}},
        // The panel's own script: groups of locals and upvalues, one variable a line.
        {"locals {4\n  modulator {\"userdata\": \"NuvraModulator\"}\n  value {\"number\": 5}\n"
         "  name {\"string\": \"osc\"}\n  nothing {\"nil\": nil}\n  list {2\n    1 {\"number\": 1}\n  }\n}\n"
         "upvalues {1\n  shared {\"table\": \"3 entries\"}\n}\n",
         {"modulator / (NuvraModulator) / ", "value / number / 5", "name / string / osc", "list / table / [2]",
          "shared / table / [3]"}},
        {"x {\"number\": 7}\n", {"x / number / 7"}},
    };

    for (const auto& c : cases)
    {
        // The cases share one view, so the empty dump must also clear the five rows left by the
        // case before it.
        variables.setVariables(c.block);
        EXPECT_EQ(variableRows(), c.rows) << c.block;
    }

    // A dump that is neither leaves the rows as they were.
    variables.setVariables("x {\"number\": 7}\n");
    variables.setVariables("\"broken\": {");
    EXPECT_EQ(variableRows(), juce::StringArray("x / number / 7"));
}

TEST_F(DebuggerViewTest, TraceLinesGiveLevelMethodScriptAndLine)
{
    struct Case
    {
        const char* line;
        int level;
        const char* method;
        const char* script;
        int lineNumber;
        bool current;
    };
    // The level stands in the first brackets and "***" marks the current frame. The script's name
    // may be in either kind of quotes. A C frame has no script, and its line -1 becomes 0; a line
    // that cannot be read gives level 0 and empty fields.
    const Case cases[] = {
        {"[1]***\tmyFunction in [string \"myMethod\"]:12", 1, "myFunction", "myMethod", 12, true},
        {"[3]\tpcall in [C]:-1", 3, "pcall", "", 0, false},
        {"[2]\tmain in [string 'chunk']:4", 2, "main", "chunk", 4, false},
        {"garbage", 0, "", "", 0, false},
    };

    for (const auto& c : cases)
    {
        const auto row = NuvraLuaMethodDebuggerStackTrace::parseTraceLine(c.line);
        EXPECT_EQ(row.level, c.level) << c.line;
        EXPECT_EQ(row.method, c.method) << c.line;
        EXPECT_EQ(row.script, c.script) << c.line;
        EXPECT_EQ(row.line, c.lineNumber) << c.line;
        EXPECT_EQ(row.current, c.current) << c.line;
    }

    // Each call replaces the rows: two frames here, then none after a trace of blank lines.
    trace.setStackTrace("[1]***\tm in [string \"m\"]:2\n\n   \n[2]\tpcall in [C]:-1\n");
    EXPECT_EQ(trace.getRows().size(), 2) << "blank lines are skipped";
    trace.setStackTrace("\n  \n");
    EXPECT_EQ(trace.getRows().size(), 0);
}

TEST_F(DebuggerViewTest, BlocksReachTheirViewsAndAPauseLineOpensTheMethodAtItsLine)
{
    auto& other = addLuaMethod(panel, "other", "a = 1\nb = 2\nc = 3");

    prompt.processDebuggerOutput("[co] Paused at file other line 2 (1) (breakpoint)\n");
    EXPECT_EQ(editor.getCurrentCodeEditor(), other.getCodeEditor());
    EXPECT_EQ(selected(*other.getCodeEditor()), "b = 2");
    EXPECT_EQ(editor.getEditArea().getLowerTabs().getCurrentTabIndex(), 2);

    // Chunk by chunk, as the script's lines; and all in one chunk.
    for (const auto* chunk : {"::start trace\n", "[1]***\tother in [string \"other\"]:2\n", "::end\n"})
        prompt.processDebuggerOutput(chunk);
    // The three calls made up one block, whose single frame is now in the trace view.
    ASSERT_EQ(trace.getRows().size(), 1);
    EXPECT_EQ(trace.getRows()[0].script, "other");

    // Here start, body and end come in one call. Block mode 0 afterwards means that no block is
    // open.
    prompt.processDebuggerOutput("::start dumpvar\nlocals {1\n  v {\"number\": 3}\n}\n::end\n");
    EXPECT_EQ(variableRows(), juce::StringArray("v / number / 3"));
    EXPECT_EQ(prompt.getBlockMode(), 0);

    // A start and an end in one line only open the block.
    prompt.processDebuggerOutput("::start trace ::end");
    EXPECT_EQ(prompt.getBlockMode(), 1);

    // Every chunk is shown; "Clear" empties the output only.
    EXPECT_TRUE(prompt.getOutputView().getText().contains("v {\"number\": 3}"));
    // triggerClick works through the message queue, so the output is empty only after the messages
    // are delivered.
    prompt.getButton("Clear")->triggerClick();
    deliverMessages();
    EXPECT_EQ(prompt.getOutputView().getText(), "");
    // The trace block opened above is still open: clearing the text does not end it.
    EXPECT_EQ(prompt.getBlockMode(), 1);

    // A double click on a frame opens its method at its line.
    const juce::MouseEvent click(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &trace, &trace, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(),
                                 2, false);
    trace.cellDoubleClicked(0, 2, click);
    EXPECT_EQ(selected(*other.getCodeEditor()), "b = 2");
}

TEST_F(DebuggerViewTest, ACommandWhileNothingWaitsIsRefusedWithAWarning)
{
    LogCapture log;
    // Both ways of giving a command are tried, Return in the input line and a button. Neither may
    // echo the command or keep it for a later pause, so the history is empty and popLastCommand
    // gives an empty string.
    prompt.getInput().setText("step");
    prompt.getInput().keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    prompt.getButton("Continue")->triggerClick();
    deliverMessages();

    EXPECT_TRUE(log.contains("NuvraLuaMethodDebuggerPrompt::sendCommand debugger is not active", NuvraLog::Warning));
    EXPECT_TRUE(prompt.getCommandHistory().isEmpty());
    EXPECT_EQ(prompt.getOutputView().getText(), "");
    EXPECT_EQ(prompt.getInput().getText(), "") << "the input is cleared all the same";
    EXPECT_EQ(prompt.popLastCommand(), "");
}

using DebuggerPrompt = PanelTest;

TEST_F(DebuggerPrompt, AScriptPausedInAMethodIsSteppedFromThePromptAndShowsItsStackAndLocals)
{
    addLuaMethod(panel, "tune",
                 "function tune(modulator, value)\n    local gain = value * 2\n"
                 "    pause('here')\n    gain = gain + 1\n    finished = gain\nend");
    auto& knob = addModulator("knob");
    knob.setProperty(Ids::luaModulatorValueChange, "tune");

    // The window is opened before the value changes, so the prompt is there when the script
    // pauses.
    auto& windows = panel.getWindowManager();
    windows.showWindow(NuvraPanelWindowManager::LuaMethodEditor);
    auto* editor =
        dynamic_cast<NuvraLuaMethodEditor*>(windows.getWindow(NuvraPanelWindowManager::LuaMethodEditor)->getContent());
    ASSERT_NE(editor, nullptr);
    auto& prompt = *editor->getEditArea().getDebuggerPrompt(false);

    // Also made before the value is set, to be ready for the first pause: "over" goes one line on,
    // "run" lets the script finish.
    CommandDriver driver(prompt, {"over", "run"});
    knob.getProcessor().setValue({5, changedByGUI});

    // The step's own result: the script waits again, one line on, and the prompt shows where and with what.
    ASSERT_TRUE(waitUntil([&] { return driver.seen.size() == 2; })) << "the step never paused the script again";
    const auto& paused = driver.seen[0];
    const auto& stepped = driver.seen[1];
    EXPECT_TRUE(paused.output.contains("Paused at file tune line 3")) << paused.output;
    EXPECT_TRUE(stepped.output.fromFirstOccurrenceOf("Paused at file tune line 3", false, false)
                    .fromFirstOccurrenceOf("over\n", false, false)
                    .contains("Paused at file tune line 4"))
        << "the command, then where it stopped: " << stepped.output;

    // The views hold the pause: the method's frame and its locals.
    ASSERT_GE(stepped.stack.size(), 1);
    EXPECT_EQ(stepped.stack[0].script, "tune");
    EXPECT_EQ(stepped.stack[0].line, 4);
    bool sawGain = false;
    for (const auto& row : stepped.variables)
        sawGain = sawGain || (row.name == "gain" && row.value.toString() == "10");
    EXPECT_TRUE(sawGain);

    ASSERT_TRUE(waitUntil([&] { return evalLua(panel, "finished") == "11"; })) << "the script never ran to its end";
    EXPECT_EQ(prompt.getCommandHistory(), juce::StringArray()) << "each command went to the script";

    auto* code = editor->getCurrentCodeEditor();
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->getMethod()->getName(), "tune") << "the paused method is open";
}
