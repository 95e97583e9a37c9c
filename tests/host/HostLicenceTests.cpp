#include "host/HostedPlugin.h"
#include "host/Watchdog.h"
#include "host/XWindows.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResourceManager.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraNative.h"
#include "plugin/NuvraPaths.h"
#include "plugin/NuvraProcessor.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

namespace
{
/** Exports, from the built bundle, an instance of a panel with sliders, one resource and a licence. */
juce::File exportLicensedInstance(int sliders = 3)
{
    NuvraProcessor author;
    auto* panel =
        author.getManager().addPanel(makeSavedPanel("Lead", sliders).setProperty(Ids::panelUID, "lead", nullptr));

    const auto notes = tempFolder().getChildFile("notes.txt");
    notes.replaceWithText("hello");
    panel->getResourceManager().addResource(notes, {});

    // The author attaches a licence and types it into the box.
    dialogs().answers = {"Yes"};
    dialogs().onModal = [](juce::DialogWindow::LaunchOptions& options)
    {
        for (auto* child : options.content->getChildren())
            if (auto* text = dynamic_cast<juce::TextEditor*>(child))
                text->setText("Use it kindly.");
        return 1;
    };

    const auto bundle = exportInstanceOfBuiltBundle(*panel, false);
    EXPECT_EQ(dialogs().modalTitles, juce::StringArray("License content"));
    return bundle;
}

/** Were the licence to wait in a loop of its own, it would hold the host's call for ever: the user gives the box the
    focus and dismisses it, so that the test goes on and reports it. */
void dismissLicence()
{
    juce::ChildProcess xdotool;
    if (xdotool.start({"xdotool", "search", "--onlyvisible", "--name", "^License agreement$", "windowactivate",
                       "--sync", "key", "Escape"}))
        xdotool.waitForProcessToFinish(20000);
}

/** "Yes" lies left of the middle at the bottom of the box, which has the licence's 500 by 400 inside margins. */
void clickYes(unsigned long shown)
{
    XInput input;
    ASSERT_TRUE(input.waitForWindow(shown));
    const auto place = XWindows::placeAtRest(shown, input);
    ASSERT_FALSE(place.isEmpty());
    input.click(place.getPosition() + juce::Point(place.getWidth() / 2 - 48, place.getHeight() - 21));
}

/** Loads the bundle as a host does; the licence's window, once it shows, or 0. */
unsigned long loadWhileTheLicenceShows(std::unique_ptr<HostedPlugin>& loaded, const juce::File& bundle)
{
    unsigned long shown = 0;
    const Watchdog watchdog(15000, dismissLicence);
    loaded = std::make_unique<HostedPlugin>(bundle);
    waitUntil([&] { return (shown = XWindows::find("License agreement")) != 0; }, 10000);
    return shown;
}

/** A timer of the host's own, on its message thread. */
struct HostTimer : juce::Timer
{
    HostTimer() { startTimer(20); }
    ~HostTimer() override { stopTimer(); }
    void timerCallback() override { ++ticks; }
    int ticks = 0;
};
} // namespace

TEST(HostLicence, AnExportedInstanceLoadsWhileItsLicenceWaitsAndOpensItsPanelWhenTheUserAgrees)
{
    if (!XInput::isAvailable() || !juce::File("/usr/bin/xdotool").existsAsFile())
        GTEST_SKIP() << "needs a display with XTEST, and xdotool";

    const auto bundle = exportLicensedInstance();
    const auto notes = NuvraPaths::get().configFolder.getChildFile("Nuvra/Instances/Lead/lead/notes.txt");

    // Loading returns to the host with the question showing and no panel yet.
    std::unique_ptr<HostedPlugin> loaded;
    const auto shown = loadWhileTheLicenceShows(loaded, bundle);
    ASSERT_NE(shown, 0u) << "the licence did not stay showing after the plug-in loaded";
    auto& exported = *loaded;
    EXPECT_FALSE(exported.getState().hasType(Ids::panelState));
    EXPECT_FALSE(notes.exists());

    // The host's own loop goes on meanwhile.
    HostTimer timer;
    EXPECT_TRUE(waitUntil([&] { return timer.ticks >= 5; }, 10000));
    EXPECT_NE(XWindows::find("License agreement"), 0u);

    ASSERT_NO_FATAL_FAILURE(clickYes(shown));

    EXPECT_TRUE(waitUntil([] { return XWindows::find("License agreement") == 0; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return exported.getState().hasType(Ids::panelState); }, 10000));
    EXPECT_EQ((int) exported.getState().getChildWithProperty(Ids::name, "knob-2")[Ids::value], 2);
    EXPECT_EQ(notes.loadFileAsString(), "hello");
}

TEST(HostLicence, AnInstanceWhoseLicenceIsAnsweredAtItsFirstStartOffersTheHostWhatALaterStartOffers)
{
    if (!XInput::isAvailable() || !juce::File("/usr/bin/xdotool").existsAsFile())
        GTEST_SKIP() << "needs a display with XTEST, and xdotool";

    // More exported controls than the 64 parameters that a plug-in without a panel offers the host.
    const auto bundle = exportLicensedInstance(100);
    const auto parametersOf = [](HostedPlugin& plugin)
    {
        juce::StringArray names;
        for (auto* parameter : plugin->getParameters())
            names.add(parameter->getName(64));
        return names;
    };

    juce::StringArray first;
    {
        std::unique_ptr<HostedPlugin> loaded;
        const auto shown = loadWhileTheLicenceShows(loaded, bundle);
        ASSERT_NE(shown, 0u) << "the licence was not asked";
        ASSERT_NO_FATAL_FAILURE(clickYes(shown));
        ASSERT_TRUE(waitUntil([&] { return loaded->getState().hasType(Ids::panelState); }, 10000));
        // The parameters take the panel's names a moment after the panel opens.
        ASSERT_TRUE(waitUntil([&] { return (first = parametersOf(*loaded))[99] == "knob-99"; }, 10000))
            << "parameter 99 is still \"" << first[99] << "\"";
    }

    // Started again, it asks nothing and opens its panel at once.
    HostedPlugin later(bundle);
    ASSERT_TRUE(later.getState().hasType(Ids::panelState));
    EXPECT_EQ(XWindows::find("License agreement"), 0u);
    juce::StringArray again;
    ASSERT_TRUE(waitUntil([&] { return (again = parametersOf(later))[99] == "knob-99"; }, 10000))
        << "parameter 99 is still \"" << again[99] << "\"";

    // The host's list goes on with the wrapper's own (the MIDI controllers): the panel's come first.
    int knobs = 0;
    for (const auto& name : again)
        knobs += name.startsWith("knob-") ? 1 : 0;
    EXPECT_EQ(knobs, 100);
    EXPECT_EQ(first, again);
}
