/*
 * Checks the menu and alert window bindings in two ways. One fixture lets dialogs() answer from
 * lists of prepared button names and typed texts, then inspects what was asked. The other opens
 * real windows and plays the user with synthetic mouse and keyboard input. There the script call
 * blocks in a modal loop, so the user's action has to be armed with whileOpen beforehand; a timer
 * runs it inside that loop, and a second timer closes whatever the action failed to close.
 */
#include "lua/LuaIncludes.h"
#include "lua/NuvraLuaManager.h"
#include "lua_bindings/LAlertWindow.h"
#include "lua_bindings/ScriptPoints.h"
#include "lua_bindings/ScriptTable.h"
#include "shared/ScopedWindowQueryGuard.h"
#include "support/UserActions.h"

namespace
{
struct MenusAndAlerts : ScriptTest
{
    void SetUp() override { ensurePointClass(lua.getLuaState()); }
};

/** The real menus and windows that users get. A timer takes the user's place from inside their message loop. */
struct RealWindows : ScriptTest, private juce::Timer
{
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, so no script enters a modal loop
        // that nobody could answer.
        if (!XInput::isAvailable())
            GTEST_SKIP() << "needs a display with XTEST";
    }

    // Returns at once: the action runs when the next script call pumps messages. Call it directly
    // before that blocking call, once per window, because a second call replaces the stored
    // action.
    void whileOpen(std::function<void(XInput&)> action)
    {
        userAction = std::move(action);
        startTimer(1);
    }

    void timerCallback() override
    {
        // A juce::Timer repeats until it is stopped, so without this the action would be played
        // again at the next tick.
        stopTimer();
        // Taken before the action, which may close or delete the window. The safe pointer then
        // turns null instead of dangling, and GiveUp can tell that the user did answer.
        const juce::Component::SafePointer<juce::Component> shown(juce::Component::getCurrentlyModalComponent());
        XInput input;
        userAction(input);

        // A user who failed to answer gives up, so that a broken test ends instead of waiting for ever. The timer
        // goes with the test, so that none is left behind when the test ends first.
        giveUp = std::make_unique<GiveUp>();
        giveUp->shown = shown;
        // Ten seconds, counted from the end of the action. The next whileOpen replaces the GiveUp
        // object, and destroying a timer stops it, so the countdown for one window cannot strike a
        // later one.
        giveUp->startTimer(10000);
    }

    // Ends a modal loop that the action left open. Without it a failed ASSERT inside an action,
    // which only leaves the lambda, would block the script call for good.
    struct GiveUp : juce::Timer
    {
        juce::Component::SafePointer<juce::Component> shown;

        void timerCallback() override
        {
            stopTimer();
            // Passing false also counts a window that is modal but covered by another modal one.
            if (shown == nullptr || !shown->isCurrentlyModal(false))
                return;
            // ADD_FAILURE records the failure without returning, so the closing below still
            // happens and the script gets its call back.
            ADD_FAILURE() << "the menu or window was still open";
            juce::PopupMenu::dismissAllActiveMenus();
            // The result -1 matches no answer that the tests expect.
            shown->exitModalState(-1);
        }
    };
    std::unique_ptr<GiveUp> giveUp;

    // For use inside an action, while an alert's loop is running. A modal component of another
    // kind makes the reference cast throw std::bad_cast.
    juce::AlertWindow& openAlert()
    {
        return dynamic_cast<juce::AlertWindow&>(*juce::Component::getCurrentlyModalComponent());
    }

    const ScopedWindowQueryGuard queryGuard;
    std::function<void(XInput&)> userAction;
};
} // namespace

TEST_F(MenusAndAlerts, MenusHoldTheirItemsAndCopiesOfTheirSubMenus)
{
    // 'eleven' is added after sub went into the menu, so it changes the script's sub but not the
    // copy inside menu.
    run(R"(menu = PopupMenu()
           menu:addItem(1, 'one', true, false)
           menu:addColouredItem(2, 'two', Colour(0xffff0000), true, true, Image())
           menu:addSeparator()
           menu:addSectionHeader('more')
           sub = PopupMenu() sub:addItem(10, 'ten', true, false)
           menu:addSubMenu('sub', sub, true, Image(), false, 0)
           sub:addItem(11, 'eleven', true, false))");

    // The separator is not counted: two items, the header and the sub-menu make 4. A menu without
    // items returns 0 at once, so these show calls need no user.
    expectValues({{"menu:getNumItems()", "4"},
                  {"sub:getNumItems()", "2"},
                  {"PopupMenu():show(0)", "0"},
                  {"PopupMenu():showAt(Component(), 0)", "0"},
                  {"PopupMenu():show(1, 200, 1, 30)", "0"}});

    run("menu:clear()");
    expectValues({{"menu:getNumItems()", "0"}});

    // The bindings have no default arguments, so leaving out a trailing one fails just like
    // passing a wrong type.
    expectErrors({{"menu:show()", noMatch},
                  {"menu:showAt(Component())", noMatch},
                  {"menu:addItem(1, 'x', true, false, 5)", noMatch},
                  {"menu:addItem(1, 'x')", noMatch},
                  {"menu:addSubMenu('s', 5, true, Image(), false, 0)", noMatch}});
}

TEST_F(MenusAndAlerts, TheReadyMadeBoxesAnswerWithTheButtonsPosition)
{
    // Each box takes the next answer. There are six answers for seven boxes, so the last native
    // box finds none left and still has to return true.
    dialogs().answers = {"Sure", "Later", "Cancel", "OK", "Cancel", "OK"};
    // The three-button box returns 1, 2 or 0 for yes, no and cancel. 'Later' is the text given to
    // the second button, hence 2.
    expectValues(
        {{"AlertWindow.showOkCancelBox(AlertWindow.QuestionIcon, 'Save', 'Save it?', 'Sure', 'Never')", "true"},
         {"AlertWindow.showYesNoCancelBox(AlertWindow.WarningIcon, 'Quit', 'Save first?', '', 'Later', '')", "2"},
         {"AlertWindow.showYesNoCancelBox(AlertWindow.WarningIcon, 'Quit', 'Save first?', '', '', '')", "0"},
         {"AlertWindow.showNativeDialogBox('Native', 'Just so', true)", "true"},
         {"AlertWindow.showNativeDialogBox('Native', 'Never mind', true)", "false"},
         {"AlertWindow.showMessageBox(AlertWindow.InfoIcon, 'Done', 'All sent', '')", "nil"},
         // Whatever the user does, an OK-only box says OK.
         {"AlertWindow.showNativeDialogBox('Native', 'Anyway', false)", "true"}});

    const auto questions = dialogs().questions;
    // An ASSERT, since the lines below index into the list and must not run on a shorter one.
    ASSERT_EQ(questions.size(), 7u);
    EXPECT_EQ(questions[0].buttons, juce::StringArray({"Sure", "Never"}));
    EXPECT_EQ(questions[0].icon, juce::MessageBoxIconType::QuestionIcon);
    // Empty button texts are replaced by defaults: '', 'Later', '' became Yes, Later, Cancel.
    EXPECT_EQ(questions[1].buttons, juce::StringArray({"Yes", "Later", "Cancel"}));
    EXPECT_EQ(questions[5].buttons, juce::StringArray({"OK"}));
    EXPECT_EQ(questions[5].icon, juce::MessageBoxIconType::InfoIcon);
    // The native box takes no icon argument, so the request carries NoIcon.
    EXPECT_EQ(questions[3].icon, juce::MessageBoxIconType::NoIcon);

    run("AlertWindow.showMessageBoxAsync(AlertWindow.WarningIcon, 'Later', 'Shown without waiting', 'Fine')");
    ASSERT_FALSE(dialogs().getAlerts().empty());
    EXPECT_EQ(dialogs().getAlerts().back().text, "Shown without waiting");
    EXPECT_EQ(dialogs().getAlerts().back().buttons, juce::StringArray({"Fine"}));
}

TEST_F(MenusAndAlerts, AQueryLeavesItsAnswerInTheTable)
{
    dialogs().answers = {"Rename"};
    dialogs().typedTexts = {"Brass 2"};
    // queryText returns its answer through the table passed last: the button's number at index 1,
    // the text at index 2.
    run("t = {} AlertWindow.queryText(AlertWindow.QuestionIcon, 'Name', 'Name it', 'Init', 'Name:', 'Rename', "
        "'Keep', false, t)");
    expectValues({{"t[1]", "1"}, {"t[2]", "Brass 2"}});

    ASSERT_EQ(dialogs().textRequests.size(), 1u);
    EXPECT_EQ(dialogs().textRequests[0].initialText, "Init");
    EXPECT_EQ(dialogs().textRequests[0].label, "Name:");
    EXPECT_EQ(dialogs().textRequests[0].message.buttons, juce::StringArray({"Rename", "Keep"}));

    // Cancelled: the text as it was.
    run("t = {} AlertWindow.queryText(0, 'Name', 'Name it', 'Init', 'Name:', 'Rename', 'Keep', true, t)");
    // The first query used up both prepared lists, so this one counts as cancelled: button 0 and
    // the initial text.
    expectValues({{"t[1]", "0"}, {"t[2]", "Init"}});

    // An explicit nil still matches the signature and fails only when the answer is written; a
    // missing argument matches no signature at all.
    expectErrors({{"AlertWindow.queryText(0, 'N', 'M', 'I', 'L', 'A', 'B', false, nil)", "attempt to index"},
                  {"AlertWindow.queryText(0, 'N', 'M', 'I', 'L', 'A', 'B', false)", noMatch}});
}

TEST_F(MenusAndAlerts, AnAssembledWindowKeepsItsPartsAndRefusesWhatScriptsCannotGive)
{
    // Clearing extra drops the script's only reference. After the collections the component can be
    // alive only if the window holds it.
    run(R"(window = AlertWindow('Patch', 'Choose', AlertWindow.QuestionIcon)
           window:addButton('OK', 1, KeyPress(), KeyPress())
           window:addTextEditor('name', 'Init', 'Name:', false)
           window:addComboBox('bank', StringArray('A'), 'Bank:')
           window:addTextBlock('Some words')
           extra = Component() extra:setSize(50, 20)
           window:addCustomComponent(extra)
           extra = nil collectgarbage() collectgarbage())");

    // Rows run in order: the custom component is inspected first and then removed, which is why
    // the count goes from 1 to 0. An unknown editor name gives an empty text or nil, not an error.
    expectValues({{"window:getAlertType()", "1"},
                  {"window:getNumButtons()", "1"},
                  {"window:getTextEditorContents('name')", "Init"},
                  {"window:getTextEditorContents('none')", ""},
                  {"window:getTextEditor('name'):getText()", "Init"},
                  {"window:getTextEditor('none')", "nil"},
                  {"window:getComboBoxComponent('bank'):getNumItems()", "1"},
                  {"window:getNumCustomComponents()", "1"},
                  // The window keeps the script's component alive while it shows it.
                  {"window:getCustomComponent(0):getWidth()", "50"},
                  {"window:getCustomComponent(3)", "nil"},
                  {"window:containsAnyExtraComponents()", "true"},
                  {"window:removeCustomComponent(0):getHeight()", "20"},
                  {"window:getNumCustomComponents()", "0"}});

    // The first two C++ methods take references to numbers, which they keep or write to, and a Lua
    // number cannot supply one.
    expectErrors({{"window:addProgressBarComponent(0.5)", noMatch},
                  {"BubbleMessageComponent(100):getContentSize(1, 2)", noMatch},
                  {"AlertWindow('t', 'm')", noMatch},
                  {"window:addButton('x', 2)", noMatch}});
}

TEST_F(MenusAndAlerts, ABubbleBelongsToItsScriptEvenWhenAskedToDeleteItself)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "needs a display";

    // A time of 0 keeps the bubble up, so the visibility checks below do not race with a timeout.
    // The final true is the request to delete itself after use.
    run(R"(bubble = BubbleMessageComponent(0)
           target = Component() target:setBounds(100, 100, 40, 20)
           bubble:showAt(Rectangle(100, 100, 40, 20), 'Saved', 0, true, true))");
    expectValues({{"bubble:isVisible()", "true"}, {"bubble:isOnDesktop()", "true"}});

    // Hiding would have deleted a framework bubble shown this way; the script's stays, then goes with its value.
    auto* bubble = luabind::object_cast<juce::Component*>(luabind::globals(lua.getLuaState())["bubble"]);
    const juce::Component::SafePointer<juce::Component> watch(bubble);
    run("bubble:showAt(target, 'Again', 1, false, true)");
    // This time the bubble hides after one millisecond. The null check comes first so that a
    // deleted bubble fails the wait instead of being dereferenced.
    ASSERT_TRUE(waitUntil([&] { return watch != nullptr && !watch->isVisible(); }));
    // Gives a deletion that was only posted as a message the chance to happen before the pointer
    // is checked.
    deliverMessages();
    EXPECT_NE(watch.getComponent(), nullptr);

    run("bubble = nil collectgarbage() collectgarbage()");
    EXPECT_EQ(watch.getComponent(), nullptr);
}

TEST_F(RealWindows, TheUserPicksAMenuItemWithTheMouseOrDismissesTheMenu)
{
    // A menu lives while a window of ours holds the focus, as the panel's window does for a control's menu.
    run(R"(owner = Component('menu owner') owner:setSize(300, 200)
           owner:addToDesktop(ComponentPeer.windowHasTitleBar) owner:setVisible(true)
           menu = PopupMenu()
           menu:addItem(1, 'Init patch', true, false)
           menu:addItem(2, 'Random patch', true, false))");
    {
        XInput input;
        ASSERT_TRUE(
            input.waitForWindow(*luabind::object_cast<juce::Component*>(luabind::globals(lua.getLuaState())["owner"])));
    }

    whileOpen(
        [](XInput& input)
        {
            // The index counts from 0, so 1 is 'Random patch', and the script receives that item's
            // ID, 2.
            ASSERT_TRUE(waitUntil([] { return openMenuItem(1) != nullptr; })) << "the menu opened";
            input.click(settledCentre(input, *openMenuItem(1)));
        });
    expectValues({{"menu:showAt(owner, 0)", "2"}});

    // The script asks for a minimum width of 200 and an item height of 30, and the action measures
    // both on screen. Dismissing the menu without a choice returns 0.
    whileOpen(
        [](XInput& input)
        {
            ASSERT_TRUE(waitUntil([] { return openMenuItem(0) != nullptr; })) << "the menu opened";
            settledCentre(input, *openMenuItem(0));
            const auto menuArea = openMenuItem(0)->getParentComponent()->getScreenBounds();
            EXPECT_GE(menuArea.getWidth(), 200);
            EXPECT_EQ(openMenuItem(0)->getHeight(), 30);
            juce::PopupMenu::dismissAllActiveMenus();
        });
    expectValues({{"menu:show(-1, 200, 1, 30)", "0"}});
}

TEST_F(RealWindows, AnAssembledWindowCallsItsHandlerWithTheButtonPressed)
{
    // The handler reads the note from the window it is given, so seenNote shows that the editor
    // still holds its text when the handler runs.
    run(R"(window = AlertWindow('Send', 'Send the patch?', AlertWindow.QuestionIcon)
           window:addButton('Send', 1, KeyPress(), KeyPress())
           window:addButton('Later', 2, KeyPress(), KeyPress())
           window:addTextEditor('note', 'first', 'Note:', false)
           calls = 0
           window:setModalHandler(function(result, shown)
               calls = calls + 1 seenResult = result seenNote = shown:getTextEditorContents('note')
           end))");

    whileOpen(
        [this](XInput& input)
        {
            auto& box = openAlert();
            ASSERT_TRUE(input.waitForWindow(box));
            input.click(settledCentre(input, *box.getTextEditor("note")));
            input.typeText("edited");
            // Looks for the button by component ID first, then by its visible text among the
            // direct children; the loop ends as soon as one is found.
            auto* later = dynamic_cast<juce::Button*>(box.findChildWithID("Later"));
            for (int i = 0; later == nullptr && i < box.getNumChildComponents(); ++i)
                if (auto* button = dynamic_cast<juce::Button*>(box.getChildComponent(i));
                    button != nullptr && button->getButtonText() == "Later")
                    later = button;
            ASSERT_NE(later, nullptr);
            input.click(settledCentre(input, *later));
        });
    // runModalLoop has to be the first row, because the other rows read globals that the handler
    // sets during that call.
    expectValues({{"window:runModalLoop()", "2"}, {"calls", "1"}, {"seenResult", "2"}, {"seenNote", "edited"}});

    // Escape cancels; a handler that fails is reported, and the result still comes back.
    run("window:setModalHandler(function(result) calls = calls + 1 error('handler broke on ' .. result) end)");
    // Starts before the window runs, so that the handler's error falls within the capture.
    LogCapture log;
    whileOpen(
        [this](XInput& input)
        {
            ASSERT_TRUE(input.waitForWindow(openAlert()));
            input.pressKey(juce::KeyPress(juce::KeyPress::escapeKey));
        });
    // The count reaches 2 although the handler failed, since it is raised before error is called.
    expectValues({{"window:runModalLoop()", "0"}, {"calls", "2"}});
    EXPECT_TRUE(waitUntil([&] { return log.contains("handler broke on 0", NuvraLog::LuaError); }));
    EXPECT_FALSE(dialogs().getAlerts().empty());

    // A window without a handler just answers.
    run("plain = AlertWindow('Plain', 'No handler', AlertWindow.NoIcon) plain:addButton('OK', 7, KeyPress(), "
        "KeyPress())");
    whileOpen([this](XInput&) { openAlert().triggerButtonClick("OK"); });
    // calls stays at 2, so the handler set on the first window does not run for this one.
    expectValues({{"plain:runModalLoop()", "7"}, {"calls", "2"}});
}
