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
        userAction = std::move(action);
        startTimer(1);
    }

    void timerCallback() override
    {
        stopTimer();
        userAction();
    }

    const ScopedWindowQueryGuard queryGuard;
    std::function<void()> userAction;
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

        EXPECT_EQ(NuvraDialogs::get().ask({"Title", "Text", buttons}), buttons.indexOf(button));
    }
}

TEST_F(RealDialogs, AnAlertReportsItsClosingAndGoes)
{
    int closings = 0;
    NuvraDialogs::get().showAlert({"Title", "Text"}, [&] { ++closings; });
    deliverMessages();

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
    const auto chosen = tempFolder().getChildFile("chosen.panel");
    const auto chooser = tempFolder().getChildFile("zenity");
    chooser.replaceWithText("#!/bin/sh\nuntil [ -e '" + chosen.getFullPathName() + "' ]; do sleep 0.05; done\necho '" +
                                chosen.getFullPathName() + "'\n",
                            false, false, "\n");
    chooser.setExecutePermission(true);

    const auto path = juce::SystemStats::getEnvironmentVariable("PATH", {});
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();
    setenv("PATH", (tempFolder().getFullPathName() + ":" + path).toRawUTF8(), 1);
    unsetenv("KDE_FULL_SESSION");

    juce::Component window;
    whileOpen(
        [&]
        {
            EXPECT_TRUE(window.isCurrentlyBlockedByAnotherModalComponent());
            chosen.create();
        });

    EXPECT_EQ(NuvraDialogs::get().chooseFile({NuvraDialogs::FileRequest::saveFile, "Save", chosen, "*.panel"}), chosen);
    EXPECT_FALSE(window.isCurrentlyBlockedByAnotherModalComponent());

    setenv("PATH", path.toRawUTF8(), 1);
    workingFolder.setAsCurrentWorkingDirectory();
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
                box.getTextEditor("userInput")->setText("Brass " + button);
                box.triggerButtonClick(button);
            });

        const auto [position, text] = NuvraDialogs::get().askForText(request);
        EXPECT_EQ(position, request.message.buttons.indexOf(button));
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
            ASSERT_TRUE(input.waitForWindow(box)) << "the text box never showed";
            auto* editor = box.getTextEditor("userInput");
            ASSERT_NE(editor, nullptr);

            // The text box has the focus from the start, with its text selected. A user who sees a key go astray
            // clicks into the box, selects what is there and types again.
            waitUntil([&] { return editor->hasKeyboardFocus(true); }, 5000);
            input.typeText("Brass 1");
            for (int tries = 1; tries < 4 && !waitUntil([&] { return editor->getText() == "Brass 1"; }, 3000); ++tries)
            {
                input.click(editor->getScreenBounds().getCentre());
                input.pressKey(juce::KeyPress('a', juce::ModifierKeys::ctrlModifier, 0));
                input.typeText("Brass 1");
            }
            ASSERT_EQ(editor->getText(), "Brass 1") << "typing never reached the text box";

            const auto button = box.getChildComponent(box.getNumChildComponents() - 1)->getScreenBounds().getCentre();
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
