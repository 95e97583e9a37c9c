/*
 * Checks the log: the form of its lines, their way to listeners and alerts, the options for MIDI
 * and the log file. Messages logged on another thread wait until the message thread runs its
 * queue, and only then reach the listeners. The tests read them back through listeners of their
 * own or through a LogCapture.
 */
#include "plugin/NuvraPaths.h"
#include "support/TestSupport.h"

TEST(Log, LinesCarryTheLevelsTagAndTheLocalTime)
{
    // The position in this list is the level. Level 10 has the same tag as level 0, and the tag of
    // 11 is one blank shorter; read as names, both give 0.
    const char* tags[] = {"[INFO    ]", "[WARN    ]", "[ERROR   ]", "[DEBUG   ]", "[LUA     ]", "[MIDI IN ]",
                          "[MIDI OUT]", "[LUA ERR ]", "[LUA RERR]", "[TRANS   ]", "[INFO    ]", "[INFO   ]"};
    // juce::Time counts months from 0, so this is March. The 42 milliseconds are written with six
    // digits.
    const juce::Time time(2024, 2, 13, 14, 3, 27, 42);

    for (int level = 0; level < 12; ++level)
    {
        EXPECT_EQ(NuvraLog::formatLogLine({"text", level, time}),
                  juce::String(tags[level]) + "[14:03:27:000042]: text");
        EXPECT_EQ(NuvraLog::levelFromName(juce::String(tags[level]).removeCharacters("[]")), level < 10 ? level : 0);
    }
    EXPECT_EQ(NuvraLog::formatLogLine({"text", 0, time}, false), "[14:03:27:000042]: text");
    EXPECT_EQ(NuvraLog::levelFromName("info"), 10);
}

TEST(Log, DeliversOnTheMessageThreadInOrderAndAlertsOnlyForErrors)
{
    struct Recorder : NuvraLog::Listener
    {
        void messageLogged(const NuvraLogMessage& message) override { onMessage(message.text); }
        std::function<void(const juce::String&)> onMessage;
    };

    auto& log = *new NuvraLog(false);
    juce::StringArray calls;
    Recorder older, leaving;
    older.onMessage = [&](const auto& text) { calls.add("older " + text); };
    leaving.onMessage = [&](const auto& text)
    {
        calls.add("leaving " + text);
        // Removing a listener from inside its own callback must not upset the round: older still
        // gets "one".
        log.removeListener(&leaving);
    };
    log.addListener(&older);
    log.addListener(&leaving);

    runOnOtherThread(
        []
        {
            logAt(NuvraLog::LuaError, "  one\n");
            logError("two");
            juce::Logger::writeToLog("three");
        });
    EXPECT_EQ(calls, juce::StringArray());

    deliverMessages();
    // The listener added last is called first. The text "one" arrives without its blanks and line
    // break, and what is written through juce::Logger takes the same way.
    EXPECT_EQ(calls, juce::StringArray("leaving one", "older one", "older two", "older three"));

    // Of the three messages only the one from logError raises an alert; the Lua error does not.
    const auto alerts = dialogs().getAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "WARNING");
    EXPECT_TRUE(alerts[0].text.matchesWildcard("[ERROR   ][*]: two", false));
}

TEST(Log, MidiLinesFollowTheOptions)
{
    LogCapture capture;
    // The options stay set on the shared instance, so each round sets its own before it logs.
    // Three rounds log six messages, yet only one line in each direction is expected.
    const auto logBothWays = [](int options)
    {
        NuvraLog::getInstance()->setMidiLogOptions(options);
        NuvraLog::logMidiMessage("In", midi("b0 07 64"), 0, NuvraLog::MidiIn);
        NuvraLog::logMidiOutput("Out", midi("c0 01"));
    };

    logBothWays(32);
    logBothWays(32 + 256 + 1024);
    logBothWays(2 + 512);
    EXPECT_EQ(capture.texts(NuvraLog::MidiIn), juce::StringArray("Dev:[In] RAW:[b0 07 64]"));
    EXPECT_EQ(capture.texts(NuvraLog::MidiOut), juce::StringArray("[Program change]"));
}

TEST(Log, WritesBesideTheModuleOnlyWhileAskedAndSurvivesAFileItCannotWrite)
{
    LogCapture capture;
    auto& log = *NuvraLog::getInstance();
    const auto file = NuvraPaths::get().moduleFile.getSiblingFile("Nuvra.log");

    log.setLogToFile(true);
    logWarning("while on");
    log.setLogToFile(false);
    logWarning("while off");
    EXPECT_TRUE(file.loadFileAsString().matchesWildcard("*Nuvra debug log*[WARN    ][*]: while on*", false));
    EXPECT_FALSE(file.loadFileAsString().contains("while off"));

    // The new folder would lie below the log file written above, which is no directory, so a log
    // cannot be opened there. Listeners must get the message all the same.
    NuvraPaths::get().moduleFile = file.getChildFile("below-a-file/Nuvra.so");
    log.setLogToFile(true);
    logWarning("still delivered");
    EXPECT_TRUE(capture.contains("still delivered"));
}
