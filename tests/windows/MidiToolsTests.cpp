#include "windows/WindowTestSupport.h"

#include "dialogs/NuvraAbout.h"
#include "dialogs/NuvraLogTextView.h"
#include "support/SavedPanels.h"

using MidiToolsTest = WindowTest;

TEST_F(MidiToolsTest, TheMonitorShowsTheDirectionsThatItsMenuTurnsOn)
{
    auto& window = show(Kind::MidiMonWindow);
    auto& input = childOf<NuvraLogTextView>(window, "inMon").getDocument();
    auto& output = childOf<NuvraLogTextView>(window, "outMon").getDocument();

    const auto logBothWays = []
    {
        NuvraLog::logMidiMessage("In", midi("b0 07 64"), 0, NuvraLog::MidiIn);
        NuvraLog::logMidiMessage("Out", midi("c0 05"), 0, NuvraLog::MidiOut);
        logInfo("not MIDI");
        deliverMessages();
    };

    chooseMenuItem(window, "View", "Monitor input");
    logBothWays();
    EXPECT_THAT(input.getAllContent().toStdString(), testing::MatchesRegex("[^\n]*b0 07 64[^\n]*\n"));
    EXPECT_EQ(output.getAllContent(), "");

    // Over its limit, a view starts again.
    manager.setProperty(Ids::nuvraMidiMonOutputBufferSize, 10);
    chooseMenuItem(window, "View", "Monitor output");
    logBothWays();
    chooseMenuItem(window, "View", "Monitor input");
    logBothWays();
    EXPECT_THAT(input.getAllContent().toStdString(), testing::MatchesRegex("([^\n]*b0 07 64[^\n]*\n){2}"));
    EXPECT_THAT(output.getAllContent().toStdString(), testing::MatchesRegex("[^\n]*c0 05[^\n]*\n"));
}

TEST_F(MidiToolsTest, TypingInOneCalculatorBoxRewritesTheOthers)
{
    const juce::StringArray names{"Hexadecimal", "Binary", "Decimal"};
    const std::pair<int, juce::StringArray> cases[] = {{0, {"F0 00;7F", "11110000 00000000 01111111", "240 000 127"}},
                                                       {1, {"0e1", "111100001", "225"}},
                                                       {2, {"12c", "100101100", "300"}},
                                                       {0, {"", "", ""}}};
    auto& window = show(Kind::MIDICalculator);

    for (const auto& [source, texts] : cases)
    {
        childOf<juce::TextEditor>(window, names[source]).setText(texts[source]);
        deliverMessages();

        for (int box = 0; box < names.size(); ++box)
            EXPECT_EQ(childOf<juce::TextEditor>(window, names[box]).getText(), texts[box]);
    }
}

TEST_F(MidiToolsTest, AboutShowsTheVersionsButNoPanelOutsideAnExportedInstance)
{
    manager.addPanel({});
    NuvraAbout about(manager);

    EXPECT_THAT(childOf<juce::TextEditor>(about, "versions").getText().toStdString(),
                testing::MatchesRegex("Version = [0-9.]+, Juce = [0-9.]+, lua = Lua 5\\.1.*"));
    EXPECT_EQ(searchChildren<juce::TextEditor>(about, "panelDetails"), nullptr);
    EXPECT_EQ(about.getHeight(), 96);
}

TEST(About, AnExportedInstanceDescribesItsPanel)
{
    embedInstance(makeSavedPanel("Synth").setProperty(Ids::panelAuthorName, "Ada", nullptr));
    NuvraProcessor processor;
    NuvraAbout about(processor.getManager());

    const auto details = childOf<juce::TextEditor>(about, "panelDetails").getText();
    EXPECT_TRUE(details.startsWith("Instance name: Synth\nAuthor: Ada\nVersion: ")) << details;
}
