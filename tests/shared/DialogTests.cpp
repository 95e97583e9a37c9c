#include "shared/ScopedWindowQueryGuard.h"
#include "support/TestSupport.h"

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
