/*
 * Runs scripts against the objects a panel offers to Lua: the panel itself, its timer, resources
 * and canvas. Most tests prepare state in C++, run a script that stores globals, and then compare
 * the text of Lua expressions with expected values. Globals persist between these steps, so later
 * expressions rely on earlier scripts having run. Dialogs and the log are read where a failure is
 * reported outside Lua.
 */
#include "lua/LuaIncludes.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorProcessor.h"
#include "panel/NuvraPanelResourceManager.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

namespace
{
constexpr const char* refused = "No matching overload found";

struct LuaPanelInterface : PanelTest, LuaScripts
{
    // PanelTest is the first base and so is constructed first, which is why the panel can already
    // be handed to LuaScripts here.
    LuaPanelInterface() : LuaScripts(panel) {}

    /** Three modulators whose "index" property reads 0, 1 and -1. */
    void addIndexedModulators()
    {
        int i = 0;
        for (const auto* name : {"osc1", "osc2", "lfo"})
        {
            auto& modulator = addModulator(name, 0, i + 1);
            modulator.setProperty("index", i == 2 ? -1 : i);
            // The maximum is raised so that full 16-bit values fit without being clipped.
            modulator.setProperty(Ids::modulatorMax, 0xffff);
            ++i;
        }
    }

    NuvraLuaManager& lua = *panel.getLuaManager();
};
} // namespace

TEST_F(LuaPanelInterface, ConstantsAndStateFlagsAreThere)
{
    run("panel:setProgramState(true) panel:setRestoreState(true) panel:setRestoreState(false)");
    EXPECT_TRUE(panel.getProgramState());

    // Where two constants are joined with the Lua text operator, the result is two values side by
    // side: "23" stands for 2 followed by 3.
    expectValues({{"NuvraPanel.InstanceSingleRestriced", "2"},
                  {"NuvraPanel.InstanceSingleRestrictedEngine", "5"},
                  {"NuvraPanel.Split7Bits .. NuvraPanel.EncodeDSI", "23"},
                  {"NuvraPanel.NotifyWarning .. NuvraPanel.PanelFileExport", "34"},
                  {"panel:getProgramState()", "true"},
                  {"panel:isRestoring()", "false"},
                  {"panel:dumpDebugData()", "nil"},
                  {"type(panel:getInputComparator())", "userdata"},
                  {"panel:getPanelEditor():getCanvas() == panel:getCanvas()", "true"},
                  {"panel:getPanelEditor():getWidth() >= 0", "true"}});
}

TEST_F(LuaPanelInterface, ModulatorsAreFoundByPropertyAndPattern)
{
    expectValues({{"#panel:getModulatorsWildcard('*', false)", "0"},
                  {"next(panel:getModulatorsWithProperty('name', 'x'))", "nil"},
                  {"panel:getModulatorWithProperty('name', 'x') == panel:getModulatorByIndex(99)", "true"}});

    // The order matters, because the tables returned below are keyed by position counted from 1:
    // lfo is 3 and osc3 is 5.
    for (const auto* name : {"Osc1", "osc2", "lfo", "env", "osc3"})
        addModulator(name);
    panel.getModulatorByName("lfo")->setProperty("group", "mod");
    panel.getModulatorByName("osc3")->setProperty("bank", 7);

    run("all = panel:getModulatorsWildcard('*', false) osc = panel:getModulatorsWildcard('osc*', false)"
        " mods = panel:getModulatorsWithProperty('group', 'mod')");
    // A wildcard search keeps a place for a modulator that does not match and puts 0 there: osc[1]
    // is 0 because "Osc1" fails the case-sensitive 'osc*'. The property search leaves such places
    // out, so the first key next finds in mods is 3.
    expectValues({{"#all", "5"},
                  {"osc[1] .. ' ' .. osc[2]:getName() .. ' ' .. osc[5]:getName()", "0 osc2 osc3"},
                  {"panel:getModulatorsWildcard('OSC*', true)[1]:getName()", "Osc1"},
                  {"panel:getModulatorsWildcard('m?d', 'group', false)[3]:getName()", "lfo"},
                  {"next(mods)", "3"},
                  {"mods[3]:getName()", "lfo"},
                  {"panel:getModulatorWithProperty('bank', 7):getName()", "osc3"},
                  {"panel:getModulatorWithProperty('group', 'mod'):getName()", "lfo"},
                  {"panel:getComponent('nobody') == panel:getComponent('also nobody')", "true"}});

    LogCapture log;
    // At 513 bytes the name is one over the limit, which is answered with a warning in the log.
    run("panel:getModulatorWithProperty(string.rep('x', 513), 1)");
    EXPECT_TRUE(log.contains("longer then 512 bytes", NuvraLog::Warning));
}

TEST_F(LuaPanelInterface, ValuesArePackedByIndexAndUnpackedMuted)
{
    addIndexedModulators();
    panel.getModulatorByName("osc1")->getProcessor().setValue({0x1234, changedByGUI});
    panel.getModulatorByName("osc2")->getProcessor().setValue({0x56, changedByGUI});

    // Values are placed by index with the low byte first. At two bytes each, 0x1234 at index 0
    // becomes 34 12 and 0x56 at index 1 becomes 56 00; at one byte each only the low bytes 34 and
    // 56 remain. Zero bytes per value give an empty block.
    expectValues({{"panel:getModulatorValuesAsData('index', NuvraPanel.EncodeNormal, 2, false):toHexString(1)",
                   "34 12 56 00 00"},
                  {"panel:getModulatorValuesAsData(ValueTree('x'), 'index', 0, 1, false):toHexString(1)", "34 56"},
                  {"panel:getModulatorValuesAsData('index', 0, 1, 2, 1, false):toHexString(1)", "00"},
                  {"panel:getModulatorValuesAsData('index', 0, 0, false):getSize()", "0"}});

    panel.setProperty(Ids::panelMidiOutputToHost, true);
    // Output already waiting is taken out by this block, so the last check sees only what loading
    // the data might send.
    processBlock();
    // The bytes are read back low byte first: 21 43 becomes 0x4321 and 65 87 becomes 0x8765. The
    // modulator with index -1 has no place in the data.
    run("panel:setModulatorValuesFromData(MemoryBlock({0x21, 0x43, 0x65, 0x87, 0xff}), 'index', 0, 0, 2, false)");
    EXPECT_EQ(panel.getModulatorByName("osc1")->getModulatorValue(), 0x4321);
    EXPECT_EQ(panel.getModulatorByName("osc2")->getModulatorValue(), 0x8765);
    EXPECT_EQ(processBlock(), juce::StringArray()) << "set muted";
}

TEST_F(LuaPanelInterface, TimersCallTheirFunctionsByIdAndSurviveErrors)
{
    // Timer 5 is started without a callback, and timer 7 gets its callback before it starts. The
    // function tick stops its own timer on the third call, so the count must stay at 3 afterwards.
    run(R"(calls = {}
           timer:startTimer(5, 10)
           function tick(id) calls[#calls + 1] = id if #calls == 3 then timer:stopTimer(id) end end
           function broken(id) error('broken ' .. id) end
           timer:setCallback(7, broken) timer:startTimer(7, 0))");

    // An interval of 0 is raised to 1. Running and registered are separate states: timer 5 runs
    // but is not registered until it has a callback.
    expectValues({{"timer:isTimerRunning(5) and timer:getTimerInterval(5)", "10"},
                  {"timer:getTimerInterval(7)", "1"},
                  {"timer:isRegistered(5)", "false"},
                  {"timer:isTimerRunning(9) or timer:getTimerInterval(9)", "0"}});

    // The condition never holds, so this just lets the message loop run for the whole time. Timer
    // 7 fails during it.
    waitUntil([] { return false; }, 60);
    EXPECT_EQ(evalLua(panel, "#calls"), "0") << "a timer without a callback calls nothing";

    // The timer is already running, so setting the callback is enough and no second start is
    // needed.
    run("timer:setCallback(5, tick)");
    ASSERT_TRUE(waitUntil([&] { return evalLua(panel, "#calls") == "3"; }));
    waitUntil([] { return false; }, 60);
    expectValues({{"table.concat(calls, ' ')", "5 5 5"}, {"timer:isTimerRunning(5)", "false"}});

    ASSERT_EQ(dialogs().getAlerts().size(), 1u) << "the failing callback ran once";
    EXPECT_EQ(dialogs().getAlerts()[0].title, "Timer callback error, timer id that failed was: 7");
    EXPECT_THAT(dialogs().getAlerts()[0].text.toStdString(),
                testing::MatchesRegex("lua runtime error\n.*broken 7.*\n\nCallback disabled"));
    // An error disables the callback but leaves the timer registered and running. That is why the
    // new function set below is called without another startTimer.
    expectValues({{"timer:isRegistered(7) and timer:isTimerRunning(7)", "true"}});

    run("timer:setCallback(7, function(id) fixed = id timer:stopTimer(id) end)");
    ASSERT_TRUE(waitUntil([&] { return evalLua(panel, "fixed") == "7"; }));
}

TEST_F(LuaPanelInterface, TwoPanelsKeepTheirOwnTimerIds)
{
    auto& other = addPanel();
    // Both panels use id 1 and the same global name. Each callback counts once and stops its
    // timer, so a count of 1 on both sides shows that neither took the other's tick.
    for (auto* owner : {&panel, &other})
        EXPECT_TRUE(owner->getLuaManager()->runCode("timer:setCallback(1, function() fired = (fired or 0) + 1 "
                                                    "timer:stopTimer(1) end) timer:startTimer(1, 5)"));

    ASSERT_TRUE(waitUntil([&] { return evalLua(panel, "fired") == "1" && evalLua(other, "fired") == "1"; }));
}

TEST_F(LuaPanelInterface, WrongArgumentsAreLuaErrors)
{
    // Covers a missing argument, a table for a name, a string for a memory block, a string for a
    // timer id and a number for a layer id. The last one fails although Lua itself readily turns
    // numbers into strings.
    for (const auto* call : {"panel:getModulatorsWildcard()", "panel:getModulatorWithProperty({}, 1)",
                             "panel:setModulatorValuesFromData('x', 'index', 0, 0, 2, false)",
                             "timer:setCallback('one', print)", "panel:getCanvas():getLayer(1)"})
        expectError(call, "");
    expectError("panel:getModulatorsWildcard()", refused);
}

TEST_F(LuaPanelInterface, ResourcesAreReachedByNameAndPositionAndKeptOnesGoStale)
{
    auto& resources = panel.getResourceManager();
    const auto text = tempFolder().getChildFile("notes.txt");
    text.replaceWithText("hello");
    const auto xml = tempFolder().getChildFile("patch.xml");
    xml.replaceWithText("<patch name=\"pad\"/>");
    ASSERT_EQ(resources.addResource(text), "");
    ASSERT_EQ(resources.addResource(xml), "");

    // The script keeps this resource in a global so that it can be tried again after the removal
    // at the end.
    run("notes = resources:getResource('notes')");
    // Names leave out the file extension, and positions count from 0, so with two resources both
    // -1 and 2 give nil. The joined "1-1" is index 1 for patch followed by -1 for a name that is
    // not found.
    expectValues({{"resources:getNumResources()", "2"},
                  {"notes:asText()", "hello"},
                  {"notes:getName() .. ' ' .. notes:getSize() .. ' ' .. notes:getTypeDescription()", "notes 5 Text"},
                  {"resources:getResource(1):getName()", "patch"},
                  {"resources:getResource(-1)", "nil"},
                  {"resources:getResource(2)", "nil"},
                  {"resources:getResource('nothing')", "nil"},
                  {"resources:getResourceIndex('patch') .. resources:getResourceIndex('nothing')", "1-1"},
                  {"resources:getResource(0):getFile():getFileName()", "notes.txt"}});

    EXPECT_EQ(resources.removeResource(0), "");
    // The kept reference is refused like a wrong argument instead of reaching the deleted
    // resource.
    expectError("notes:asText()", refused);
}

TEST_F(LuaPanelInterface, ResourcesGivePicturesAndFontsThatOutliveTheResource)
{
    auto& resources = panel.getResourceManager();
    juce::Image red(juce::Image::ARGB, 4, 3, true);
    red.clear(red.getBounds(), juce::Colours::red);
    juce::MemoryOutputStream png;
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(red, png));
    const auto picture = tempFolder().getChildFile("knob.png");
    ASSERT_TRUE(picture.replaceWithData(png.getData(), png.getDataSize()));
    ASSERT_EQ(resources.addResource(picture), "");
    // This font has to be installed at exactly this path, and the typeface names below depend on
    // it.
    ASSERT_EQ(resources.addResource(juce::File("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")), "");

    run("knob = resources:getResource('knob') image = knob:asImage()");
    // A missing or unsuitable resource still gives an image object, only an invalid one, so
    // scripts can ask isValid without a nil check. A picture asked for a font gives the same
    // typeface as a plain Font(12, 0).
    expectValues({{"image:getWidth() .. 'x' .. image:getHeight()", "4x3"},
                  {"image:getPixelAt(1, 1):getRed() .. ' ' .. image:getPixelAt(1, 1):getGreen()", "255 0"},
                  {"resources:getResourceAsImage('knob'):getWidth()", "4"},
                  {"resources:getResourceAsImage('nothing'):isValid()", "false"},
                  {"knob:asFont():getTypefaceName() == Font(12, 0):getTypefaceName()", "true"},
                  {"resources:getResourceAsFont('DejaVuSans'):getTypefaceName()", "DejaVu Sans"},
                  {"resources:getResource('DejaVuSans'):asFont():getTypefaceName()", "DejaVu Sans"},
                  {"resources:getResource('DejaVuSans'):asImage():isValid()", "false"}});

    // The picture is the script's own copy; the resource is not.
    EXPECT_EQ(resources.removeResource(resources.getResourceIndex("knob")), "");
    expectValues({{"image:getWidth()", "4"}, {"resources:getResourceAsImage('knob'):isValid()", "false"}});
    expectError("knob:asImage()", refused);
}

TEST_F(LuaPanelInterface, TheCanvasGivesItsLayersByNameIdAndPosition)
{
    run("canvas = panel:getCanvas() first = canvas:getLayerFromArray(0)");

    // Valid positions end one below getNumLayers, so asking for that number gives nil. Layers
    // fetched by name, by id and by position compare equal when they are the same layer.
    expectValues({{"canvas:getNumLayers() > 0", "true"},
                  {"canvas:getLayerFromArray(canvas:getNumLayers())", "nil"},
                  {"canvas:getLayerName(canvas:getNumLayers())", ""},
                  {"canvas:getLayerByName(canvas:getLayerName(0)) == first", "true"},
                  {"canvas:getLayer(first:getPropertyString('uiPanelCanvasLayerUid')) == first", "true"},
                  {"canvas:getLayer('no such layer')", "nil"}});

    run("first:moveUp()");
    expectValues({{"canvas:getLayerFromArray(0) == first", "true"}});

    // The capture begins just before the script, so the two warnings counted are those of its two
    // calls.
    LogCapture log;
    run("canvas:setCustomLookAndFeel(1) first:setCustomLookAndFeel('x')");
    EXPECT_EQ(log.texts(NuvraLog::Warning).size(), 2);
}
