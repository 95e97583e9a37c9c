#include "host/HostedPlugin.h"
#include "host/XWindows.h"

#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

// The method editor of the built plug-in, as a user reaches it: through the editor's Panel menu, the method tree and
// the keyboard. The plug-in paints with its own copy of the framework, so what it shows is read from the screen and
// what it stores from its state.

namespace
{
const juce::String code = "-- Sends a patch name\n"
                          "function patch(mod, value)\n"
                          "\tlocal name = \"Brass \" .. value\n"
                          "\treturn 1.5 + 42\n"
                          "end";

juce::ValueTree makePanelWithMethod()
{
    auto panel = makeSavedPanel("Synth");
    panel.getOrCreateChildWithName(Ids::luaManager, nullptr)
        .getOrCreateChildWithName(Ids::luaManagerMethods, nullptr)
        .appendChild({Ids::luaMethod,
                      {{Ids::luaMethodName, "patch"},
                       {Ids::luaMethodCode, code},
                       {Ids::luaMethodSource, 0},
                       {Ids::uuid, juce::Uuid().toString()}}},
                     nullptr);
    return panel;
}

juce::KeyPress control(int key)
{
    return juce::KeyPress(key, juce::ModifierKeys::ctrlModifier, 0);
}

juce::String storedCode(HostedPlugin& plugin)
{
    const auto methods = plugin.getState()
                             .getChildWithName(Ids::panel)
                             .getChildWithName(Ids::luaManager)
                             .getChildWithName(Ids::luaManagerMethods);
    return methods.getChildWithProperty(Ids::luaMethodName, "patch")[Ids::luaMethodCode];
}

bool storedValid(HostedPlugin& plugin)
{
    const auto methods = plugin.getState()
                             .getChildWithName(Ids::panel)
                             .getChildWithName(Ids::luaManager)
                             .getChildWithName(Ids::luaManagerMethods);
    return methods.getChildWithProperty(Ids::luaMethodName, "patch")[Ids::luaMethodValid];
}

/** The row of the method tree that shows the method, or -1 when it is not in the first level. The tree shows the
    panel's methods in the order in which the panel stores them, under the root on the first row, with the groups
    closed as a window that opens for the first time has them. */
int treeRowOf(HostedPlugin& plugin, const juce::String& name)
{
    const auto methods = plugin.getState()
                             .getChildWithName(Ids::panel)
                             .getChildWithName(Ids::luaManager)
                             .getChildWithName(Ids::luaManagerMethods);
    for (int i = 0; i < methods.getNumChildren(); ++i)
        if (const auto node = methods.getChild(i); node.hasType(Ids::luaMethod) && node[Ids::luaMethodName] == name)
            return i + 1;
    return -1;
}
} // namespace

TEST(HostMethodEditor, AUserEditsFindsGoesToALineSavesAndCompilesAMethod)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    HostedPlugin plugin;
    plugin.setState({Ids::manager, {{Ids::nuvraEditorBounds, "0 0 900 500"}}, {makePanelWithMethod()}});
    const std::unique_ptr<juce::AudioProcessorEditor> host(plugin->createEditorIfNeeded());
    ASSERT_NE(host, nullptr);
    host->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    host->setVisible(true);
    ASSERT_TRUE(waitUntil([&] { return host->getWidth() == 900; }));

    XInput input;
    ASSERT_TRUE(input.waitForWindow(*host));
    input.settle(300);

    // Panel > LUA Editor. The bar's items are as wide as their names in the bar's font, plus the bar's height; the
    // menu's item is the sixth, under two separators.
    const int barHeight = 24;
    const auto panelMenu = panelMenuOnScreen(*host);
    input.click(panelMenu);
    ASSERT_TRUE(waitUntil([&] { return XWindows::findMenuBelow(panelMenu) != 0; }, 10000))
        << "the Panel menu never came up";
    input.settle(100);
    input.moveTo(panelMenu + juce::Point<int>(40, 150));
    input.settle(100);
    input.click(panelMenu + juce::Point<int>(40, 155));
    Pictures::save(input.grabScreen(), "host-method-editor-menu-screen");

    unsigned long lua = 0;
    waitUntil([&] { return (lua = XWindows::find("Synth/LUA Editor")) != 0; }, 5000);
    ASSERT_NE(lua, 0u) << "the LUA Editor window opened from the Panel menu";
    ASSERT_TRUE(input.waitForWindow(lua));
    const auto place = XWindows::placeAtRest(lua, input);
    ASSERT_FALSE(place.isEmpty()) << "the LUA Editor window never came to rest";
    const auto at = [&](int px, int py) { return place.getPosition() + juce::Point<int>(px, py); };
    const auto codeArea = juce::Rectangle<int>(260, 60, 520, 260) + place.getPosition();

    // The method's row of the tree, 32 pixels a row below the bar, double-clicked once as the user sees it.
    const auto row = treeRowOf(plugin, "patch");
    ASSERT_GT(row, 0) << "the method is in the tree's first level";
    input.doubleClick(at(70, barHeight + row * 32 + 16));
    waitUntil(
        [&]
        {
            return Pictures::countNear(input.grabScreen(codeArea), {0, 0, codeArea.getWidth(), codeArea.getHeight()},
                                       juce::Colour(0xff0000cc), 40) > 10;
        },
        5000);
    const auto opened = Pictures::save(input.grabScreen(place), "host-method-editor-opened-screen");
    ASSERT_GT(Pictures::countNear(opened, opened.getBounds(), juce::Colour(0xff0000cc), 40), 10)
        << "keywords in blue: the method is open";

    // Type at the end, find, go to a line and type there, save.
    input.click(codeArea.getCentre());
    input.pressKey(control(juce::KeyPress::endKey));
    input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
    input.typeText("function added() return 6 * 7 end");

    input.pressKey(control('F'));
    input.settle(200);
    input.typeText("Brass");
    input.settle(200);
    const auto found = Pictures::save(input.grabScreen(place), "host-method-editor-find-screen");
    input.pressKey(juce::KeyPress(juce::KeyPress::escapeKey));

    // The find bar is a dark, rounded box at the top right of the code.
    const auto bar = juce::Rectangle<int>(place.getWidth() - 255, 118, 50, 25);
    EXPECT_GT(Pictures::countNear(found, bar, juce::Colour(0xff666666), 16), bar.getWidth() * bar.getHeight() * 9 / 10);

    input.pressKey(control('G'));
    input.settle(200);
    input.typeText("4");
    input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
    input.settle(200);
    input.typeText("-- here ");

    input.pressKey(control('S'));
    ASSERT_TRUE(waitUntil([&] { return storedCode(plugin).contains("added()"); })) << storedCode(plugin);
    EXPECT_EQ(storedCode(plugin), "-- Sends a patch name\n"
                                  "function patch(mod, value)\n"
                                  "\tlocal name = \"Brass \" .. value\n"
                                  "-- here \treturn 1.5 + 42\n"
                                  "end\n"
                                  "function added() return 6 * 7 end");

    // A mistake: F7 reports it on the tab, which turns red; mended, it compiles and the tab is white again.
    input.pressKey(control(juce::KeyPress::endKey));
    input.typeText("(");
    input.pressKey(juce::KeyPress(juce::KeyPress::F7Key));
    ASSERT_TRUE(waitUntil([&] { return !storedValid(plugin); }));
    const auto failed = Pictures::save(input.grabScreen(place), "host-method-editor-failed-screen");
    const auto tabs = juce::Rectangle<int>(240, barHeight, 200, 24);
    EXPECT_GT(Pictures::countNear(failed, tabs, juce::Colour(0xffff5f5f), 12), 100);

    input.pressKey(juce::KeyPress(juce::KeyPress::backspaceKey));
    input.pressKey(juce::KeyPress(juce::KeyPress::F7Key));
    ASSERT_TRUE(waitUntil([&] { return storedValid(plugin); }));
    const auto compiled = Pictures::save(input.grabScreen(place), "host-method-editor-compiled-screen");
    EXPECT_EQ(Pictures::countNear(compiled, tabs, juce::Colour(0xffff5f5f), 12), 0);

    // The Output's last report is in bold black, where the failure was dark red.
    const auto output = juce::Rectangle<int>(250, place.getHeight() - 140, 300, 100);
    EXPECT_GT(Pictures::countNear(failed, output, juce::Colour(0xff8b0000), 40), 20);
}
