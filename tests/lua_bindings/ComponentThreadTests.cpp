#include "lua_bindings/ScriptTable.h"
#include "midi/NuvraModulator.h"

// A script's thread that moved or repainted a live component would race with the message thread, which paints and
// lays out the same component: such calls are refused there with a Lua error, and work on the message thread.

namespace
{
struct ComponentThreads : ScriptTest
{
    ComponentThreads()
    {
        for (const auto& [name, type] : {std::pair{"knob", "uiSlider"}, std::pair{"choice", "uiCombo"}})
            addModulator(name).createComponent(juce::ValueTree::fromXml(juce::String("<component uiType='") + type +
                                                                        "' componentRectangle='10 20 60 30'/>"));

        run(R"(
            knob = panel:getSlider('knob')
            inner = knob:getOwnedSlider()
            box = panel:getCombo('choice'):getOwnedComboBox()
            menu = PopupMenu()
            function runAll(calls)
                local results = {}
                for i, call in ipairs(calls) do
                    local ok, message = pcall(call)
                    results[i] = ok and 'ok' or tostring(message)
                end
                return results
            end
            function onThread(calls)
                threadResults = nil
                local thread = Thread('mover')
                thread:setThreadFunction(function() threadResults = runAll(calls) end)
                thread:startThread()
                keptThread = thread
            end)");
    }

    struct Call
    {
        const char* code;
        const char* refusal; // the error on a script's thread
    };

    /** Runs each call on a script thread, then on the message thread. */
    void check(std::initializer_list<Call> calls, bool alsoOnMessageThread = true)
    {
        run("inner:setVisible(true) before = inner:getBounds():toString()");
        juce::String list = "calls = {";
        for (const auto& call : calls)
            list << "function() " << call.code << " end,\n";
        run(list + "}\nonThread(calls)");

        ASSERT_TRUE(waitUntil([&] { return evalLua(panel, "threadResults ~= nil") == "true"; }))
            << "the thread never finished";
        int i = 0;
        for (const auto& call : calls)
        {
            ++i;
            EXPECT_EQ(evalLua(panel, "threadResults[" + juce::String(i) + "]").toStdString(), call.refusal)
                << call.code;
        }

        // What the thread was refused never happened.
        EXPECT_EQ(evalLua(panel, "inner:getBounds():toString() == before and inner:isVisible()"), "true");

        if (!alsoOnMessageThread)
            return;

        run("messageResults = runAll(calls)");
        for (i = 1; i <= static_cast<int>(calls.size()); ++i)
            EXPECT_EQ(evalLua(panel, "messageResults[" + juce::String(i) + "]"), "ok") << calls.begin()[i - 1].code;
    }
};
} // namespace

TEST_F(ComponentThreads, AScriptThreadIsRefusedWhatTouchesALiveComponentAndTheMessageThreadDoesIt)
{
    check({{"inner:setBounds(1, 2, 30, 40)", "Component:setBounds can only be used on the message thread"},
           {"inner:repaint()", "Component:repaint can only be used on the message thread"},
           {"inner:setVisible(false)", "Component:setVisible can only be used on the message thread"},
           {"return inner:getWidth()", "Component:getWidth can only be used on the message thread"},
           {"inner:setValue(3, 0)", "Slider:setValue can only be used on the message thread"},
           {"box:setSelectedId(1, 0)", "ComboBox:setSelectedId can only be used on the message thread"},
           {"knob:getNumChildComponents()", "Component:getNumChildComponents can only be used on the message thread"},
           {"Component.getCurrentlyFocusedComponent()",
            "Component.getCurrentlyFocusedComponent can only be used on the message thread"},
           // The controls' own methods were checked before, with the text the binding library gives an exception.
           {"knob:repaint()", "std::runtime_error: 'a control can only be used on the message thread'"},
           // A menu is only data until it is shown.
           {"menu:addItem(1, 'one', true, false)", "ok"}});

    // Opening a menu needs the message thread too; there it would wait for the user.
    check({{"menu:show()", "PopupMenu:show can only be used on the message thread"},
           {"menu:showAt(inner, 0)", "PopupMenu:showAt can only be used on the message thread"}},
          false);
}
