#include "lua/LuaIncludes.h"
#include "lua/NuvraLuaState.h"
#include "lua_sweep/BindingSweep.h"
#include "lua_sweep/SweepScript.h"
#include "midi/NuvraModulator.h"
#include "support/LuaSupport.h"
#include "support/MemoryBounds.h"
#include "support/PanelTest.h"

#include <luabind/lua_include.hpp>
#include <unistd.h>

// Every call that scripts can make, with arguments a careless or hostile panel could give: each must end in a value
// or a Lua error, and none may grow the process by more than 256 MiB. A crash or a sanitizer report ends the program
// naming the last call; a call that does not return ends it too, after the watchdog's limit, and so does one that
// goes on filling memory, so the kernel never has to kill it for memory. In the plain build the sweep's address space
// is bounded, and an allocation beyond it fails and is reported as a problem with the call's name; under
// AddressSanitizer, whose shadow memory needs an unbounded address space, the sanitizer refuses any one allocation
// above 4 GiB instead, with a report that names the last call (see MemoryBounds).

namespace
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

// The long text: a megabyte, or 16 KB where the sanitizers make each pass over it ten times slower. At 64 KB, the width
// of the text in a font the sweep had renamed took over two minutes there beside a load of twice the cores.
constexpr int longText = sanitized ? 1 << 14 : 1 << 20;

// The framework takes any integer for its enumerations and adds its integer coordinates unchecked: a number out of
// their range is undefined behaviour inside the framework, harmless in the plain build but a report in the sanitized
// one, which therefore gives the numbers only to the program's own members (see pushSweepEntries): those must take
// any number.
constexpr bool numbersToFramework = !sanitized;

// The address space that the sweep may take beyond what the process holds when it starts: room for the largest
// allocation that any bound allows, and far less than the machine has.
constexpr long long addressSpaceAllowance = 6LL << 30;

// Calls that would open a window, wait, start a process or write outside the sandbox, whatever the arguments.
const std::vector<std::pair<const char*, const char*>> skippedCalls = {
    {"*:runModalLoop", "a modal loop waits for a user"},
    {"*:enterModalState", "makes the component modal until dismissed"},
    {"*:addToDesktop", "opens a window"},
    {"*:show", "opens a menu and waits for it"},
    {"*:showAt", "opens a menu and waits for it, or a bubble window"},
    {"*:showPopup", "opens the combo box's menu window"},
    {"*:showMessageBox", "opens a modal dialog"},
    {"*:showMessageBoxAsync", "opens a dialog window"},
    {"*:showOkCancelBox", "opens a modal dialog"},
    {"*:showYesNoCancelBox", "opens a modal dialog"},
    {"*:showNativeDialogBox", "opens a modal dialog"},
    {"*:runThread", "shows a modal progress window and waits for the thread"},
    {"*:launchInDefaultBrowser", "starts a process"},
    {"*:startAsProcess", "starts a process"},
    {"*:revealToUser", "starts a process"},
    {"*:wait", "waits for the time given"},
    {"*:sleep", "waits for the time given"},
    {"*:waitForThreadToExit", "waits for the time given"},
    {"*:waitForMillisecondCounter", "waits until the time given"},
    {"*:enter", "waits for a lock"},
    {"NuvraLuaDebugger:write", "opens the method editor's window"},
    {"NuvraLuaDebugger:read", "opens the method editor's window and waits for the user there"},
};

// One control of each type, so that each control's class has an instance.
constexpr const char* controlTypes[] = {"uiSlider",          "uiImageSlider", "uiFixedSlider", "uiFixedImageSlider",
                                        "uiToggleButton",    "uiButton",      "uiImageButton", "uiCombo",
                                        "uiHyperlink",       "uiLabel",       "uiLCDLabel",    "uiImage",
                                        "uiArrow",           "uiGroup",       "uiTabs",        "uiMidiKeyboard",
                                        "uiCustomComponent", "uiWaveform",    "uiXYSurface",   "uiListBox",
                                        "uiFileListBox",     "uiProgressBar"};

struct BindingSweep : PanelTest
{
    BindingSweep()
    {
        // Relative paths and the home folder land in the sandbox, so that a file call writes nowhere else.
        previousFolder = juce::File::getCurrentWorkingDirectory();
        previousHome = juce::SystemStats::getEnvironmentVariable("HOME", {});
        tempFolder().getChildFile("work").createDirectory();
        tempFolder().getChildFile("work").setAsCurrentWorkingDirectory();
        setenv("HOME", tempFolder().getFullPathName().toRawUTF8(), 1);

        for (const char* type : controlTypes)
            addControl(type, type);
        addControl("gone", "uiSlider");
    }

    ~BindingSweep() override
    {
        previousFolder.setAsCurrentWorkingDirectory();
        setenv("HOME", previousHome.toRawUTF8(), 1);
    }

    void addControl(const juce::String& name, const juce::String& type)
    {
        addModulator(name).createComponent(
            juce::ValueTree::fromXml("<component uiType='" + type + "' componentRectangle='10 20 60 30'/>"));
    }

    /** Runs the sweep in the state with an instance of each expression that gives one; gives the skip keys that
        matched nothing. What goes wrong is added to problems. */
    void sweep(lua_State* L, const juce::StringArray& expressions, std::set<std::string>& unmatchedSkips)
    {
        sweepIn(L, expressions, unmatchedSkips);
        for (auto& problem : takeSweepMemoryProblems())
            problems.push_back(std::move(problem));
    }

    /** Notes a problem unless the Lua call gave 0; false if it did not. */
    bool luaSucceeded(lua_State* L, int result, const std::string& what)
    {
        if (result == 0)
            return true;
        problems.push_back(what + ": " + (lua_isstring(L, -1) ? lua_tostring(L, -1) : "no message"));
        return false;
    }

    void sweepIn(lua_State* L, const juce::StringArray& expressions, std::set<std::string>& unmatchedSkips)
    {
        const ScopedLuaLock lock(panel.getMethodManager().getCallLock());
        registerSweepHelpers(L);

        if (!luaSucceeded(L, luaL_loadstring(L, sweepScript), "the sweep"))
            return;
        pushSweepEntries(L);
        if (lua_objlen(L, -1) <= 500u)
            return problems.push_back("the registry gave too few calls");

        juce::String instances = "local list = {}\n";
        for (const auto& expression : expressions)
            instances
                << "do local ok, value = pcall(function() return " << expression
                << " end) if ok and value ~= nil then list[#list + 1] = value else print('sweep: no instance from "
                << expression.replace("'", "\\'") << "') end end\n";
        if (!luaSucceeded(L, luaL_dostring(L, (instances + "return list").toRawUTF8()), "the instances"))
            return;
        const auto loadedHostile = luaL_loadstring(L, R"(
            -- A value whose finaliser ran: a proxy made before it keeps it after the collection.
            local keep = newproxy(true)
            getmetatable(keep).held = Colour(1)
            getmetatable(keep).__gc = function(proxy) sweepDead = getmetatable(proxy).held end
            keep = nil
            collectgarbage() collectgarbage()
            assert(type(sweepDead) == "userdata", "the collected object was not kept")
            local length = ...
            return {{"nil", nil}, {"a number", 7}, {"an object of another class", Justification(36)},
                    {"a collected object", sweepDead}, {"a removed control", sweepRemovedControl},
                    {"a removed slider", sweepRemovedSlider}, {"NaN", 0 / 0}, {"1e300", 1e300}, {"-1e300", -1e300},
                    {"-1", -1}, {"2^31", 2 ^ 31}, {"2^31-1", 2 ^ 31 - 1}, {"2^40", 2 ^ 40}, {"an empty string", ""},
                    {"a long string", string.rep("x", length)}})");
        if (!luaSucceeded(L, loadedHostile, "the hostile values"))
            return;
        lua_pushinteger(L, longText);
        if (!luaSucceeded(L, lua_pcall(L, 1, 1, 0), "the hostile values"))
            return;

        lua_newtable(L);
        for (const auto& [key, reason] : skippedCalls)
        {
            lua_pushstring(L, reason);
            lua_setfield(L, -2, key);
        }
        // While mending, NUVRA_SWEEP_SKIP="Class:method,..." passes over calls known to fail, to find the next ones.
        for (const auto& key :
             juce::StringArray::fromTokens(juce::SystemStats::getEnvironmentVariable("NUVRA_SWEEP_SKIP", {}), ",", {}))
        {
            lua_pushstring(L, "skipped by NUVRA_SWEEP_SKIP");
            lua_setfield(L, -2, key.toRawUTF8());
        }

        lua_pushboolean(L, numbersToFramework);
        const SweepWatchdog watchdog(
            std::max(5, juce::SystemStats::getEnvironmentVariable("NUVRA_SWEEP_LIMIT", "120").getIntValue()));
        if (!luaSucceeded(L, lua_pcall(L, 5, 6, 0), "the sweep"))
            return;

        std::cout << "sweep: " << lua_tointeger(L, -6) << " calls, " << lua_tointeger(L, -5) << " with numbers\n";
        for (const auto& [list, heading] : {std::pair{-4, "skipped"}, std::pair{-2, "no instance of"}})
            for (int i = 1; i <= static_cast<int>(lua_objlen(L, list)); ++i)
            {
                lua_rawgeti(L, list, i);
                std::cout << "sweep: " << heading << " " << lua_tostring(L, -1) << "\n";
                lua_pop(L, 1);
            }

        // The skip list stays true: each key names a call that exists in some state.
        for (int i = 1; i <= static_cast<int>(lua_objlen(L, -3)); ++i)
        {
            lua_rawgeti(L, -3, i);
            unmatchedSkips.insert(lua_tostring(L, -1));
            lua_pop(L, 1);
        }

        // A getter gives at least nil: with no value at all, tostring(getter()) is an error.
        std::vector<std::string> silent;
        for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i)
        {
            lua_rawgeti(L, -1, i);
            silent.push_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        for (const auto& getter : silent)
            problems.push_back(getter + " gave no value");
        lua_pop(L, 6);
    }

    void expectStateStillWorks(lua_State* L)
    {
        const ScopedLuaLock lock(panel.getMethodManager().getCallLock());
        if (!luaSucceeded(L, luaL_dostring(L, "collectgarbage() return 6 * 7"), "the state after the sweep"))
            return;
        if (lua_tointeger(L, -1) != 42)
            problems.push_back("the state after the sweep gave " + std::to_string(lua_tointeger(L, -1)) + ", not 42");
        lua_pop(L, 1);
    }

    /** The problems: "none", or their number and one per line. */
    std::string outcome() const
    {
        std::string text;
        for (const auto& problem : problems)
            text += "\nsweep problem: " + problem;
        return problems.empty() ? "none" : std::to_string(problems.size()) + " problems" + text;
    }

    std::vector<std::string> problems;

    juce::File previousFolder;
    juce::String previousHome;
};
} // namespace

TEST_F(BindingSweep, EveryCallOfBothStatesEndsInAValueOrALuaError)
{
    auto& lua = *panel.getLuaManager();
    auto* main = lua.getLuaState();
    ASSERT_NE(main, nullptr);

    // Objects whose C++ side is gone: the control of a removed modulator and its inner slider.
    ASSERT_TRUE(lua.runCode("sweepRemovedControl = panel:getComponent('gone') "
                            "sweepRemovedSlider = sweepRemovedControl:getOwnedSlider()"));
    panel.removeModulator(panel.getModulatorByName("gone"));
    deliverMessages();

    // Instances that no constructor makes from the hostile values, and the objects of the panel.
    const auto scratch = tempFolder().getChildFile("work").getFullPathName().quoted();
    const juce::StringArray common{"File(" + scratch + ")",
                                   "AudioSampleBuffer(2, 16)",
                                   "Thread('sweep')",
                                   "Graphics(Image(Image.ARGB, 8, 8, true))",
                                   "PathStrokeType(1)",
                                   "RectanglePlacement(36)",
                                   "FillType(Colour(1))",
                                   "XmlDocument('<a b=\"1\"/>')",
                                   "StringPairArray()",
                                   "DropShadower(DropShadow(Colour(1), 2, Point(1, 1)))",
                                   "BubbleMessageComponent(300)",
                                   "AlertWindow('title', 'message', 0)",
                                   "URL('file://' .. " + scratch + ")",
                                   "ZipFile(File(" + scratch + "))",
                                   "Font(12, 0):getTypeface()",
                                   "RelativeCoordinate(1)",
                                   "String('text')",
                                   "var()",
                                   "Identifier(String('name'))",
                                   "CurrentPositionInfo()",
                                   "XmlElement(String('a'))",
                                   "ValueTree(Identifier(String('t')))"};
    juce::StringArray ofThePanel{"panel",
                                 "utils",
                                 "timer",
                                 "afm",
                                 "atc",
                                 "converter",
                                 "resources",
                                 "native",
                                 "devices",
                                 "nuvraDebugger",
                                 "panel:getPanelEditor()",
                                 "panel:getCanvas()",
                                 "panel:getModulatorByName('uiSlider')",
                                 "panel:getModulatorByName('uiSlider'):getMidiMessage()",
                                 "panel:getComponent('uiFixedSlider'):getValueMap()",
                                 "GroupComponent('g', 'text')",
                                 "NuvraLuaBigInteger(5)"};
    for (const char* type : controlTypes)
        ofThePanel.add("panel:getComponent('" + juce::String(type) + "')");
    ofThePanel.addArray(common);

    if (auto code = juce::SystemStats::getEnvironmentVariable("NUVRA_SWEEP_CODE", {}); code.isNotEmpty())
    {
        EXPECT_TRUE(lua.runCode(code)) << lua.getLastError();
        return;
    }

    const auto sweepBothStates = [&]
    {
        std::set<std::string> unmatchedInMain, unmatchedInSecond;
        sweep(main, ofThePanel, unmatchedInMain);
        expectStateStillWorks(main);

        auto* second = lua.getSecondState()->get();
        {
            const ScopedLuaLock lock(panel.getMethodManager().getCallLock());
            luaSucceeded(second, luaL_dostring(second, R"(sweepRemovedControl = nil sweepRemovedSlider = nil)"),
                         "the second state");
        }
        sweep(second, common, unmatchedInSecond);
        expectStateStillWorks(second);

        // A skip that matched nothing in either state names a call that no longer exists.
        std::vector<std::string> unmatchedInBoth;
        std::set_intersection(unmatchedInMain.begin(), unmatchedInMain.end(), unmatchedInSecond.begin(),
                              unmatchedInSecond.end(), std::back_inserter(unmatchedInBoth));
        for (const auto& key : unmatchedInBoth)
            problems.push_back("the skip " + key + " matched no call");

        // The panel and its controls are still there for the user.
        if (panel.getModulatorByName("uiSlider") == nullptr)
            problems.push_back("the panel lost its controls");
        return outcome();
    };

    const MemoryBounds::ScopedAddressSpaceBound bound(addressSpaceAllowance);
    ASSERT_EQ(bound.getProblem(), "");
    EXPECT_EQ(sweepBothStates(), "none");
}
