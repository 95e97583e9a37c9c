#include "components/NuvraComponent.h"
#include "lua_bindings/ScriptTable.h"
#include "midi/NuvraModulator.h"
#include "support/ChildRun.h"

namespace
{
/** A value that a binding keeps for later, stored first from a coroutine that Lua then collects: each binding
    must hold it through the main thread, or the second store and the call reach into freed memory. */
struct StoredValues : ScriptTest
{
    StoredValues() { ChildRun::useFreshChildren(); }

    bool waitForLua(const char* expression)
    {
        return waitUntil([&] { return evalLua(panel, expression) == "true"; }, 20000);
    }
};

/** Closes the alert window that a script runs, from inside its modal loop, with the result 1. */
struct AlertCloser : juce::Timer
{
    AlertCloser() { startTimer(1); }
    ~AlertCloser() override { stopTimer(); }

    void timerCallback() override
    {
        if (auto* modal = dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent()))
            modal->exitModalState(1);
    }
};

// The memory of the collected coroutine is then taken by strings, so that a reference through it shows at once.
constexpr const char* collect = " collectgarbage() collectgarbage()"
                                " junk = {} for i = 1, 20000 do junk[i] = string.rep('x', 100 + i % 200) .. i end ";
} // namespace

TEST_F(StoredValues, EveryStoreFromACoroutineOutlivesIt)
{
    struct Case
    {
        const char* name;
        const char* script; // stores from a coroutine, collects, stores again and calls
        const char* done;   // true once the call has happened
        const char* outcome;
    };
    const Case cases[] = {
        {"timer callback",
         "timer = Timer()"
         " coroutine.wrap(function() timer:setCallback(function() fired = 'first' end) end)()"
         "%collect timer:setCallback(function() fired = 'second' timer:stopTimer() end) timer:startTimer(1)",
         "fired ~= nil", "fired"},
        {"timer callback from a script thread",
         "timer = Timer() worker = Thread('store')"
         " worker:setThreadFunction(function() timer:setCallback(function() fired = 'first' end) end)"
         " worker:startThread() worker:waitForThreadToExit(-1)"
         "%collect timer:setCallback(function() fired = 'second' timer:stopTimer() end) timer:startTimer(1)",
         "fired ~= nil", "fired"},
        {"thread function",
         "worker = Thread('worker')"
         " coroutine.wrap(function() worker:setThreadFunction(function() ran = 'first' end) end)()"
         "%collect worker:setThreadFunction(function() ran = 'second' end)"
         " worker:startThread() worker:waitForThreadToExit(-1)",
         "ran ~= nil", "ran"},
        {"progress window's thread function",
         "progress = ThreadWithProgressWindow('Working', true, false, 100, 'Stop')"
         " coroutine.wrap(function() progress:setThreadFunction(function() ran = 'first' end) end)()"
         "%collect progress:setThreadFunction(function() ran = 'second' end) progress:runThread(5)",
         "ran ~= nil", "ran"},
        {"alert window's handler",
         "window = AlertWindow('Patch', 'Send?', AlertWindow.NoIcon)"
         " window:addButton('OK', 1, KeyPress(), KeyPress())"
         " coroutine.wrap(function() window:setModalHandler(function(result) handled = 'first' end) end)()"
         "%collect window:setModalHandler(function(result) handled = 'second ' .. result end)"
         " window:runModalLoop()",
         "handled ~= nil", "handled"},
        {"look method",
         "look = LookAndFeel()"
         " coroutine.wrap(function() look:setMethod('getDefaultScrollbarWidth', function() return 1 end) end)()"
         "%collect look:setMethod('getDefaultScrollbarWidth', function() width = 'second' return 2 end)"
         " panel:getModulatorByName('knob'):getComponent():setCustomLookAndFeel(look)",
         "true", "width"},
        {"look implementation",
         "look = LookAndFeel()"
         " coroutine.wrap(function() look:setImplementation({getDefaultScrollbarWidth = function() return 1 end}) "
         "end)()"
         "%collect look:setImplementation({getDefaultScrollbarWidth = function() width = 'second' return 2 end})"
         " panel:getModulatorByName('knob'):getComponent():setCustomLookAndFeel(look)",
         "true", "width"},
    };

    addModulator("knob").createComponent(juce::ValueTree::fromXml("<component uiType='uiSlider'/>"));

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_CHILD_OUTCOME(
            [&]
            {
                AlertCloser closer;
                run(juce::String(c.script).replace("%collect", collect));

                if (!waitForLua(c.done))
                    return std::string("never called");

                // The look's method is called as the framework calls it.
                if (juce::String(c.outcome) == "width")
                    panel.getModulatorByName("knob")->getComponent()->getLookAndFeel().getDefaultScrollbarWidth();

                return evalLua(panel, c.outcome).toStdString();
            },
            juce::String(c.name).startsWith("alert") ? "second 1" : "second");
    }
}
