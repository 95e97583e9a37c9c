#include "host/HostedPlugin.h"
#include "host/Watchdog.h"
#include "host/XWindows.h"
#include "panel/NuvraPanel.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

#include <iostream>

namespace
{
/** A timer of the host's own, on its message thread, as a DAW's meters and transport have. */
struct Heartbeat : juce::Timer
{
    Heartbeat() { startTimer(20); }
    ~Heartbeat() override { stopTimer(); }

    void restart()
    {
        last = juce::Time::getMillisecondCounterHiRes();
        longest = 0;
        ticks = 0;
    }

    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        longest = juce::jmax(longest, now - last);
        last = now;
        ++ticks;
    }

    double last = juce::Time::getMillisecondCounterHiRes(), longest = 0;
    int ticks = 0;
};

/** Escape, for a dialog that would otherwise hold the test for ever. */
struct EscapeWatchdog : Watchdog
{
    explicit EscapeWatchdog(int milliseconds) : Watchdog(milliseconds, [] { XWindows::pressEscape(); }) {}
};

const juce::Rectangle<int> buttonArea(24, 40, 96, 48);

/** As a host saved it with unsaved work in it, with a button whose method fails. */
juce::ValueTree dirtyPanel(const juce::String& name, const juce::File& folder)
{
    auto panel = makeSavedPanel(name);
    panel.setProperty(Ids::panelIsDirty, true, nullptr)
        .setProperty(Ids::panelLastSaveDir, folder.getFullPathName(), nullptr);
    panel.getChildWithName(Ids::uiPanelEditor).setProperty(Ids::uiPanelLookAndFeel, "V4 Light", nullptr);

    addSavedMethod(panel, Ids::luaModulatorValueChange, "mod, value", "error('broken on purpose')");
    panel.appendChild(
        {Ids::modulator,
         {{Ids::name, "fail"}, {Ids::modulatorValue, 0}, {Ids::luaModulatorValueChange, "luaModulatorValueChange"}},
         {{Ids::component,
           {{Ids::uiType, "uiToggleButton"},
            {Ids::componentRectangle, buttonArea.toString()},
            {Ids::uiToggleButtonText, "Fail"}}}}},
        nullptr);
    return panel;
}

juce::StringArray openPanels(HostedPlugin& plugin)
{
    juce::StringArray names;
    for (const auto& child : plugin.getState())
        if (child.hasType(Ids::panel))
            names.add(child[Ids::name]);
    return names;
}

juce::KeyPress control(int key, int more = 0)
{
    return juce::KeyPress(key, juce::ModifierKeys::ctrlModifier | more, 0);
}
} // namespace

TEST(HostDialogs, TheHostKeepsRunningWhileEachDialogIsOpenAndEveryAnswerTakesEffect)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    const auto folder = tempFolder().getChildFile("panels");
    folder.createDirectory();

    HostedPlugin plugin;
    plugin.setState({Ids::manager,
                     {{Ids::nuvraEditorBounds, "0 0 640 420"},
                      {Ids::nuvraColourScheme, "Light"},
                      {Ids::panelLastSaveDir, folder.getFullPathName()}},
                     {dirtyPanel("Synth", folder), dirtyPanel("Bass", folder), dirtyPanel("Lead", folder)}});
    ASSERT_EQ(openPanels(plugin).size(), 3);

    OpenWindow opened(plugin);
    auto& window = *opened.window;
    XInput input;
    ASSERT_TRUE(waitUntil([&] { return window.getWidth() == 640; }));
    ASSERT_TRUE(input.waitForWindow(window));
    input.settle(300);
    const auto screenArea = window.getScreenBounds();
    const auto canvas = findCanvas(input.grabScreen(screenArea), Pictures::backgroundOf("Light"));
    ASSERT_TRUE(canvas.has_value());
    const auto emptySpot = screenArea.getPosition() + *canvas + juce::Point(400, 300);

    Heartbeat heartbeat;

    // A dialog that waits in a loop of its own holds the host's thread inside the plug-in's event handler for as long
    // as it is open: the host's timer does not tick, and nothing else of the host runs, this test's own look for the
    // dialog's window included. So the test asserts that the host ran while the dialog was up: it found the window
    // and its timer ticked in the three seconds after. The longest pause is reported, not bounded: on a loaded
    // machine any bound would fail for reasons that are not ours.
    const auto report = [&](const juce::String& what)
    {
        std::cout << "[ heartbeat ] longest pause of the host's timer while " << what
                  << " was up: " << juce::roundToInt(heartbeat.longest) << " ms\n";
        ::testing::Test::RecordProperty(("longestPauseMs " + what).toStdString(), juce::roundToInt(heartbeat.longest));
    };

    // Opens the dialog with real input, sees its window come up, keeps it open three seconds, and checks the host's
    // timer all along. The window is left open for the caller to answer.
    const auto showFor3s = [&](const juce::String& what, const juce::String& title, std::function<void()> open)
    {
        unsigned long shown = 0;
        {
            const EscapeWatchdog watchdog(15000);
            heartbeat.restart();
            open();
            waitUntil([&] { return (shown = XWindows::find(title)) != 0; }, 10000);
            heartbeat.ticks = 0;
            if (shown != 0)
                juce::MessageManager::getInstance()->runDispatchLoopUntil(3000);
        }
        report(what);
        EXPECT_GT(heartbeat.ticks, 0) << "the host's timer stood still while " << what << " was open";
        EXPECT_NE(shown, 0u) << what << " never showed a window titled " << title;
        if (shown != 0)
            Pictures::save(input.grabScreen(XWindows::placeOf(shown).expanded(30)), "host-dialog-" + what);
        return shown;
    };
    const auto closes = [&](const juce::String& title)
    { return waitUntil([&] { return XWindows::find(title) == 0; }, 10000); };
    const auto fromMenu = [&](const juce::String& menu, const juce::KeyPress& toItem)
    {
        return [&, menu, toItem]
        {
            // The keys go to the menu once its window is up, which a loaded machine takes its time over.
            const auto item = menuOnScreen(window, menu);
            input.click(item);
            if (!waitUntil([&] { return XWindows::findMenuBelow(item) != 0; }, 10000))
                ADD_FAILURE() << "the " << menu << " menu never came up";
            input.settle(100);
            input.pressKey(toItem);
            input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
        };
    };
    const juce::KeyPress escape(juce::KeyPress::escapeKey);
    const juce::KeyPress lastItem(juce::KeyPress::upKey), firstItem(juce::KeyPress::downKey);

    input.click(emptySpot);
    if (showFor3s("About", "Nuvra/About", [&] { input.pressKey(control('a')); }) != 0)
    {
        input.pressKey(escape);
        EXPECT_TRUE(closes("Nuvra/About"));
    }

    input.click(emptySpot);
    if (showFor3s("Settings", "Nuvra/Settings", [&] { input.pressKey(control('p')); }) != 0)
    {
        input.pressKey(escape);
        EXPECT_TRUE(closes("Nuvra/Settings"));
    }

    // The MIDI menu's first item, for the current panel, whichever it is; its window is a tool window titled with the
    // panel's name and "Unknown", which the desktop's frame closes.
    const auto panelNames = openPanels(plugin);
    juce::String midiTitle;
    const auto findMidiSettings = [&]
    {
        for (const auto& name : panelNames)
            if (XWindows::find(name + "/Unknown") != 0)
            {
                midiTitle = name + "/Unknown";
                return true;
            }
        return false;
    };
    {
        const EscapeWatchdog watchdog(15000);
        heartbeat.restart();
        fromMenu("MIDI", firstItem)();
        heartbeat.ticks = 0;
        if (waitUntil(findMidiSettings, 10000))
            juce::MessageManager::getInstance()->runDispatchLoopUntil(3000);
    }
    report("MIDI Settings");
    EXPECT_GT(heartbeat.ticks, 0) << "the host's timer stood still while MIDI Settings was open";
    ASSERT_TRUE(midiTitle.isNotEmpty()) << "MIDI Settings never showed";
    ASSERT_TRUE(input.waitForWindow(XWindows::find(midiTitle)));
    input.pressKey(juce::KeyPress(juce::KeyPress::F4Key, juce::ModifierKeys::altModifier, 0));
    EXPECT_TRUE(closes(midiTitle));
    ASSERT_TRUE(input.waitForWindow(window));

    // The method fails as the user clicks; its alert says so.
    const auto errorTitle = "Callback error: luaModulatorValueChange";
    if (showFor3s("an error alert", errorTitle,
                  [&]
                  { input.click(screenArea.getPosition() + *canvas + buttonArea.getCentre().translated(0, 6)); }) != 0)
    {
        input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
        EXPECT_TRUE(closes(errorTitle));
    }

    // File > Close asks about the unsaved changes of the current panel; Cancel keeps it.
    const auto askedAbout = [&]
    {
        for (const auto& name : openPanels(plugin))
            if (XWindows::find("Save panel (" + name + ")") != 0)
                return name;
        return juce::String();
    };
    juce::String first;
    input.click(emptySpot);
    {
        const EscapeWatchdog watchdog(15000);
        heartbeat.restart();
        fromMenu("File", lastItem)();
        waitUntil([&] { return (first = askedAbout()).isNotEmpty(); }, 10000);
        heartbeat.ticks = 0;
        if (first.isNotEmpty())
            juce::MessageManager::getInstance()->runDispatchLoopUntil(3000);
    }
    report("the save-changes prompt");
    EXPECT_GT(heartbeat.ticks, 0) << "the host's timer stood still while the save-changes prompt was open";
    ASSERT_TRUE(first.isNotEmpty()) << "File > Close asked nothing";
    const auto prompt = "Save panel (" + first + ")";
    input.pressKey(escape);
    ASSERT_TRUE(closes(prompt));
    input.settle(300);
    EXPECT_EQ(openPanels(plugin).size(), 3) << "Cancel closed " << first;

    // Again, and Discard: the panel goes, unsaved.
    input.click(emptySpot);
    ASSERT_NE(showFor3s("the save-changes prompt", prompt, fromMenu("File", lastItem)), 0u);
    input.pressKey(juce::KeyPress('d'));
    ASSERT_TRUE(closes(prompt));
    ASSERT_TRUE(waitUntil([&] { return !openPanels(plugin).contains(first); }, 5000)) << "Discard kept " << first;
    EXPECT_EQ(openPanels(plugin).size(), 2);
    EXPECT_TRUE(folder.findChildFiles(juce::File::findFiles, false).isEmpty());

    // The next panel: Save asks for a file, since it has none, then saves it there and closes it.
    input.click(emptySpot);
    juce::String second;
    {
        const EscapeWatchdog watchdog(15000);
        fromMenu("File", lastItem)();
        waitUntil([&] { return (second = askedAbout()).isNotEmpty(); }, 10000);
    }
    ASSERT_TRUE(second.isNotEmpty()) << "File > Close asked nothing";
    input.pressKey(juce::KeyPress('s'));
    ASSERT_TRUE(closes("Save panel (" + second + ")"));
    if (showFor3s("the file chooser of Save", "Panel file XML", [] {}) != 0)
        input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(waitUntil([&] { return !openPanels(plugin).contains(second); }, 10000)) << "Save kept " << second;
    const auto saved = folder.findChildFiles(juce::File::findFiles, false, second + "_*.panel");
    ASSERT_EQ(saved.size(), 1) << "Save wrote no file";
    EXPECT_EQ(NuvraPanel::openXmlPanel(saved[0])[Ids::name].toString(), second);

    // Control+Shift+S: Save As, for the last one, which stays open and unchanged.
    const auto last = openPanels(plugin)[0];
    input.click(emptySpot);
    if (showFor3s("Save As", "Panel file XML",
                  [&] { input.pressKey(control('s', juce::ModifierKeys::shiftModifier)); }) != 0)
        input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(waitUntil(
        [&] { return folder.findChildFiles(juce::File::findFiles, false, last + "_*.panel").size() == 1; }, 10000))
        << "Save As wrote no file";
    const auto state = plugin.getState().getChildWithProperty(Ids::name, last);
    EXPECT_TRUE(juce::File(state[Ids::panelFilePath].toString()).getFileName().startsWith(last + "_"));
    EXPECT_FALSE((bool) state[Ids::panelIsDirty]);
}
