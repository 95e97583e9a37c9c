#include "dialogs/ModalDialog.h"
#include "shared/ScopedWindowQueryGuard.h"
#include "support/TestSupport.h"
#include "support/XInput.h"

namespace
{
/** The dialogs that users get. A timer takes the user's place. */
struct RealDialogs : testing::Test, private juce::Timer
{
    RealDialogs() { NuvraDialogs::replaceWith(nullptr); }
    ~RealDialogs() override { NuvraDialogs::replaceWith(&dialogs()); }

    /** Runs once, from inside the dialog's message loop. */
    void whileOpen(std::function<void()> action)
    {
        // Call this before the blocking dialog. The timer fires only while messages are
        // dispatched, which next happens in the dialog's own loop.
        userAction = std::move(action);
        startTimer(1);
    }

    void timerCallback() override
    {
        // Stopped before the action runs, because an action may pump messages itself and would
        // otherwise be entered a second time.
        stopTimer();
        userAction();
    }

    const ScopedWindowQueryGuard queryGuard;
    std::function<void()> userAction;
};

/** Stands in for the desktop's chooser on the PATH: it answers with the file once the test has made it, and the
    PATH comes back when it goes. */
struct DesktopChooser
{
    DesktopChooser()
    {
        const auto chooser = tempFolder().getChildFile("zenity");
        // The script polls until the chosen file exists, then prints its path, which is how zenity
        // reports a choice. The plain "\n" line ending matters: a carriage return after
        // "#!/bin/sh" would keep the script from starting.
        chooser.replaceWithText("#!/bin/sh\nuntil [ -e '" + chosen.getFullPathName() +
                                    "' ]; do sleep 0.05; done\necho '" + chosen.getFullPathName() + "'\n",
                                false, false, "\n");
        chooser.setExecutePermission(true);
        // The folder goes in front, so this script is found before an installed zenity. The old
        // entries stay behind it because the script needs `sleep`.
        setenv("PATH", (tempFolder().getFullPathName() + ":" + path).toRawUTF8(), 1);
        // Under a KDE session the framework may prefer kdialog, which would bypass the script.
        unsetenv("KDE_FULL_SESSION");
    }

    ~DesktopChooser()
    {
        setenv("PATH", path.toRawUTF8(), 1);
        // The working folder belongs to the whole process, so the one noted at construction is put
        // back.
        workingFolder.setAsCurrentWorkingDirectory();
    }

    const juce::File chosen = tempFolder().getChildFile("chosen.panel");
    // Members are initialised before the constructor's body runs, so this holds the PATH as it was
    // before the script's folder was added.
    const juce::String path = juce::SystemStats::getEnvironmentVariable("PATH", {});
    const juce::File workingFolder = juce::File::getCurrentWorkingDirectory();

    JUCE_DECLARE_NON_COPYABLE(DesktopChooser)
};

TEST_F(RealDialogs, AQuestionStaysOnTopAndGivesThePositionOfItsAnswer)
{
    const juce::StringArray buttons{"Yes", "No", "Cancel"};

    for (const auto& button : buttons)
    {
        whileOpen(
            [&]
            {
                auto& box = dynamic_cast<juce::AlertWindow&>(*juce::Component::getCurrentlyModalComponent());
                EXPECT_TRUE(box.isAlwaysOnTop());
                box.triggerButtonClick(button);
            });

        // Blocks until the timer has clicked the button. The answer is the button's index, so "No"
        // gives 1.
        EXPECT_EQ(NuvraDialogs::get().ask({"Title", "Text", buttons}), buttons.indexOf(button));
    }
}

TEST_F(RealDialogs, AnAlertReportsItsClosingAndGoes)
{
    int closings = 0;
    NuvraDialogs::get().showAlert({"Title", "Text"}, [&] { ++closings; });
    deliverMessages();

    // The pointer turns null when the box is deleted, which lets the wait below see that the box
    // is gone and not merely closed.
    const juce::Component::SafePointer<juce::AlertWindow> box =
        dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
    ASSERT_NE(box.getComponent(), nullptr);
    EXPECT_TRUE(box->isAlwaysOnTop());

    box->exitModalState(0);
    EXPECT_TRUE(waitUntil([&] { return box == nullptr; }));
    EXPECT_EQ(closings, 1);
}

TEST_F(RealDialogs, TheDesktopsFileChooserBlocksOurWindows)
{
    const DesktopChooser desktop;
    const auto& chosen = desktop.chosen;

    // Never shown; it only serves to ask whether a modal component blocks the program's other
    // windows.
    juce::Component window;
    whileOpen(
        [&]
        {
            EXPECT_TRUE(window.isCurrentlyBlockedByAnotherModalComponent());
            // Creating the file is what lets the script finish. Until then the chooser is surely
            // open, so the check above can't come too late.
            chosen.create();
        });

    EXPECT_EQ(NuvraDialogs::get().chooseFile({NuvraDialogs::FileRequest::saveFile, "Save", chosen, "*.panel"}), chosen);
    EXPECT_FALSE(window.isCurrentlyBlockedByAnotherModalComponent());
}
} // namespace

TEST_F(RealDialogs, TheTextBoxGivesWhatWasTypedAndTheButtonThatClosedIt)
{
    const NuvraDialogs::TextRequest request{{"Name", "Name the patch", {"OK", "Cancel"}}, "Init", "Name:", false};

    for (const auto& button : request.message.buttons)
    {
        whileOpen(
            [&]
            {
                auto& box = dynamic_cast<juce::AlertWindow&>(*juce::Component::getCurrentlyModalComponent());
                EXPECT_TRUE(box.isAlwaysOnTop());
                // The text differs for each button, so an answer left over from the round before
                // would be noticed.
                box.getTextEditor("userInput")->setText("Brass " + button);
                box.triggerButtonClick(button);
            });

        const auto [position, text] = NuvraDialogs::get().askForText(request);
        EXPECT_EQ(position, request.message.buttons.indexOf(button));
        // The typed text comes back for "Cancel" as well; the caller has to look at the position
        // to tell the two apart.
        EXPECT_EQ(text, "Brass " + button);
    }

    // Dismissed: the last button, and the text as it stands.
    whileOpen([] { juce::Component::getCurrentlyModalComponent()->exitModalState(0); });
    EXPECT_EQ(NuvraDialogs::get().askForText(request), std::make_pair(1, juce::String("Init")));
}

TEST_F(RealDialogs, AUserTypesIntoTheTextBoxAndClicksItsButton)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    whileOpen(
        [&]
        {
            auto& box = dynamic_cast<juce::AlertWindow&>(*juce::Component::getCurrentlyModalComponent());
            // Whatever goes wrong below, the box must not wait for a user who never comes.
            const juce::ScopeGuard closeIfOpen{[&box]
                                               {
                                                   if (box.isCurrentlyModal())
                                                       box.exitModalState(0);
                                               }};

            XInput input;
            // A failed ASSERT leaves only this lambda. The guard above then closes the box, so
            // askForText returns and the test can end.
            ASSERT_TRUE(input.waitForWindow(box)) << "the text box never showed";
            auto* editor = box.getTextEditor("userInput");
            ASSERT_NE(editor, nullptr);

            // The text box has the focus from the start, with its text selected. A user who sees a key go astray
            // clicks into the box, selects what is there and types again.
            waitUntil([&] { return editor->hasKeyboardFocus(true); }, 5000);
            input.typeText("Brass 1");
            // Waits up to three seconds for the text, then retries, at most three times. The
            // condition is checked before each retry, so text that arrived is not typed again.
            for (int tries = 1; tries < 4 && !waitUntil([&] { return editor->getText() == "Brass 1"; }, 3000); ++tries)
            {
                input.click(editor->getScreenBounds().getCentre());
                // Selects everything first, so the new typing replaces whatever part of the text
                // did arrive.
                input.pressKey(juce::KeyPress('a', juce::ModifierKeys::ctrlModifier, 0));
                input.typeText("Brass 1");
            }
            ASSERT_EQ(editor->getText(), "Brass 1") << "typing never reached the text box";

            // The last child is the last button, "Cancel", which is why the position expected at
            // the end is 1.
            const auto button = box.getChildComponent(box.getNumChildComponents() - 1)->getScreenBounds().getCentre();
            // A click can get lost as well, so there are up to three, and none once the box has
            // closed.
            for (int tries = 0; tries < 3 && box.isCurrentlyModal(); ++tries)
            {
                input.click(button);
                waitUntil([&] { return !box.isCurrentlyModal(); }, 3000);
            }
            EXPECT_FALSE(box.isCurrentlyModal()) << "a click on the button did not close the box";
        });

    const auto [position, text] =
        NuvraDialogs::get().askForText({{"Patch name", "Name the patch", {"OK", "Cancel"}}, "Init", "Name:", false});
    EXPECT_EQ(text, "Brass 1");
    EXPECT_EQ(position, 1);
}

namespace
{
/** The box or window that the dialogs showed last, as the framework keeps it. */
juce::Component* currentBox()
{
    return juce::Component::getCurrentlyModalComponent();
}
} // namespace

TEST_F(RealDialogs, TheAsynchronousFormsReturnAtOnceAndAnswerInTheirCallbacks)
{
    std::vector<int> answers;
    NuvraDialogs::get().askAsync({"Title", "Text", {"Save", "Discard", "Cancel"}},
                                 [&](int button) { answers.push_back(button); });
    // Looked up without pumping messages in between, which proves that the box is up before
    // askAsync returns.
    auto* box = dynamic_cast<juce::AlertWindow*>(currentBox());
    ASSERT_NE(box, nullptr) << "the question shows at once";
    EXPECT_TRUE(box->isAlwaysOnTop());
    EXPECT_TRUE(answers.empty()) << "no answer before the user's";
    box->triggerButtonClick("Discard");
    ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }));

    // Dismissed: the last button.
    NuvraDialogs::get().askAsync({"Title", "Text", {"Yes", "No"}}, [&](int button) { answers.push_back(button); });
    currentBox()->exitModalState(0);
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    // Both are 1 for different reasons: "Discard" is the second of three buttons, and the
    // dismissed question gives the last of its two.
    EXPECT_EQ(answers, (std::vector<int>{1, 1}));

    // The text box gives the text and the choice left in it, read before it goes.
    NuvraDialogs::TextRequest request{{"Name", "Name the patch", {"OK", "Cancel"}}, "Init", "Name:", false};
    request.choices = {"plain", "template"};
    std::optional<NuvraDialogs::TextAnswer> typed;
    NuvraDialogs::get().askForTextAsync(request, [&](const NuvraDialogs::TextAnswer& answer) { typed = answer; });
    auto& textBox = dynamic_cast<juce::AlertWindow&>(*currentBox());
    textBox.getTextEditor("userInput")->setText("Brass");
    // Index 1 is "template". The text box and the choice are both changed from their first state,
    // so defaults could not pass.
    textBox.getComboBoxComponent("choices")->setSelectedItemIndex(1, juce::sendNotificationSync);
    textBox.triggerButtonClick("OK");
    ASSERT_TRUE(waitUntil([&] { return typed.has_value(); }));
    EXPECT_EQ(typed->button, 0);
    EXPECT_EQ(typed->text, "Brass");
    EXPECT_EQ(typed->chosen, "template");
}

TEST_F(RealDialogs, ADialogGoesAtOnceWithTheComponentItBelongsTo)
{
    auto owner = std::make_unique<juce::Component>();
    owner->setSize(100, 100);

    struct Content : juce::Component
    {
        // Reports the destruction through a flag that lives outside the content, since the content
        // can't be asked once it is gone.
        ~Content() override { *gone = true; }
        bool* gone;
    };
    bool contentGone = false;
    auto content = std::make_unique<Content>();
    // Set before the move below, after which the dialog owns the content and `content` is empty.
    content->gone = &contentGone;
    content->setSize(200, 100);

    std::vector<std::pair<int, bool>> closings;
    showDialog("Owned", std::move(content), false, owner.get(),
               [&](int result, juce::Component* shown) { closings.emplace_back(result, shown != nullptr); });
    auto* window = dynamic_cast<juce::DialogWindow*>(currentBox());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getName(), "Owned");

    // Closed by the user: the callback still sees the content.
    window->exitModalState(3);
    ASSERT_TRUE(waitUntil([&] { return !closings.empty(); }));
    // The value given to exitModalState reaches the callback unchanged, together with a content
    // that still exists.
    EXPECT_EQ(closings[0], std::make_pair(3, true));
    EXPECT_TRUE(waitUntil([&] { return contentGone; }));

    // Its owner goes first: the window and the content go with it, and the callback hears of it without the content.
    contentGone = false;
    content = std::make_unique<Content>();
    content->gone = &contentGone;
    showDialog("Owned", std::move(content), false, owner.get(),
               [&](int result, juce::Component* shown) { closings.emplace_back(result, shown != nullptr); });
    const juce::Component::SafePointer<juce::Component> second(currentBox());
    ASSERT_NE(second.getComponent(), nullptr);
    // No messages are pumped before the next two checks, so the window and its content must be
    // deleted within this call.
    owner.reset();
    EXPECT_EQ(second.getComponent(), nullptr);
    EXPECT_TRUE(contentGone);
    ASSERT_TRUE(waitUntil([&] { return closings.size() == 2; }));
    // A dialog that goes with its owner reports 0 and a null content, so a callback must check the
    // pointer before using it.
    EXPECT_EQ(closings[1], std::make_pair(0, false));
}

TEST_F(RealDialogs, TheDesktopsFileChooserAnswersLaterAndBlocksOurWindowsMeanwhile)
{
    const DesktopChooser desktop;
    const auto& chosen = desktop.chosen;

    juce::Component window;
    // The optional tells "not answered yet" apart from an answer with no files.
    std::optional<juce::Array<juce::File>> answer;
    NuvraDialogs::get().chooseFilesAsync({NuvraDialogs::FileRequest::saveFile, "Save", chosen, "*.panel"},
                                         [&](const juce::Array<juce::File>& files) { answer = files; });
    // The script can't have answered, because the chosen file doesn't exist until it is created
    // below.
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(window.isCurrentlyBlockedByAnotherModalComponent());

    chosen.create();
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, 10000));
    EXPECT_EQ(*answer, juce::Array<juce::File>{chosen});
    EXPECT_FALSE(window.isCurrentlyBlockedByAnotherModalComponent());
}
