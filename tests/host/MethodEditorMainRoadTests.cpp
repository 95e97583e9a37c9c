#include "host/HostedPlugin.h"
#include "host/XWindows.h"

#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

#include <thread>

// The method editor's main road in the built plug-in, with a user's mouse and keys: a method added from a template,
// code typed, saved and compiled and run by a knob; find and replace in the lower tab; a line in the console; a
// pause in the code, the debugger stopping there with its stack and locals, a step and a continue.

namespace
{
const juce::Rectangle<int> knobArea(24, 40, 72, 96);
constexpr int barHeight = 24;

juce::ValueTree panelWithKnobAndMethod()
{
    auto saved = makeSavedPanel("Road");
    saved.getChildWithName(Ids::uiPanelEditor)
        .setProperty(Ids::uiPanelLookAndFeel, "V4 Light", nullptr)
        .setProperty(Ids::uiPanelLegacyMode, false, nullptr);
    saved.getOrCreateChildWithName(Ids::luaManager, nullptr)
        .getOrCreateChildWithName(Ids::luaManagerMethods, nullptr)
        .appendChild({Ids::luaMethod,
                      {{Ids::luaMethodName, "moved"},
                       {Ids::luaMethodCode, "function moved(mod, value)\nend"},
                       {Ids::luaMethodSource, 0},
                       {Ids::uuid, juce::Uuid().toString()}}},
                     nullptr);
    saved.appendChild(
        {Ids::modulator,
         {{Ids::name, "knob"}, {Ids::modulatorValue, 0}, {Ids::luaModulatorValueChange, "moved"}},
         {{Ids::midi, {{Ids::midiMessageType, 0}, {Ids::midiMessageNuvraNumber, 7}}},
          {Ids::component,
           {{Ids::uiType, "uiSlider"}, {Ids::componentRectangle, knobArea.toString()}, {Ids::uiSliderMax, 127}}}}},
        nullptr);

    // The editor window opens beside the plug-in's, so that both can be reached.
    saved.appendChild(juce::ValueTree::fromXml("<uiWindowManager><uiChildWindow uiChildWindowName=\"LuaMethodEditor\" "
                                               "uiChildWindowState=\"600 40 900 1100\"/></uiWindowManager>"),
                      nullptr);
    return saved;
}

juce::ValueTree savedPanel(HostedPlugin& plugin)
{
    return plugin.getState().getChildWithName(Ids::panel);
}

juce::ValueTree savedMethod(HostedPlugin& plugin, const juce::String& name)
{
    return savedPanel(plugin)
        .getChildWithName(Ids::luaManager)
        .getChildWithName(Ids::luaManagerMethods)
        .getChildWithProperty(Ids::luaMethodName, name);
}

juce::KeyPress control(int key)
{
    return juce::KeyPress(key, juce::ModifierKeys::ctrlModifier, 0);
}

juce::KeyPress key(int code)
{
    return juce::KeyPress(code);
}

/** Where a menu bar item is: its items are as wide as their names in the bar's font, plus the bar's height. */
juce::Point<int> menuBarItem(juce::Point<int> windowTopLeft, const juce::StringArray& names, int index)
{
    const juce::Font barFont(barHeight * 0.7f);
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += barFont.getStringWidth(names[i]) + barHeight;
    return windowTopLeft + juce::Point<int>(x + barFont.getStringWidth(names[index]) / 2 + 12, barHeight / 2);
}

/** The places in the editor window, from its layout: the tree takes 29 %, the lower tabs 19 %. */
struct EditorPlaces
{
    explicit EditorPlaces(juce::Rectangle<int> window) : place(window) {}

    juce::Point<int> at(int x, int y) const { return place.getPosition() + juce::Point<int>(x, y); }
    juce::Point<int> treeRow(int row) const { return at(70, barHeight + row * 32 + 16); }
    juce::Point<int> code() const { return at(580, 300); }
    int editLeft() const { return juce::roundToInt(place.getWidth() * 0.29) + 8; }
    int lowerTop() const { return place.getHeight() - juce::roundToInt((place.getHeight() - barHeight) * 0.19); }
    juce::Rectangle<int> lowerArea() const
    {
        return {editLeft(), lowerTop(), place.getWidth() - editLeft(), place.getHeight() - barHeight - lowerTop()};
    }
    juce::Point<int> inLower(double x, int y) const
    {
        return at(editLeft() + juce::roundToInt((place.getWidth() - editLeft()) * x), lowerTop() + y);
    }
    juce::Point<int> promptInput() const { return at(editLeft() + 200, place.getHeight() - barHeight - 12); }

    juce::Rectangle<int> place;
};

// A loaded machine may take seconds to show what a click asked for; the user looks before going on, as a person would.
// `before` shows `screenArea`; `within` is the part of it that should change.
bool waitForChange(XInput& input, juce::Rectangle<int> screenArea, const juce::Image& before,
                   juce::Rectangle<int> within, int pixels = 100, int timeoutMs = 20000)
{
    for (const auto giveUp = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
         juce::Time::getMillisecondCounter() < giveUp; input.settle(100))
        if (Pictures::countChanged(before, input.grabScreen(screenArea), within, 30) > pixels)
            return true;
    return false;
}

bool waitForWindow(XInput& input, const juce::String& title, bool shown, int timeoutMs = 20000)
{
    for (const auto giveUp = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
         juce::Time::getMillisecondCounter() < giveUp; input.settle(100))
        if ((XWindows::find(title) != 0) == shown)
            return true;
    return false;
}
} // namespace

TEST(HostMethodEditorRoad, AMethodIsAddedTypedRunFoundReplacedConsoledAndDebugged)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    HostedPlugin plugin;
    plugin.setState({Ids::manager,
                     {{Ids::nuvraEditorBounds, "0 0 520 400"}, {Ids::nuvraColourScheme, "Light"}},
                     {panelWithKnobAndMethod()}});

    OpenWindow opened(plugin);
    auto& window = *opened.window;
    XInput input;
    const auto before = waitAndGrab(window, input, {520, 400}, "host-road-before");
    ASSERT_TRUE(before.isValid());
    const auto canvas = findCanvas(before, Pictures::backgroundOf("Light"));
    ASSERT_TRUE(canvas.has_value());
    const auto knobCentre = window.getScreenPosition() + (knobArea + *canvas).getCentre();
    const auto windowTopLeft = window.getScreenPosition();

    // The user works from a thread of their own: the plug-in's menus, dialogs and the waiting debugger run modal loops
    // that hold this thread, which keeps delivering the plug-in's events meanwhile.
    std::atomic<bool> done{false};
    std::atomic<int> pausedChanges{-1}, steppedChanges{-1}, consoleChanges{-1}, findColour{-1};
    juce::String failure;
    std::thread user(
        [&]
        {
            XInput input;
            const auto fail = [&](const juce::String& why)
            {
                failure = why;
                for (int i = 0; i < 3; ++i)
                    input.pressKey(key(juce::KeyPress::escapeKey));
                done = true;
            };

            // Panel > LUA Editor: the menu's sixth item, under two separators. The item is clicked once the menu
            // shows.
            const auto panelMenu = menuBarItem(windowTopLeft, {"File", "Edit", "View", "Panel"}, 3);
            const auto item = panelMenu + juce::Point<int>(40, 155);
            const auto itemArea = juce::Rectangle<int>(item.x - 30, item.y - 8, 100, 16);
            const auto withoutMenu = input.grabScreen(itemArea);
            input.click(panelMenu);
            for (int i = 0; i < 100 && Pictures::countChanged(withoutMenu, input.grabScreen(itemArea),
                                                              withoutMenu.getBounds(), 10) < 20;
                 ++i)
                input.settle(100);
            input.moveTo(panelMenu + juce::Point<int>(40, 150));
            input.settle(100);
            input.click(item);

            unsigned long lua = 0;
            for (int i = 0; i < 100 && (lua = XWindows::find("Road/LUA Editor")) == 0; ++i)
                input.settle(100);
            if (lua == 0)
            {
                Pictures::save(input.grabScreen(), "host-road-no-editor");
                return fail("the LUA Editor window did not open from the Panel menu");
            }
            const EditorPlaces places(XWindows::placeAtRest(lua, input));
            if (places.place.isEmpty())
                return fail("the LUA Editor window never came to rest");

            // The root's menu: "Add method"; the dialog: a name, then the first template.
            const auto beforeMenu = input.grabScreen(places.place);
            input.click(places.treeRow(0), 3);
            waitForChange(input, places.place, beforeMenu, places.place.withZeroOrigin());
            input.settle(400);
            const auto treeMenu = Pictures::save(input.grabScreen(places.place), "host-road-tree-menu");
            input.pressKey(key(juce::KeyPress::downKey));
            waitForChange(input, places.place, treeMenu, places.place.withZeroOrigin(), 50);
            input.pressKey(key(juce::KeyPress::returnKey));
            if (!waitForWindow(input, "Add new method", true))
            {
                Pictures::save(input.grabScreen(), "host-road-no-dialog");
                return fail("the Add new method dialog did not open from the tree's menu");
            }
            input.settle(800);
            input.pressKey(control('A'));
            input.typeText("helper");
            input.pressKey(key(juce::KeyPress::tabKey));
            input.pressKey(key(juce::KeyPress::downKey));
            input.settle(300);
            Pictures::save(input.grabScreen(), "host-road-add-method");
            input.pressKey(juce::KeyPress(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0));
            input.pressKey(key(juce::KeyPress::returnKey));
            if (!waitForWindow(input, "Add new method", false))
                return fail("the Add new method dialog did not close on Return");
            input.settle(800);

            // The knob's method, first under the root: opened, typed, saved and compiled; the knob runs it.
            const auto beforeOpening = input.grabScreen(places.place);
            input.doubleClick(places.treeRow(1));
            waitForChange(input, places.place, beforeOpening, places.place.withZeroOrigin(), 100, 5000);
            input.settle(500);
            input.click(places.code());
            input.pressKey(control('A'));
            input.typeText("function moved(mod, value)\nlocal doubled = value * 2\npanel:setPropertyString('seen', "
                           "tostring(doubled))\nend");
            input.pressKey(key(juce::KeyPress::F7Key));
            input.settle(500);
            Pictures::save(input.grabScreen(places.place), "host-road-typed");
            input.drag(knobCentre, knobCentre.translated(0, -40), 8);
            input.settle(800);

            // Edit > Find and replace: "* 2" becomes "* 3" everywhere in the method.
            const auto beforeEditMenu = input.grabScreen(places.place);
            input.click(menuBarItem(places.place.getPosition(), {"File", "Edit"}, 1));
            waitForChange(input, places.place, beforeEditMenu, places.place.withZeroOrigin());
            input.settle(400);
            const auto beforeFind = input.grabScreen(places.place);
            input.pressKey(key(juce::KeyPress::downKey));
            input.pressKey(key(juce::KeyPress::returnKey));
            waitForChange(input, places.place, beforeFind, places.lowerArea());
            input.settle(400);
            input.typeText("* 2");
            input.click(places.inLower(0.6, 20));
            input.typeText("* 3");
            input.click(places.inLower(0.93, 20));
            input.settle(400);
            const auto findShot = Pictures::save(input.grabScreen(places.place), "host-road-find-and-replace");
            findColour = Pictures::countNear(findShot, places.lowerArea(), juce::Colour(0xffcbf2aa), 8);
            input.pressKey(key(juce::KeyPress::F7Key));
            input.settle(400);

            // Alt+C: a line of Lua in the console runs in the panel's state and prints below.
            const auto beforeConsoleTab = input.grabScreen(places.place);
            input.pressKey(juce::KeyPress('c', juce::ModifierKeys::altModifier, 0));
            waitForChange(input, places.place, beforeConsoleTab, places.lowerArea());
            input.settle(400);
            const auto beforeConsole = input.grabScreen(places.place);
            input.typeText("panel:setPropertyString('fromConsole', tostring(6 * 7)) console('the answer')\n");
            waitForChange(input, places.place, beforeConsole, places.lowerArea());
            input.settle(800);
            const auto consoleShot = Pictures::save(input.grabScreen(places.place), "host-road-console");
            consoleChanges = Pictures::countChanged(beforeConsole, consoleShot, places.lowerArea(), 60);

            // A pause in the method: the knob stops in the debugger, which shows the stack and the locals.
            input.click(places.code());
            input.pressKey(control('A'));
            input.typeText("function moved(mod, value)\nlocal tripled = value * 3\npause('check')\n"
                           "panel:setPropertyString('paused', tostring(tripled))\nend");
            input.pressKey(key(juce::KeyPress::F7Key));
            input.settle(500);
            const auto lower = places.lowerArea();
            const auto beforePause = input.grabScreen(places.place);

            input.drag(knobCentre, knobCentre.translated(0, -20), 1);
            juce::Image paused;
            for (int i = 0; i < 300; ++i)
            {
                input.settle(100);
                paused = input.grabScreen(places.place);
                if (Pictures::countNear(paused, lower, juce::Colour(0xff5c5c5c), 10) > 30)
                    break;
            }
            Pictures::save(paused, "host-road-debugger-paused");
            pausedChanges =
                Pictures::countChanged(beforePause, paused, lower.withTrimmedLeft(lower.getWidth() * 6 / 10), 60);

            input.click(places.promptInput());
            input.typeText("over\n");
            waitForChange(input, places.place, paused, lower, 10, 10000);
            input.settle(800);
            const auto stepped = Pictures::save(input.grabScreen(places.place), "host-road-debugger-stepped");
            steppedChanges = Pictures::countChanged(paused, stepped, lower, 30);

            // Further pauses of the same drag are let through, then the script goes on.
            input.click(places.promptInput());
            input.typeText("poff\n");
            input.settle(300);
            for (int i = 0; i < 4; ++i)
            {
                input.click(places.promptInput());
                input.typeText("run\n");
                input.settle(400);
            }
            Pictures::save(input.grabScreen(), "host-road-end");
            done = true;
        });

    const bool finished = waitUntil([&] { return done.load(); }, 400000);
    user.join();
    ASSERT_TRUE(finished);
    ASSERT_TRUE(failure.isEmpty()) << failure;
    EXPECT_TRUE(waitUntil([&] { return savedPanel(plugin)["paused"].toString().isNotEmpty(); }, 30000));

    // A method added from the value-change template.
    EXPECT_TRUE(savedMethod(plugin, "helper").isValid());
    EXPECT_TRUE(savedMethod(plugin, "helper")[Ids::luaMethodCode].toString().contains("--"))
        << savedMethod(plugin, "helper")[Ids::luaMethodCode].toString();

    // The typed method ran when the knob moved, was replaced in, and stopped in the debugger.
    const int seen = savedPanel(plugin)["seen"].toString().getIntValue();
    EXPECT_GT(seen, 0);
    EXPECT_EQ(seen % 2, 0);
    EXPECT_GT(findColour.load(), 100) << "the find and replace tab was in front";
    EXPECT_EQ(savedPanel(plugin)["fromConsole"].toString(), "42");
    EXPECT_GT(consoleChanges.load(), 100) << "the console's output shows";

    const int paused = savedPanel(plugin)["paused"].toString().getIntValue();
    EXPECT_GT(paused, 0);
    EXPECT_EQ(paused % 3, 0);
    EXPECT_GT(pausedChanges.load(), 50) << "the stack and variables views filled in";
    EXPECT_GT(steppedChanges.load(), 10) << "a step moved on";
    EXPECT_TRUE(savedMethod(plugin, "moved")[Ids::luaMethodCode].toString().contains("pause('check')"));
    EXPECT_TRUE((bool) savedMethod(plugin, "moved")[Ids::luaMethodValid]) << "continued, the method stays in service";
}
