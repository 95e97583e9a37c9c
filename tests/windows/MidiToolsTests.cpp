/*
 * Tests the MIDI monitor, the MIDI calculator and the about box through their child components.
 * The monitor tests log messages and deliver the queue before they compare the input and output
 * views. The calculator test fills one of three linked boxes and compares all of them with a
 * table. The about tests check version text, layout and links, first for a plain manager and then
 * for a processor made from an embedded panel.
 */
#include "windows/WindowTestSupport.h"

#include "dialogs/NuvraAbout.h"
#include "dialogs/NuvraLogTextView.h"
#include "panel/NuvraPanel.h"
#include "support/SavedPanels.h"

using MidiToolsTest = WindowTest;

TEST_F(MidiToolsTest, TheMonitorShowsTheDirectionsThatItsMenuTurnsOn)
{
    auto& window = show(Kind::MidiMonWindow);
    auto& input = childOf<NuvraLogTextView>(window, "inMon").getDocument();
    auto& output = childOf<NuvraLogTextView>(window, "outMon").getDocument();

    // Logs one message each way and one plain entry. As the views are matched in full, the plain
    // entry would show up as an extra line.
    const auto logBothWays = []
    {
        NuvraLog::logMidiMessage("In", midi("b0 07 64"), 0, NuvraLog::MidiIn);
        NuvraLog::logMidiMessage("Out", midi("c0 05"), 0, NuvraLog::MidiOut);
        logInfo("not MIDI");
        deliverMessages();
    };

    // Only input is switched on, so the outgoing message of this round must leave no trace in the
    // other view.
    chooseMenuItem(window, "View", "Monitor input");
    logBothWays();
    EXPECT_THAT(input.getAllContent().toStdString(), testing::MatchesRegex("[^\n]*b0 07 64[^\n]*\n"));
    EXPECT_EQ(output.getAllContent(), "");

    // Over its limit, a view starts again.
    manager.setProperty(Ids::nuvraMidiMonOutputBufferSize, 10);
    chooseMenuItem(window, "View", "Monitor output");
    logBothWays();
    // Choosing the item again switches input off. Of the three rounds, input therefore keeps the
    // lines of the first two, while output, on for the last two, ends with a single line because
    // of its limit.
    chooseMenuItem(window, "View", "Monitor input");
    logBothWays();
    EXPECT_THAT(input.getAllContent().toStdString(), testing::MatchesRegex("([^\n]*b0 07 64[^\n]*\n){2}"));
    EXPECT_THAT(output.getAllContent().toStdString(), testing::MatchesRegex("[^\n]*c0 05[^\n]*\n"));
}

TEST_F(MidiToolsTest, TheMonitorsOtherMenusChangeNothingAndALimitOfZeroKeepsTheNewestLine)
{
    auto& window = show(Kind::MidiMonWindow);
    auto& output = childOf<NuvraLogTextView>(window, "outMon").getDocument();
    // Remembered so that the filter item can be shown to leave the log options as they were.
    const int options = manager.getProperty(Ids::nuvraLogOptions);

    auto& model = *childOf<juce::MenuBarComponent>(window).getModel();
    EXPECT_EQ(model.getMenuBarNames(), juce::StringArray("File", "View", "Filter"));
    chooseMenuItem(window, "Filter", "Create new");
    EXPECT_EQ((int) manager.getProperty(Ids::nuvraLogOptions), options);

    manager.setProperty(Ids::nuvraMidiMonOutputBufferSize, 0);
    chooseMenuItem(window, "View", "Monitor output");
    // Both messages arrive under a limit of 0: the second pushes out the first but stays itself,
    // so the view never ends up empty after a message.
    for (const char* bytes : {"c0 01", "c0 02"})
        NuvraLog::logMidiMessage("Out", midi(bytes), 0, NuvraLog::MidiOut);
    deliverMessages();
    EXPECT_THAT(output.getAllContent().toStdString(), testing::MatchesRegex("[^\n]*c0 02[^\n]*\n"));

    // The divider splits the height between the two views.
    auto& input = childOf<NuvraLogTextView>(window, "inMon");
    auto& outputView = childOf<NuvraLogTextView>(window, "outMon");
    // The divider takes some of the height and the rest may not halve evenly, hence the tolerance
    // of two pixels.
    EXPECT_NEAR(outputView.getHeight(), input.getHeight(), 2);
    EXPECT_NE(searchChildren<juce::StretchableLayoutResizerBar>(window), nullptr);

    chooseMenuItem(window, "File", "Close");
    EXPECT_FALSE(windows.isWindowOpen(Kind::MidiMonWindow));
}

TEST_F(MidiToolsTest, TypingInOneCalculatorBoxRewritesTheOthers)
{
    // The values index both the box names and the texts of a case, so all three lists must keep
    // this order.
    enum
    {
        hex,
        binary,
        decimal
    };
    const juce::StringArray names{"Hexadecimal", "Binary", "Decimal"};
    // A case sets the format and the width switch, then types into the source box. Its texts are
    // the contents expected in all three boxes; the one at the source index is also what gets
    // typed, so it must stay as it was entered.
    struct Case
    {
        int format; // 0: none chosen, 1 plain, 2 Lua table, 3 hex string
        bool sixteenBits;
        int source;
        juce::StringArray texts;
    };
    // Binary input is cut to its lowest eight bits unless the sixteen-bit switch is on: 111100001
    // is 481, which loses 256 and gives 225, while the same value with the switch on stays 481.
    // Decimal input is not cut, so 300 gives 12c. Semicolons, colons and tabs separate numbers as
    // spaces do, but single quotes hold '1 2' together as one item. One bad item replaces the
    // whole result: "1 12x" leaves only the message about 12x. Decimal input reaches its limit at
    // 2147483647, and one more is too large.
    const Case cases[] = {
        {0, false, hex, {"F0 00 7F", "11110000 00000000 01111111", "240 000 127"}},
        {0, false, hex, {"F0 ", "11110000 00000000", "240 000"}},
        {0, false, hex, {"", "", ""}},
        {2, false, binary, {"{}", "", ""}},
        {2, false, decimal, {"{0xf0, 0x01}", "11110000 00000001", "240 1"}},
        {3, false, decimal, {"f0 01", "11110000 00000001", "240 1"}},
        {1, false, binary, {"0e1", "111100001", "225"}},
        {1, true, binary, {"1e1", "0000000111100001", "481"}},
        {1, false, decimal, {"12c", "100101100", "300"}},
        {1, false, decimal, {"001 002 003 004", "00000001 00000010 00000011 00000100", "1;2:3\t4"}},
        {1, false, decimal, {"'1 2': not a number", "'1 2': not a number", "'1 2'"}},
        {1, false, decimal, {"ffffffff", "-00000001", "-1"}},
        // No result rather than a wrong one.
        {1, false, decimal, {"hello: not a number", "hello: not a number", "hello"}},
        {1, false, decimal, {"12x: not a number", "12x: not a number", "1 12x"}},
        {1,
         false,
         decimal,
         {"99999999999999999999: too large", "99999999999999999999: too large", "99999999999999999999"}},
        {1, false, decimal, {"2147483648: too large", "2147483648: too large", "2147483648"}},
        {1, false, decimal, {"7fffffff", "1111111111111111111111111111111", "2147483647"}},
        {1, false, hex, {"hello", "hello: not a number", "hello: not a number"}},
        {1, false, hex, {"1ffffffff", "1ffffffff: too large", "1ffffffff: too large"}},
        {1, false, hex, {"0x0000000ff", "11111111", "255"}},
        {2, false, hex, {"{0xf0, 0x01}", "11110000 00000001", "240 001"}},
        {1, false, binary, {"102: not a number", "102", "102: not a number"}},
    };
    auto& window = show(Kind::MIDICalculator);
    auto& format = childOf<juce::ComboBox>(window);
    auto& sixteen = childOf<juce::ToggleButton>(window);
    // No format is selected when the window opens; the box merely displays "Plain text" as its
    // placeholder.
    EXPECT_EQ(format.getSelectedId(), 0);
    EXPECT_EQ(format.getTextWhenNothingSelected(), "Plain text");
    EXPECT_EQ(childOf<juce::TextEditor>(window, "Hexadecimal").getText(), "F0");

    for (const auto& [chosen, wide, source, texts] : cases)
    {
        // Both settings change silently, so the typed text alone causes the boxes to be rewritten.
        format.setSelectedId(chosen, juce::dontSendNotification);
        sixteen.setToggleState(wide, juce::dontSendNotification);
        auto& typedInto = childOf<juce::TextEditor>(window, names[source]);
        // JUCE ignores a text equal to the current one. The silent "-" makes the next call a real
        // change even when two cases type the same, as the two with "240 1" do.
        typedInto.setText("-", false);
        typedInto.setText(texts[source]);
        deliverMessages();

        for (int box = 0; box < names.size(); ++box)
            EXPECT_EQ(childOf<juce::TextEditor>(window, names[box]).getText(), texts[box]) << texts[source];
    }

    // A new format re-reads the binary box, which cuts wider values to their lowest bits.
    format.setSelectedId(2, juce::dontSendNotification);
    childOf<juce::TextEditor>(window, "Decimal").setText("300");
    deliverMessages();
    // This change does notify, and by default asynchronously, so the messages must be delivered
    // before the boxes are read. 300 is 100101100 in binary; its lowest eight bits, 00101100, are
    // 44, hence 2c and, padded to three digits, 044.
    format.setSelectedId(3);
    deliverMessages();
    EXPECT_EQ(childOf<juce::TextEditor>(window, "Hexadecimal").getText(), "2c");
    EXPECT_EQ(childOf<juce::TextEditor>(window, "Decimal").getText(), "044");
}

TEST_F(MidiToolsTest, AboutShowsTheLinkedVersionsButNoPanelOutsideAnExportedInstance)
{
    // The panel has an author's address, so the fixed size checked below also shows that its
    // details get no space in the box.
    manager.addPanel({})->setProperty(Ids::panelAuthorEmail, "ada@localhost");
    NuvraAbout about(manager);

    const auto versions = childOf<juce::TextEditor>(about).getText();
    // JUCE, Lua and luabind are matched with exact versions, so an upgrade of one of them needs a
    // change here. The other fields are matched by their form.
    EXPECT_THAT(versions.toStdString(),
                testing::MatchesRegex("Version = [0-9.]+, Build date = [^,]+, Branch = [^,]+, Juce = 7\\.0\\.5, "
                                      "libusb = 1\\.0\\.[0-9]+, lua = Lua 5\\.1\\.5, luabind = 0\\.9\\.0, "
                                      "boost = 1\\.[0-9]+\\.[0-9]+"));
    EXPECT_EQ(about.getBounds(), juce::Rectangle<int>(600, 96));
}

TEST(About, AnExportedInstanceDescribesItsPanel)
{
    struct Case
    {
        const char* email;
        const char* donation;
        int height, authorY;
    };

    // With both optional entries present, the box grows by 80 pixels, from 380 to 460, and the
    // author row moves down by 40, from 176 to 216.
    for (const auto& [email, donation, height, authorY] :
         {Case{"", "", 380, 176}, Case{"ada@localhost", "https://localhost/give", 460, 216}})
    {
        auto panel = makeSavedPanel("Synth");
        // The null argument means that no undo manager records these changes.
        panel.setProperty(Ids::panelAuthorName, "Ada", nullptr)
            .setProperty(Ids::panelAuthorUrl, "https://localhost/synth", nullptr)
            .setProperty(Ids::panelAuthorEmail, email, nullptr)
            .setProperty(Ids::panelAuthorDonateUrl, donation, nullptr)
            .setProperty(Ids::panelAuthorDesc, "A synth.", nullptr);
        // The panel has to be complete and embedded before the processor is created, because the
        // about box takes its details from that processor's manager.
        embedInstance(panel);
        NuvraProcessor processor;
        NuvraAbout about(processor.getManager());
        about.resized();

        EXPECT_EQ(about.getHeight(), height);
        // Returns null when no label has this text, which lets the checks below show that
        // "Contact" and "Donate" are absent when their values are empty.
        const auto findLabel = [&](const juce::String& text) -> juce::Label*
        {
            for (auto* child : about.getChildren())
                if (auto* label = dynamic_cast<juce::Label*>(child); label != nullptr && label->getText() == text)
                    return label;
            return nullptr;
        };
        ASSERT_NE(findLabel("Author"), nullptr);
        EXPECT_EQ(findLabel("Author")->getY(), authorY);
        ASSERT_NE(findLabel("Synth"), nullptr);
        EXPECT_EQ(findLabel("Ada")->getY(), authorY);
        EXPECT_EQ(findLabel("Contact") != nullptr, juce::String(email).isNotEmpty());
        EXPECT_EQ(findLabel("Donate") != nullptr, juce::String(donation).isNotEmpty());

        // Collects text and target of each link in child order, so the comparison also fixes the
        // sequence: web page, e-mail, donation. Only the e-mail link differs from its text, as its
        // target gains "mailto:".
        juce::StringArray targets;
        for (auto* child : about.getChildren())
            if (auto* link = dynamic_cast<NuvraLinkButton*>(child))
                targets.add(link->getButtonText() + " -> " + link->getTarget());
        juce::StringArray expected{"https://localhost/synth -> https://localhost/synth"};
        if (juce::String(email).isNotEmpty())
            expected.add("ada@localhost -> mailto:ada@localhost");
        if (juce::String(donation).isNotEmpty())
            expected.add("https://localhost/give -> https://localhost/give");
        EXPECT_EQ(targets, expected);
    }
}
