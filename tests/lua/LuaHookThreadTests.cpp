/*
 * Checks what Lua hooks can do when they run off the message thread: read properties, change them,
 * and be refused what belongs to that thread. A hook is installed on a knob or on the panel's
 * audio block, and MIDI is then fed in from another thread. Its property changes show to scripts
 * at once but wait before they reach the value trees, so the tests look at both sides and then
 * wait for the delivery or force it. Hooks pass results back through Lua globals such as seen and
 * order, which the tests read with evalLua.
 */
#include "panel/NuvraPanelUndoManager.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"

#include <thread>

namespace
{
struct LuaHookThreadTest : testing::Test, ModulatorRig
{
    // Fixes the component type at uiSlider, the value that a hook reads back as uiType.
    LuaHookThreadTest() { knob.setComponentType(Ids::uiSlider); }

    /** The body gets the knob as mod, and its result is the knob's next value. */
    void setHook(const juce::String& body)
    {
        addLuaMethod(panel, "hook", "function hook(mod, message, value) " + body + " end");
        knob.setProperty(Ids::luaModulatorGetValueFromMIDI, "hook");
    }

    void receiveAsInputThread()
    {
        const NuvraPanel::ScopedModulatorUse use(panel);
        // A control change on MIDI channel 1: controller 1 takes the value 5.
        receive(knob, {"b0 01 05"});
    }

    void receiveOnOtherThread()
    {
        // Callers look at the hook's results as soon as this returns, so the other thread's work
        // has to be over by then.
        runOnOtherThread([&] { receiveAsInputThread(); });
    }

    void setAudioHook(const juce::String& body)
    {
        addLuaMethod(panel, "audio", "function audio() " + body + " end");
        panel.setProperty(Ids::luaAudioProcessBlock, "audio");
    }

    NuvraModulator& knob = addModulator("knob");
    NuvraLuaMethodManager& methods = panel.getMethodManager();
    LogCapture log;
};
} // namespace

TEST_F(LuaHookThreadTest, AHookReadsWhatTheTreesHold)
{
    // tostring turns a missing property into "nil"; table.concat would raise an error on a nil in
    // the list.
    setHook(R"(
        seen = table.concat({mod:getPropertyString("name"), mod:getPropertyInt("modulatorCustomIndex"),
                             tostring(mod:getProperty("gone")), tostring(mod:getProperty("midiMessageType")),
                             panel:getPropertyDouble("own"), mod:getComponent():getProperty("uiType")}, " ")
        return value)");

    // Written straight to the tree, past the knob's own setter: the hook must still read 17.
    knob.getObjectTree().setProperty(Ids::modulatorCustomIndex, 17, nullptr);
    knob.setProperty("gone", 1);
    knob.removeProperty("gone");
    panel.setProperty("own", 2.5);

    receiveOnOtherThread();
    EXPECT_EQ(evalLua(panel, "seen"), "knob 17 nil nil 2.5 uiSlider");
}

TEST_F(LuaHookThreadTest, AHooksChangesShowToScriptsAtOnceAndReachTheTreesOnTheMessageThread)
{
    knob.setProperty("gone", 1);
    setHook(R"(
        panel:setPropertyInt("count", panel:getPropertyInt("count") + 1)
        mod:setPropertyString("overtaken", "hook")
        mod:removeProperty("gone")
        mod:setProperty("name", "renamed", true)
        return value)");

    // Two calls before anything is applied: the first reads count as 0 and leaves 1, the second
    // must read that waiting 1 and leave 2, while the tree still has no count at all.
    receiveOnOtherThread();
    receiveOnOtherThread();
    EXPECT_TRUE(panel.getProperty("count").isVoid());
    EXPECT_EQ(knob.getName(), "knob");
    EXPECT_EQ(evalLua(panel, "panel:getPropertyInt('count')"), "2");
    EXPECT_EQ(evalLua(panel, "panel:getModulator('knob'):getProperty('gone')"), "nil");

    // Set by a script on the message thread while the hook's value still waits. The later write
    // has to win, so delivering the older "hook" must not overwrite it.
    evalLua(panel, "panel:getModulator('knob'):setPropertyString('overtaken', 'later')");
    // Starts a transaction that holds the hook's undoable rename, so that the undo below takes
    // back the name and not what the setup did.
    panel.getUndoManager()->beginNewTransaction();

    ASSERT_TRUE(waitUntil([&] { return panel.getModulatorByName("renamed") == &knob; }));
    EXPECT_EQ(panel.getProperty("count"), juce::var(2));
    EXPECT_EQ(knob.getProperty("overtaken"), juce::var("later"));
    EXPECT_FALSE(knob.getObjectTree().hasProperty("gone"));

    panel.getUndoManager()->undo();
    EXPECT_EQ(knob.getName(), "knob");
}

TEST_F(LuaHookThreadTest, ASaveTakesWaitingChangesInTheirOrderAndSkipsThoseOfDeletedObjects)
{
    auto& doomed = addModulator("doomed", CC, 2);
    addLuaMethod(panel, "channel", "function channel(kind, number) order = (order or '') .. number end");
    panel.setProperty(Ids::luaPanelMidiChannelChanged, "channel");
    // The expected order is 345: the write to the deleted modulator is dropped, and the output
    // channel's 2 gives way to its later 5, which is delivered in its own place after 3 and 4.
    setHook(R"(
        panel:getModulator("doomed"):setPropertyInt("modulatorCustomIndex", 1)
        panel:setPropertyInt("panelMidiOutputChannelHost", 2)
        panel:setPropertyInt("panelMidiInputChannelDevice", 3)
        panel:setPropertyInt("panelMidiInputChannelHost", 4)
        panel:setPropertyInt("panelMidiOutputChannelHost", 5)
        return value)");

    receiveOnOtherThread();
    panel.removeModulator(&doomed);
    // Delivers at once on the calling thread, so order can be read without waiting.
    panel.deliverPendingValues();
    EXPECT_EQ(evalLua(panel, "order"), "345");
}

TEST_F(LuaHookThreadTest, HooksRunWhileTheMessageThreadRewritesTreesAndReplacesControls)
{
    // Set before the thread starts, as the hook's first call already asserts that the text
    // matches.
    knob.setProperty(Ids::modulatorCustomName, "text 0");
    setHook(R"(
        assert(mod:getPropertyString("modulatorCustomName"):match("^text %d+$"))
        assert(mod:getComponent():getPropertyString("uiType"):match("^ui"))
        panel:setPropertyInt("count", panel:getPropertyInt("count") + 1)
        return value)");

    constexpr int numCalls = 2000;
    std::atomic<bool> done{false};

    std::thread input(
        [&]
        {
            for (int i = 0; i < numCalls; ++i)
                receiveAsInputThread();
            done = true;
        });

    // Keeps changing what the hook reads until the last call is over. Both component types start
    // with "ui" and the texts keep their pattern, so the hook's asserts fail only if it sees
    // something half changed.
    for (int round = 0; !done; ++round)
    {
        knob.setProperty(Ids::modulatorCustomName, "text " + juce::String(round));
        // The remainder keeps the added properties to 200 names, however many rounds run.
        knob.setProperty("own" + juce::String(round % 200), round);
        knob.setComponentType(round % 2 == 0 ? Ids::uiImageSlider : Ids::uiSlider);
        // Applies writes between and during the hook's read and increment of count. An increment
        // lost in between would leave the final count below 2000.
        methods.applyPendingWrites();
    }

    input.join();
    EXPECT_EQ(methods.getLastError(), "");
    // The last calls may have left writes behind after the loop's final round.
    methods.applyPendingWrites();
    EXPECT_EQ(panel.getProperty("count"), juce::var(numCalls));
}

TEST_F(LuaHookThreadTest, TheAudioHooksDebugLinesCostItNothingAndFollowLater)
{
    setAudioHook("");
    // Without this a collection step could fall into one block and not the other, and the counts
    // would differ for that reason alone.
    ASSERT_TRUE(panel.getLuaManager()->runCode("collectgarbage('stop')"));

    const auto allocationsOfABlock = [&]
    {
        int allocations = 0;
        // Counting starts inside the thread, so that creating the thread is not counted.
        runOnOtherThread([&] { allocations = countAllocations([&] { processBlock({"90 3c 64"}); }); });
        return allocations;
    };

    // Not counted: the first block may allocate what later ones reuse.
    allocationsOfABlock();
    const int withoutDebug = allocationsOfABlock();
    methods.setDebug(true);
    EXPECT_EQ(allocationsOfABlock(), withoutDebug);
    EXPECT_TRUE(waitUntil([&] { return log.contains("NuvraLuaMethodManager::call audio", NuvraLog::Info); }));
}

TEST_F(LuaHookThreadTest, TheAudioHookPostsNothingYetItsChangesAndErrorsArrive)
{
    setAudioHook("panel:setPropertyInt('blocks', 1); error('boom')");

    // A C-style cast, because the base is private.
    const auto& updater = (const juce::AsyncUpdater&) methods;

    runOnOtherThread([&] { processBlock({"90 3c 64"}); });
    // A pending update would mean that the audio thread had posted a message.
    EXPECT_FALSE(updater.isUpdatePending());

    ASSERT_TRUE(waitUntil([] { return dialogs().getAlerts().size() == 1; }));
    EXPECT_EQ(dialogs().getAlerts()[0].title, "Callback error: audio");
    // The write came before the error in the same call, and the error does not take it back.
    EXPECT_EQ(panel.getProperty("blocks"), juce::var(1));
}

TEST_F(LuaHookThreadTest, WhatOnlyTheMessageThreadMayTouchIsRefusedWithALuaError)
{
    // Each attempt ends as "allowed", "refused" or the text of an unexpected error, so a failure
    // shows which call went wrong and how.
    setHook(R"(
        local refused = {}
        for _, attempt in ipairs({function() return mod:getObjectTree() end,
                                  function() return panel:getObjectTree() end,
                                  function() return resources:getNumResources() end,
                                  function() return resources:getResource(0) end,
                                  function() return mod:getComponent():getWidth() end,
                                  function() return mod:getComponent():setBounds(0, 0, 5, 5) end}) do
            local ok, message = pcall(attempt)
            refused[#refused + 1] = ok and "allowed" or (message:find("message thread") and "refused" or message)
        end
        seen = table.concat(refused, " ")
        return value)");

    receiveOnOtherThread();
    EXPECT_EQ(evalLua(panel, "seen"), "refused refused refused refused refused refused");
    EXPECT_EQ(evalLua(panel, "resources:getNumResources()"), "0") << "the message thread may";
}
