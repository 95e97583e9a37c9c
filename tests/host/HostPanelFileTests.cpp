#include "host/HostedPlugin.h"

#include "panel/NuvraPanel.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

namespace
{
/** A panel of sliders on consecutive controllers, which sends to the host. */
juce::ValueTree panelOfSliders(int count)
{
    auto panel = makeSavedPanel("Synth");
    panel.setProperty(Ids::panelMidiOutputToHost, true, nullptr);
    for (int i = 0; i < count; ++i)
    {
        juce::ValueTree modulator(Ids::modulator, {{Ids::name, "knob" + juce::String(i)}, {Ids::modulatorValue, i}});
        modulator.appendChild({Ids::midi, {{Ids::midiMessageType, 0}, {Ids::midiMessageNuvraNumber, 20 + i}}}, nullptr);
        modulator.appendChild({Ids::component,
                               {{Ids::uiType, Ids::uiSlider.toString()},
                                {Ids::componentRectangle, juce::String(10 + 60 * i) + " 40 50 50"}}},
                              nullptr);
        panel.appendChild(modulator, nullptr);
    }
    return panel;
}

juce::String runTool(const juce::StringArray& arguments)
{
    juce::ChildProcess tool;
    return tool.start(arguments) ? tool.readAllProcessOutput() : juce::String();
}

/** Where the desktop shows a window of this title; empty while it shows none. */
juce::Rectangle<int> findWindowOnScreen(const juce::String& title)
{
    juce::String id;
    for (const auto& line : juce::StringArray::fromLines(runTool({"xwininfo", "-root", "-tree"})))
        if (line.contains(title.quoted() + ":"))
            id = line.trim().upToFirstOccurrenceOf(" ", false, false);

    const auto lines = juce::StringArray::fromLines(id.isEmpty() ? "" : runTool({"xwininfo", "-id", id}));
    if (!lines.joinIntoString("\n").contains("IsViewable"))
        return {};

    const auto number = [&](const char* label)
    {
        for (const auto& line : lines)
            if (line.trim().startsWith(label))
                return line.fromFirstOccurrenceOf(":", false, false).trim().getIntValue();
        return 0;
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height")};
}
} // namespace

TEST(HostPanelFiles, ControlSWritesThePanelsFileAndStopEndsTheSnapshot)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    // The panel was opened from a compressed binary file, which Save writes back in its own form.
    const auto file = tempFolder().getChildFile("Synth.bpanelz");
    {
        juce::FileOutputStream stream(file);
        juce::GZIPCompressorOutputStream zip(stream);
        juce::ValueTree(Ids::panel, {{Ids::name, "Old"}}).writeToStream(zip);
    }

    auto saved = panelOfSliders(8);
    saved.setProperty(Ids::panelFilePath, file.getFullPathName(), nullptr);
    // Stop has to come before the last message, and the bundle's sending cannot be held from here: six pauses between
    // the second message and the last leave the test a minute for a picture and a click, a machine loaded with four
    // times its cores included (at 4 s a pause, it sent all eight there; at 1.5 s, with twice its cores).
    saved.setProperty(Ids::panelMidiSnapshotDelay, 10000, nullptr);
    saved.setProperty(Ids::panelMidiSnapshotShowProgress, true, nullptr);

    HostedPlugin plugin;
    plugin.setState({Ids::manager, {{Ids::nuvraEditorBounds, "0 0 520 300"}}, {saved}});
    OpenWindow opened(plugin);
    auto& window = *opened.window;
    XInput input;
    ASSERT_TRUE(waitUntil([&] { return window.getWidth() == 520; }));
    ASSERT_TRUE(input.waitForWindow(window));
    input.settle(300);

    // Into the canvas, then Control+S, as a user would.
    input.click(window.getScreenBounds().getPosition() + juce::Point(480, 250));
    input.pressKey(juce::KeyPress('s', juce::ModifierKeys::ctrlModifier, 0));
    ASSERT_TRUE(waitUntil([&] { return NuvraPanel::openBinPanel(file)[Ids::name] == juce::var("Synth"); }))
        << "the file still holds the old panel";
    const auto written = NuvraPanel::openBinPanel(file);
    EXPECT_EQ(written.getChildWithProperty(Ids::name, "knob7")[Ids::modulatorValue], juce::var(7));

    // The snapshot starts from the host's next state, which asks for one on load.
    saved.setProperty(Ids::panelMidiSnapshotAfterLoad, true, nullptr);
    plugin.setState({Ids::manager, {{Ids::nuvraEditorBounds, "0 0 520 300"}}, {saved}});

    juce::StringArray sent;
    juce::Rectangle<int> progress;
    ASSERT_TRUE(waitUntil(
        [&]
        {
            sent.addArray(plugin.process());
            progress = findWindowOnScreen("MIDI Snapshot");
            return sent.size() >= 2 && !progress.isEmpty();
        }))
        << sent.size() << " sent";

    // Drawn in the panel's look, which is the process default: the filled part starts at the left. A loaded machine
    // paints the window a while after it maps it, so the bar is awaited, and the window clicked only once it shows.
    juce::Image picture;
    const auto barShows = [&]
    {
        sent.addArray(plugin.process());
        if ((progress = findWindowOnScreen("MIDI Snapshot")).isEmpty())
            return false;
        picture = input.grabScreen(progress);
        const auto barStart = picture.getBounds().withTrimmedTop(50).withHeight(40).withWidth(90);
        return Pictures::shareDiffering(picture, barStart, picture.getPixelAt(8, barStart.getCentreY()), 20) > 0.1f;
    };
    EXPECT_TRUE(waitUntil(barShows)) << "the bar shows what has been sent";
    Pictures::save(picture, "host-snapshot-progress");
    input.click({progress.getCentreX(), progress.getBottom() - 28});

    // Longer than the whole sending takes, so that a Stop that was not taken shows as the test's failure below.
    EXPECT_TRUE(waitUntil(
        [&]
        {
            sent.addArray(plugin.process());
            return findWindowOnScreen("MIDI Snapshot").isEmpty();
        },
        120000))
        << "the window is hidden once the sending has stopped";

    const int whenStopped = sent.size();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1000);
    sent.addArray(plugin.process());
    EXPECT_EQ(sent.size(), whenStopped) << "nothing is sent after Stop";
    EXPECT_LT(sent.size(), 8) << sent.joinIntoString(", ");
    EXPECT_EQ(sent[0], "b0 14 00");
}
