/*
 * Checks how a panel sends the current values of its controls as MIDI in one go, and how that
 * sending is paced, shown and ended. The tests add controls to a panel; takeSnapshot then starts a
 * snapshot, gathers what processBlock hands out and returns it as hex texts. A Lua counter, raised
 * by the snapshot's "after" method, tells it when the sending is over. Tests that look at a
 * snapshot under way call sendSnapshot themselves and poll isSending and getProgress.
 */
#include "components/NuvraComponent.h"
#include "panel/NuvraPanelMIDISnapshot.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"

namespace
{
// GoogleTest builds a new fixture for each test, so the properties and controls that one test sets
// up do not reach the next.
struct PanelSnapshot : testing::Test, ModulatorRig
{
    PanelSnapshot() { panel.setProperty(Ids::panelMidiSnapshotDelay, 0); }

    // The control's value is made equal to its controller number, so one number predicts both data
    // bytes: control 1 shows up as "b0 01 01".
    NuvraModulator& addControl(const juce::String& name, int number)
    {
        auto& modulator = addModulator(name, CC, number);
        modulator.setComponentType(Ids::uiSlider);
        move(modulator, number);
        sent();
        return modulator;
    }

    NuvraComponent& addToggle(const juce::String& name, int number, int radioGroup)
    {
        auto& modulator = *panel.createNewModulator(Ids::uiToggleButton);
        modulator.setComponentType(Ids::uiToggleButton);
        modulator.setProperty(Ids::name, name);
        modulator.getMainMidiMessage().setProperty(Ids::midiMessageType, CC);
        modulator.getMainMidiMessage().setProperty(Ids::midiMessageNuvraNumber, number);
        modulator.getComponent()->setProperty(Ids::componentRadioGroupId, radioGroup);
        return *modulator.getComponent();
    }

    /** Everything the snapshot sends, once its "after" method has run. */
    juce::StringArray takeSnapshot()
    {
        // The global afterRuns is nil until the method has run once, hence the "or 0". Counting up
        // instead of setting a flag lets a test take several snapshots, as the wait below ends
        // only when the count passes runsBefore.
        addLuaMethod(panel, "after", "function after(buffer) afterRuns = (afterRuns or 0) + 1 end");
        panel.setProperty(Ids::luaPanelMidiSnapshotPost, "after");
        const auto runsBefore = evalLua(panel, "afterRuns or 0").getIntValue();

        panel.sendSnapshot();
        juce::StringArray messages;
        // The test plays the audio side: each poll calls processBlock before it reads the counter,
        // so messages are gathered while the snapshot is still sending.
        EXPECT_TRUE(waitUntil(
            [&]
            {
                messages.addArray(processBlock());
                return evalLua(panel, "afterRuns or 0").getIntValue() > runsBefore;
            }));
        // Messages may have been queued between the last poll's processBlock and its look at the
        // counter; one more block picks them up.
        messages.addArray(processBlock());
        return messages;
    }

    NuvraPanelMIDISnapshot& snapshot = panel.getSnapshot();
};

} // namespace

// Controls 2 and 3 are held back by their static and exclude properties, and toggle 4 is silent
// because its radio partner 5 is on. The NRPN takes four messages: 300 is 2 * 128 + 44, so 63 02
// and 62 2c give the number, and 06 00 with 26 00 give the value 0.
TEST_F(PanelSnapshot, SendsEachControlOnceAndARadioGroupOnlyBySelection)
{
    addControl("plain", 1);
    addControl("fixed", 2).setProperty(Ids::modulatorIsStatic, true);
    addControl("excluded", 3).setProperty(Ids::modulatorExcludeFromSnapshot, true);
    addToggle("first", 4, 1);
    addToggle("second", 5, 1).setToggleState(true, true);
    addNrpn("nrpn", 300).setComponentType(Ids::uiSlider);
    deliverMessages();
    sent();

    EXPECT_EQ(takeSnapshot(),
              juce::StringArray({"b0 01 01", "b0 05 01", "b0 63 02", "b0 62 2c", "b0 06 00", "b0 26 00"}));
}

// Without the before method the two controls would give "b0 01 01" and "b0 02 02". The after
// method has to run even for a cleared buffer, or takeSnapshot would wait in vain.
TEST_F(PanelSnapshot, TheBeforeMethodDecidesWhatIsSentAndTheAfterMethodAlwaysRuns)
{
    addControl("a", 1);
    addControl("b", 2);
    addLuaMethod(panel, "before", "function before(buffer) buffer:clear() end");
    panel.setProperty(Ids::luaPanelMidiSnapshotPre, "before");

    EXPECT_TRUE(takeSnapshot().isEmpty());
    EXPECT_EQ(evalLua(panel, "afterRuns"), "1");
}

TEST_F(PanelSnapshot, MessagesArePacedByTheDelayAndProgressNeverReachesOne)
{
    for (int i = 0; i < 20; ++i)
        addControl("knob" + juce::String(i), i);
    panel.setProperty(Ids::panelMidiSnapshotDelay, 10);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_EQ(takeSnapshot().size(), 20);
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
    // Twenty messages have 19 gaps of 10 ms, hence 190 and not 200. There is no upper limit, as a
    // busy machine may take longer.
    EXPECT_GE(elapsed, 190.0);
    EXPECT_DOUBLE_EQ(snapshot.getProgress(), 19.0 / 20.0);
}

TEST_F(PanelSnapshot, ClosingThePanelEndsALongSnapshotAtOnce)
{
    auto& other = addPanel();
    for (int i = 0; i < 3; ++i)
    {
        auto& modulator = *other.createNewModulator(Ids::uiSlider);
        modulator.setComponentType(Ids::uiSlider);
        modulator.getMainMidiMessage().setProperty(Ids::midiMessageType, CC);
    }
    other.setProperty(Ids::panelMidiSnapshotDelay, 3600 * 1000);
    other.sendSnapshot();
    // Closing has something to end only once the sending is under way; without this wait the test
    // could pass without touching a running snapshot.
    ASSERT_TRUE(waitUntil([&] { return other.getSnapshot().isSending(); }));

    // The delay is an hour: closing returns only if it ends the snapshot rather than waiting it out, and the suite's
    // time-out ends a close that waits.
    manager.removePanel(other.getEditor());
}

TEST_F(PanelSnapshot, TheProgressWindowFollowsTheSchemeAndStopEndsTheSending)
{
    for (int i = 0; i < 6; ++i)
        addControl("knob" + juce::String(i), i);
    panel.setProperty(Ids::panelMidiSnapshotDelay, 500); // long enough that a loaded machine still stops it half way
    panel.setProperty(Ids::panelMidiSnapshotShowProgress, true);

    for (const auto& [name, scheme] : {std::pair{"light", juce::LookAndFeel_V4::getLightColourScheme()},
                                       std::pair{"dark", juce::LookAndFeel_V4::getDarkColourScheme()}})
    {
        SCOPED_TRACE(name);
        // The window is the panel's: it takes the look of the panel's own instance, not the process default.
        panel.getEditor()->setProperty(Ids::uiPanelLookAndFeel, juce::String(name) == "light" ? "V4 Light" : "V4 Dark");

        panel.sendSnapshot();
        ASSERT_TRUE(waitUntil([&] { return snapshot.isSending(); }));
        // With six messages 0.5 is 3/6. Two more delays of 500 ms lie between that and 5/6, so the
        // checks and the picture have about a second before the last message.
        ASSERT_TRUE(waitUntil([&] { return snapshot.getProgress() >= 0.5; }));
        ASSERT_NE(snapshot.getProgressWindow(), nullptr);
        auto& window = *snapshot.getProgressWindow();
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.isCurrentlyModal());
        EXPECT_EQ(window.getName(), "MIDI Snapshot");

        juce::ProgressBar* bar = nullptr;
        juce::TextButton* stopButton = nullptr;
        for (auto* child : window.getChildren())
        {
            if (auto* found = dynamic_cast<juce::ProgressBar*>(child))
                bar = found;
            if (auto* found = dynamic_cast<juce::TextButton*>(child))
                stopButton = found;
        }
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(stopButton, nullptr);
        EXPECT_EQ(stopButton->getButtonText(), "Stop");

        // juce::ProgressBar follows its value from a timer, so the message loop has to run for a
        // while before the picture can show the bar half full.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(250);
        const auto picture = Pictures::save(window.createComponentSnapshot(window.getLocalBounds()),
                                            juce::String("snapshot-progress-") + name);

        const auto background = scheme.getUIColour(juce::LookAndFeel_V4::ColourScheme::UIColour::widgetBackground);
        // name is a const char*, so it is compared as a juce::String; == on the pointers would
        // compare addresses.
        const auto fill =
            scheme.getUIColour(juce::String(name) == "light" ? juce::LookAndFeel_V4::ColourScheme::highlightedFill
                                                             : juce::LookAndFeel_V4::ColourScheme::defaultFill);
        EXPECT_TRUE(Pictures::isNear(picture.getPixelAt(4, window.getHeight() / 2), background, 8))
            << picture.getPixelAt(4, window.getHeight() / 2).toString();
        const auto barCentre = bar->getBounds().getCentreY();
        EXPECT_TRUE(Pictures::isNear(picture.getPixelAt(bar->getX() + 6, barCentre), fill, 8))
            << picture.getPixelAt(bar->getX() + 6, barCentre).toString();
        EXPECT_FALSE(Pictures::isNear(picture.getPixelAt(bar->getRight() - 6, barCentre), fill, 8))
            << "half sent, half to go";

        // Stop ends the sending early; the window is hidden and kept for the next snapshot.
        stopButton->triggerClick();
        // triggerClick only posts the click, so nothing has changed yet when it returns; the wait
        // gives the message loop time to handle it.
        ASSERT_TRUE(waitUntil([&] { return !snapshot.isSending() && !window.isVisible(); }));
        EXPECT_LT(snapshot.getProgress(), 5.0 / 6.0);
    }

    // The window kept from the passes above must be gone after a snapshot that shows no progress.
    // That takeSnapshot returns messages at all also shows that a stopped snapshot can be followed
    // by a full one.
    panel.setProperty(Ids::panelMidiSnapshotShowProgress, false);
    takeSnapshot();
    EXPECT_EQ(snapshot.getProgressWindow(), nullptr);
}
