/*
 * Drives the panel's method editor in its own window on a display, with synthetic keys and clicks
 * in some tests and direct calls in others. SetUp opens the window and keeps pointers to it and to
 * its editor, which the test bodies then use. Synthetic input takes effect some time after it is
 * sent, so the tests wait for a visible result before a later step relies on it. Some tests also
 * close the window, or save the panel and load it again, and check what the reopened window shows.
 */
#include "method_editor/MethodEditorTest.h"

#include "dialogs/NuvraChildWindow.h"
#include "method_editor/NuvraMethodEditorTabCloseButton.h"
#include "panel/NuvraPanelWindowManager.h"
#include "property_editor/NuvraValueTreeEditorTree.h"
#include "support/Pictures.h"
#include "support/XInput.h"

namespace
{
const juce::String patchCode = "-- Sends a patch name to the synth\n"
                               "function m(mod, value)\n"
                               "\tlocal name = \"Brass \" .. value\n"
                               "\treturn 1.5 + 42\n"
                               "end";

/** The panel's own method editor window, on the screen, driven by the user's keyboard and mouse. */
struct MethodEditorWindowTest : PanelTest
{
    // A skip or a failed ASSERT here keeps googletest from running the test body, so the tests can
    // use window and editor without checking them for null.
    void SetUp() override
    {
        if (!XInput::isAvailable())
            GTEST_SKIP() << "needs a display with XTEST";

        // The window title is expected to begin with this name, as in "Synth/LUA Editor".
        panel.setProperty(Ids::name, "Synth");
        windows.toggleWindow(NuvraPanelWindowManager::LuaMethodEditor, true);
        window = windows.getWindow(NuvraPanelWindowManager::LuaMethodEditor);
        ASSERT_NE(window, nullptr);
        editor = dynamic_cast<NuvraLuaMethodEditor*>(window->getContent());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(input.waitForWindow(*window));
    }

    // Finds a screen point to click for a tree row: the row's middle height, but 70 pixels from
    // the tree's left edge whatever the item's width. Rows inside closed items are not counted, so
    // the item must be showing. An unknown name records a failure and gives the origin, and the
    // caller carries on.
    juce::Point<int> centreOfItem(const juce::String& name)
    {
        auto& tree = editor->getMethodTree();
        for (int row = 0; row < tree.getNumRowsInTree(); ++row)
            if (auto* item = tree.getItemOnRow(row); item->getUniqueName() == name)
                return tree.getScreenPosition() + item->getItemPosition(true).getCentre().withX(70);

        ADD_FAILURE() << "no item " << name;
        return {};
    }

    NuvraLuaMethodCodeEditor* current() { return editor->getCurrentCodeEditor(); }

    juce::String selectedCode()
    {
        auto& code = current()->getCodeComponent();
        return code.getTextInRange(code.getHighlightedRegion());
    }

    // Added while the fixture is constructed, before SetUp opens the window, so the tree already
    // has m to double-click.
    NuvraLuaMethod& method = addLuaMethod(panel, "m", patchCode);
    NuvraPanelWindowManager& windows = panel.getWindowManager();
    // Both stay null until SetUp. Tests that close the window look up the new one in a window
    // manager and leave these two alone from then on.
    NuvraChildWindow* window = nullptr;
    NuvraLuaMethodEditor* editor = nullptr;
    XInput input;
};

const juce::KeyPress control(int key)
{
    return juce::KeyPress(key, juce::ModifierKeys::ctrlModifier, 0);
}
} // namespace

TEST_F(MethodEditorWindowTest, AMethodIsOpenedEditedSearchedSavedAndCompiledByKeyboard)
{
    EXPECT_EQ(window->getName(), "Synth/LUA Editor");

    input.doubleClick(centreOfItem("m"));
    ASSERT_TRUE(waitUntil([&] { return current() != nullptr; })) << "the double click opens the method";
    EXPECT_EQ(editor->getMethodTabs().getTabNames(), juce::StringArray("m"));

    // The reference is kept for the whole test, so this tab must stay open until the end.
    auto& code = current()->getCodeComponent();
    input.click(code.getScreenBounds().getCentre());
    ASSERT_TRUE(waitUntil([&] { return code.hasKeyboardFocus(true); }));

    // The click left the caret in the middle of the view. Control+End moves it behind the last
    // "end", so that the new function starts on a line of its own.
    input.pressKey(control(juce::KeyPress::endKey));
    input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
    input.typeText("function added() return 6 * 7 end");
    ASSERT_TRUE(waitUntil([&] { return current()->getText().endsWith("return 6 * 7 end"); })) << current()->getText();
    // The star marks code that differs from what is stored. Its disappearance is what the save
    // step below waits for.
    EXPECT_EQ(editor->getMethodTabs().getTabNames(), juce::StringArray("m*"));

    // Control+F: the find bar takes the typing, and the code shows the first match after the caret's line start.
    input.pressKey(control('F'));
    ASSERT_TRUE(waitUntil([&] { return code.getFindPanel() != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return code.getFindPanel()->findBox.hasKeyboardFocus(false); }));
    input.typeText("Brass");
    // The letters arrive one by one and the selection grows with them, so the wait is for the
    // whole word.
    ASSERT_TRUE(waitUntil([&] { return selectedCode() == "Brass"; })) << selectedCode();
    EXPECT_EQ(editor->findSearchText, "Brass");

    // Grabbed from the screen instead of rendered, so it shows what the display really has while
    // the find bar is open.
    const auto withFindBar = Pictures::save(input.grabScreen(window->getScreenBounds()), "method-editor-find-screen");
    EXPECT_GT(Pictures::countNear(withFindBar, withFindBar.getBounds(), juce::Colour(0xff990099), 40), 10)
        << "a coloured string";

    input.pressKey(juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_TRUE(waitUntil([&] { return code.getFindPanel() == nullptr; }));
    EXPECT_FALSE(editor->findPanelOpen);

    // Control+G: line 4 is the return.
    input.pressKey(control('G'));
    ASSERT_TRUE(waitUntil([&] { return code.getGoToPanel() != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return code.getGoToPanel()->lineBox.hasKeyboardFocus(false); }));
    // The box keeps digits only, so "4x" becomes 4, which is line index 3 counted from zero.
    input.typeText("4x");
    input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(waitUntil([&] { return code.getGoToPanel() == nullptr; }));
    EXPECT_EQ(code.getCaretPos().getLineNumber(), 3);
    EXPECT_EQ(code.getCaretPos().getIndexInLine(), 0);
    EXPECT_TRUE(code.hasKeyboardFocus(true));

    // Control+S stores the code in the panel; F7 compiles it too, and the Output says so.
    input.pressKey(control('S'));
    ASSERT_TRUE(waitUntil([&] { return editor->getMethodTabs().getTabNames()[0] == "m"; }));
    // The star is gone, so the panel's own tree must now hold exactly the text in the editor.
    EXPECT_EQ(method.getMethodTree()[Ids::luaMethodCode].toString(), current()->getText());
    EXPECT_TRUE(editor->getOutputText().contains("m saved at "));
    EXPECT_TRUE(panel.isPanelDirty());

    input.pressKey(juce::KeyPress(juce::KeyPress::F7Key));
    ASSERT_TRUE(waitUntil([&] { return editor->getOutputText().endsWith("Compile: m - OK\n"); }))
        << editor->getOutputText();
    // Calling the typed function shows that the compiled code was really loaded into the panel's
    // Lua: 6 * 7 gives 42.
    EXPECT_EQ(evalLua(panel, "added()"), "42");

    // A mistake typed in shows as a failure, in the Output and on the tab.
    input.typeText("(");
    input.pressKey(juce::KeyPress(juce::KeyPress::F7Key));
    ASSERT_TRUE(waitUntil([&] { return !method.isValid(); }));
    EXPECT_TRUE(editor->getOutputText().contains("Compile: m - FAILED\n"));
    EXPECT_EQ(editor->getMethodTabs().getTabBackgroundColour(0), juce::Colour(0xffff5f5f));

    // Undo as far as it goes: back to the code as it was opened, never to nothing.
    for (int i = 0; i < 80; ++i)
        input.pressKey(control('Z'));
    // The test typed 33 characters, a line break and a bracket into the code, so 80 undos are more
    // than enough even at one character a step. The surplus ones must leave the opened text alone.
    ASSERT_TRUE(waitUntil([&] { return current()->getText() == patchCode; })) << current()->getText();
}

TEST_F(MethodEditorWindowTest, TheCrossClosesATabAndTheWindowAsksBeforeLosingCode)
{
    auto& second = addLuaMethod(panel, "second", "function second() end");
    editor->openMethod(method.getUuid());
    editor->openMethod(second.getUuid());
    deliverMessages();

    // The cross is the extra component of the tab's button; the cast gives null if something else
    // sits there.
    auto* cross = dynamic_cast<NuvraMethodEditorTabCloseButton*>(
        editor->getMethodTabs().getTabbedButtonBar().getTabButton(0)->getExtraComponent());
    ASSERT_NE(cross, nullptr);
    input.click(cross->getScreenBounds().getCentre());
    ASSERT_TRUE(waitUntil([&] { return editor->getMethodTabs().getNumTabs() == 1; }));
    EXPECT_EQ(editor->getMethodTabs().getTabNames(), juce::StringArray("second"));

    current()->getDocument().insertText(0, "-- unsaved\n");
    // The answer is set before the close, and the window is checked straight afterwards with no
    // messages delivered in between, so question and answer both happen inside closeButtonPressed.
    dialogs().answers = {"Cancel"};
    window->closeButtonPressed();
    ASSERT_TRUE(windows.isWindowOpen(NuvraPanelWindowManager::LuaMethodEditor));

    // Closing remembers the open tabs in the panel, for the next opening.
    dialogs().answers = {"Discard"};
    window->closeButtonPressed();
    ASSERT_FALSE(windows.isWindowOpen(NuvraPanelWindowManager::LuaMethodEditor));
    const auto entry = windows.getManagerTree().getChildWithProperty(Ids::uiChildWindowName, "LuaMethodEditor");
    // The saved state is searched for the uuid without dashes, so they are taken out of the
    // expected text as well.
    EXPECT_TRUE(entry.getChildWithName(Ids::uiChildWindowContentState)[Ids::luaMethodEditor].toString().contains(
        second.getUuid().toString().removeCharacters("-")));

    // getWindow is called while the window counts as closed, and the content it returns already
    // has the remembered tab.
    auto* reopened =
        dynamic_cast<NuvraLuaMethodEditor*>(windows.getWindow(NuvraPanelWindowManager::LuaMethodEditor)->getContent());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->getMethodTabs().getTabNames(), juce::StringArray("second"));
    // Discard dropped the inserted "-- unsaved" line, so the tab shows the code as it was added.
    EXPECT_EQ(second.getCodeEditor()->getText(), "function second() end");
}

TEST_F(MethodEditorWindowTest, PicturesShowColouredLuaInLightAndDarkSchemes)
{
    editor->openMethod(method.getUuid());
    editor->getCurrentCodeEditor()->saveAndCompile();
    editor->setSize(900, 520);

    // Keyed by the scheme names that renderInSchemes gives. The lookups after the loop need
    // "Light" and "Dark" among them, since [] on a missing name would quietly add a default
    // colour.
    std::map<juce::String, juce::Colour> gutters;
    for (const auto& [scheme, picture] : Pictures::renderInSchemes(*editor, "method-editor"))
    {
        SCOPED_TRACE(scheme);
        // The code component's bounds are relative to its code editor, so the code editor's
        // origin, seen from the whole editor, is added to match the picture.
        const auto area =
            current()->getCodeComponent().getBoundsInParent() + editor->getLocalPoint(current(), juce::Point<int>());

        // Every kind of token in its colour, on white.
        for (const auto colour : {0xff0000ccu, 0xff990099u, 0xff3c3c3cu, 0xff885500u, 0xff880000u})
            EXPECT_GT(Pictures::countNear(picture, area, juce::Colour(colour), 12), 3)
                << juce::Colour(colour).toString();
        // With a tolerance of 0, more than half of the code area must be plain white in both
        // schemes: the code's background does not follow the scheme, but the gutter does.
        EXPECT_GT(Pictures::countNear(picture, area, juce::Colours::white, 0), area.getWidth() * area.getHeight() / 2);

        gutters[scheme] = picture.getPixelAt(area.getX() + 3, area.getBottom() - 20);
    }

    // The gutter follows the scheme.
    EXPECT_LT(gutters["Dark"].getBrightness() + 0.1f, gutters["Light"].getBrightness());
}

TEST_F(MethodEditorWindowTest, TheWindowReopensWhereItWasWithItsTabsAfterThePanelIsSavedAndLoaded)
{
    auto& second = addLuaMethod(panel, "second", "function second() end");
    // The order of opening sets what is checked after loading: "second" is the first tab, and m,
    // opened last, is the current one.
    editor->openMethod(second.getUuid());
    editor->openMethod(method.getUuid());

    const juce::Rectangle<int> somewhere(230, 140, 700, 420);
    window->setBounds(somewhere);
    // The window system may apply new bounds late. Closing before they have settled could save
    // some other position.
    ASSERT_TRUE(waitUntil([&] { return window->getBounds() == somewhere; }));
    window->closeButtonPressed();
    ASSERT_FALSE(windows.isWindowOpen(NuvraPanelWindowManager::LuaMethodEditor));

    const auto file = tempFolder().getChildFile("Synth.panel");
    // The result is an error text, so an empty one means that the panel was written.
    ASSERT_EQ(NuvraPanel::savePanelXml(file, &panel, false), "");
    EXPECT_TRUE(file.loadFileAsString().contains("uiChildWindowName=\"LuaMethodEditor\""));

    // The loaded panel joins the first one in the same manager and has its own window manager, so
    // what it reopens comes from the file.
    auto& loaded = *manager.addPanel(NuvraPanel::openPanel(file));
    auto& loadedWindows = loaded.getWindowManager();
    loadedWindows.toggleWindow(NuvraPanelWindowManager::LuaMethodEditor, true);
    auto* reopened = loadedWindows.getWindow(NuvraPanelWindowManager::LuaMethodEditor);
    ASSERT_NE(reopened, nullptr);
    ASSERT_TRUE(input.waitForWindow(*reopened));

    EXPECT_TRUE(waitUntil([&] { return reopened->getBounds() == somewhere; })) << reopened->getBounds().toString();
    // A cast to a reference throws when the content is of another type, so no null check follows.
    auto& content = dynamic_cast<NuvraLuaMethodEditor&>(*reopened->getContent());
    EXPECT_EQ(content.getMethodTabs().getTabNames(), juce::StringArray("second", "m"));
    EXPECT_EQ(content.getCurrentCodeEditor()->getText(), patchCode);
}

TEST_F(MethodEditorWindowTest, TheFirstFindBarStartsPlainAndTheGoToBoxTakesOnlyALineNumber)
{
    editor->openMethod(method.getUuid());
    auto& view = current()->getCodeComponent();

    // Opened by a direct call with no search made before, so the bar shows its starting values.
    view.showFindPanel(false);
    auto& bar = *view.getFindPanel();
    EXPECT_EQ(bar.findBox.getText(), "");
    EXPECT_EQ(bar.scope.getText(), "Current");
    EXPECT_EQ(bar.target.getText(), "Editor");
    EXPECT_FALSE(bar.target.isEnabled());
    EXPECT_TRUE(bar.matchCase.getToggleState());
    // The bar is 260 wide and starts 266 from the view's right edge, which leaves a margin of 6
    // pixels there and 4 at the top.
    EXPECT_EQ(bar.getBounds(), juce::Rectangle<int>(view.getWidth() - 266, 4, 260, 100));

    for (const auto* typed : {"", "0", "abc"})
    {
        current()->goToLine(4, false);
        view.showGoToPanel();
        auto& box = view.getGoToPanel()->lineBox;
        // Clears whatever the box starts with, so that only the typed text counts.
        box.setText({});
        box.insertTextAtCaret(typed);
        EXPECT_TRUE(box.getText().containsOnly("0123456789")) << typed;
        box.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        ASSERT_TRUE(waitUntil([&] { return view.getGoToPanel() == nullptr; })) << typed;
        EXPECT_EQ(view.getCaretPos().getLineNumber(), 0) << typed;
    }

    view.showGoToPanel();
    view.getGoToPanel()->lineBox.insertTextAtCaret("1234567");
    // The box holds five digits at most: of 1234567 the last two are dropped.
    EXPECT_EQ(view.getGoToPanel()->lineBox.getText(), "12345");
}
