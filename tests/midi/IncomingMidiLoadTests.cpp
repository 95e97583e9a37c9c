#include "components/NuvraComponent.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "support/SessionHost.h"
#include "support/TestSupport.h"

#include <thread>

namespace
{
constexpr int numInstances = 8, numControls = 1000, automatedParameters = 8, incomingControllers = 4;

/** Where the stream ends: controller c and parameter p leave their knobs on these. */
int finalControllerValue(int controller)
{
    return 100 + controller;
}

int finalParameterValue(int parameter)
{
    return 100 + parameter;
}

/** The value each knob shows, by instance and control. */
std::vector<std::vector<int>> shownValues(SessionHost& session)
{
    std::vector<std::vector<int>> values;
    for (int i = 0; i < session.getNumInstances(); ++i)
    {
        auto& panel = *session.getInstance(i).processor->getManager().getPanel(0);
        auto& shown = values.emplace_back();
        for (int k = 0; k < panel.getNumModulators(); ++k)
            shown.push_back(juce::roundToInt(panel.getModulatorByIndex(k)->getComponent()->getComponentValue()));
    }
    return values;
}

/** The last block: parameters first, as the session sets them, then the controllers. */
void playFinalBlock(SessionHost& session)
{
    juce::AudioBuffer<float> audio(2, 256);
    for (int i = 0; i < session.getNumInstances(); ++i)
    {
        auto& processor = *session.getInstance(i).processor;
        for (int p = 0; p < automatedParameters; ++p)
            processor.setParameter(p, (float) finalParameterValue(p) / 127.0f);

        juce::MidiBuffer midi;
        for (int c = 0; c < incomingControllers; ++c)
            midi.addEvent(juce::MidiMessage::controllerEvent(1, c, finalControllerValue(c)), c);

        audio.clear();
        processor.processBlock(audio, midi);
    }
}
} // namespace

/*  A synthesizer streaming controllers into every instance of a session, with the host automating too: the
    host's own loop must keep getting control (it pumps the message loop as a DAW does, 20 ms at a time), and
    what the stream leaves behind must show on every knob. The figures are recorded, not asserted: the benchmark
    measures them over two minutes.
*/
TEST(IncomingMidiLoad, TheHostsLoopRunsThroughAStreamAndEveryKnobEndsOnTheLastValue)
{
    SessionHost session;
    const auto state = SessionHost::makeState("stream", numControls, true);
    for (int i = 0; i < numInstances; ++i)
        session.addInstance(state);
    drainMessageQueue();

    // Sliders on controllers the stream sends end on those, those on automated parameters on theirs; the rest stay.
    auto expected = shownValues(session);
    for (auto& values : expected)
        for (int k = 0; k < (int) values.size(); ++k)
        {
            if (k % 128 < incomingControllers)
                values[(size_t) k] = finalControllerValue(k % 128);
            else if (k < automatedParameters)
                values[(size_t) k] = finalParameterValue(k);
        }

    // Six seconds of blocks in real time, on a thread that stops by itself: a loop that never gets control back
    // while they play shows as a handful of returns, not as a test that hangs.
    constexpr int numBlocks = 6 * 48000 / 256;
    std::atomic<bool> played{false};
    std::thread audioThread(
        [&]
        {
            using Clock = std::chrono::steady_clock;
            const auto period =
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(256.0 / 48000.0));
            auto due = Clock::now();
            for (int block = 0; block < numBlocks; ++block)
            {
                std::this_thread::sleep_until(due);
                session.playBlock(automatedParameters, incomingControllers);
                due = std::max(due + period, Clock::now() - period);
            }
            played = true;
        });

    auto* messageManager = juce::MessageManager::getInstance();
    const MessageThreadWatch watch;
    double lastReturn = juce::Time::getMillisecondCounterHiRes(), longestPumpGap = 0.0;
    int pumpReturns = 0;
    while (!played)
    {
        messageManager->runDispatchLoopUntil(20);
        const double now = juce::Time::getMillisecondCounterHiRes();
        longestPumpGap = std::max(longestPumpGap, now - lastReturn);
        lastReturn = now;
        ++pumpReturns;
    }
    const double longestTimerGap = watch.getLongestGapSeconds() * 1000.0, busyShare = watch.getBusyShare();
    audioThread.join();
    playFinalBlock(session);

    RecordProperty("longest_pump_gap_ms", juce::String(longestPumpGap, 1).toStdString());
    RecordProperty("longest_timer_gap_ms", juce::String(longestTimerGap, 1).toStdString());
    RecordProperty("message_thread_busy_percent", juce::String(busyShare * 100.0, 1).toStdString());
    RecordProperty("pump_returns", pumpReturns);

    // Returning about every 20 ms, the pump returns hundreds of times in 6 s; a queue drained while it fills, a few.
    EXPECT_GT(pumpReturns, 30);

    EXPECT_TRUE(waitUntil([&] { return shownValues(session) == expected; }, 60000));
    const auto shown = shownValues(session);
    for (int i = 0; i < numInstances; ++i)
        for (int k = 0; k < numControls; ++k)
            ASSERT_EQ(shown[(size_t) i][(size_t) k], expected[(size_t) i][(size_t) k])
                << "instance " << i << ", knob " << k;
}
