#include "host/HostedPlugin.h"

#include "support/SavedPanels.h"

#include <thread>

namespace
{
/** A user at the keyboard: xdotool sends real key events through the X server. */
bool xdotool(const juce::StringArray& arguments)
{
    juce::StringArray command{"xdotool"};
    command.addArray(arguments);

    juce::ChildProcess process;
    return process.start(command) && process.waitForProcessToFinish(20000) && process.getExitCode() == 0;
}

bool isShowing(const juce::String& title)
{
    return xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
}

/** Waits for a window of ours with this title and gives it the focus. */
bool focusWindow(const juce::String& title)
{
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        if (xdotool({"search", "--onlyvisible", "--name", "^" + title + "$", "windowactivate", "--sync"}))
            return true;

        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    return false;
}

/** A box left open would hold the host's call for ever: the user gives up and presses Escape. */
void closeIfStillShowing(const juce::String& title)
{
    for (int attempt = 0; attempt < 100 && isShowing(title); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    if (isShowing(title) && focusWindow(title))
        xdotool({"key", "Escape"});
}
} // namespace

TEST(Host, AScriptAsksForTextThatTheUserTypesIntoARealBox)
{
    if (!juce::File("/usr/bin/xdotool").existsAsFile())
        GTEST_SKIP() << "needs xdotool";

    auto panel = makeSavedPanel("Synth");
    addSavedMethod(panel, Ids::luaPanelLoaded, "",
                   "local name = utils.askForTextInputWindow('Patch name', 'Name the patch', 'Init', 'Name:', false, "
                   "'OK', 'Cancel') panel:setPropertyString('panelAuthorName', name)");

    // The panel's loaded method waits for the user inside the host's call; the user answers from elsewhere.
    bool answered = false;
    std::thread user(
        [&]
        {
            // The text box has the focus; Tab goes on to OK.
            answered = focusWindow("Patch name") && xdotool({"type", "--delay", "30", "Brass 1"}) &&
                       xdotool({"key", "--delay", "100", "Tab", "Return"});
            closeIfStillShowing("Patch name");
        });

    HostedPlugin plugin;
    plugin.setState({Ids::manager, {}, {panel}});
    user.join();

    EXPECT_TRUE(answered);
    EXPECT_EQ(plugin.getState().getChildWithName(Ids::panel)[Ids::panelAuthorName], juce::var("Brass 1"));
}

TEST(Host, AScriptRunsAWindowItAssembledAndItsHandlerHearsTheUsersChoice)
{
    if (!juce::File("/usr/bin/xdotool").existsAsFile())
        GTEST_SKIP() << "needs xdotool";

    auto panel = makeSavedPanel("Synth");
    addSavedMethod(panel, Ids::luaPanelLoaded, "",
                   "local w = AlertWindow('Send patch', 'Send it to the synth?', AlertWindow.QuestionIcon) "
                   "w:addButton('Send', 1, KeyPress(KeyPress.returnKey), KeyPress()) "
                   "w:addButton('Later', 2, KeyPress(KeyPress.escapeKey), KeyPress()) "
                   "w:addTextEditor('note', 'Init', 'Note:', false) "
                   "w:setModalHandler(function(result, shown) "
                   "  panel:setPropertyString('panelAuthorName', result .. ' ' .. shown:getTextEditorContents('note')) "
                   "end) "
                   "w:runModalLoop()");

    bool answered = false;
    std::thread user(
        [&]
        {
            // Return is the Send button's shortcut.
            answered = focusWindow("Send patch") && xdotool({"key", "--delay", "100", "Return"});
            closeIfStillShowing("Send patch");
        });

    HostedPlugin plugin;
    plugin.setState({Ids::manager, {}, {panel}});
    user.join();

    EXPECT_TRUE(answered);
    EXPECT_EQ(plugin.getState().getChildWithName(Ids::panel)[Ids::panelAuthorName], juce::var("1 Init"));
}
