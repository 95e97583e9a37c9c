/*
 * Runs the system's MIDI ports against the fake device, with up to two listeners on the same
 * address. Messages arrive asynchronously, so a test plays a known last message, waits until a
 * listener has it and then compares everything heard so far. To show that a listener stays silent,
 * it first waits for another one to hear the message.
 */
#include "alsa/FakeSequencer.h"
#include "support/TestSupport.h"

using Texts = juce::StringArray;

namespace
{
NuvraMidiPorts& systemPorts = NuvraMidiPorts::get(); // before any sandbox has put in its own

/** An open input, as each plug-in instance has its own. */
struct Listener : juce::MidiInputCallback
{
    // Closes the input while the lock and the list that its callback uses still exist.
    ~Listener() override { input.reset(); }

    void open() { input = systemPorts.openInput(FakeSequencer::identifier, *this); }

    void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message) override
    {
        const juce::ScopedLock scopedLock(lock);
        heard.add(hex(message));
    }

    /** Waits for the message and takes it with all that came before. */
    Texts takeUpTo(const juce::String& last)
    {
        waitUntil(
            [&]
            {
                const juce::ScopedLock scopedLock(lock);
                return heard.contains(last);
            });

        // Leaves the list empty, so the next check sees just what came after this one.
        const juce::ScopedLock scopedLock(lock);
        return std::exchange(heard, {});
    }

    juce::CriticalSection lock;
    Texts heard;
    std::unique_ptr<NuvraMidiPorts::Input> input;
};

struct SystemPorts : testing::Test
{
    SystemPorts() { FakeSequencer::plugIn("Synth"); }

    static void expectHeard(const char* text, std::initializer_list<Listener*> listeners)
    {
        FakeSequencer::play(midi(text));
        for (auto* listener : listeners)
            EXPECT_EQ(listener->takeUpTo(text), Texts{text});
    }

    Listener first, second;
};
} // namespace

TEST_F(SystemPorts, TwoInstancesOnOneInputBothGetALongDumpIntact)
{
    first.open();
    second.open();

    // With its two framing bytes the dump has 1002 bytes and arrives in four pieces per listener,
    // mixed with the other's. The pattern stays below 0x80, as SysEx data must, and does not
    // repeat in step with the 256-byte pieces, so a lost or swapped piece shows.
    std::vector<juce::uint8> body(1000);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = (juce::uint8)(i % 127);
    const auto dump = juce::MidiMessage::createSysExMessage(body.data(), (int) body.size());

    FakeSequencer::play(dump);
    FakeSequencer::play(midi("c0 01"));
    EXPECT_TRUE(first.takeUpTo("c0 01") == (Texts{hex(dump), "c0 01"}));
    EXPECT_TRUE(second.takeUpTo("c0 01") == (Texts{hex(dump), "c0 01"}));

    // Closing one input must not cut off the other.
    first.input.reset();
    expectHeard("c0 02", {&second});
    EXPECT_EQ(first.heard, Texts());

    second.input.reset();
    EXPECT_EQ(FakeSequencer::getNumConnections(), 0);
}

TEST_F(SystemPorts, OpeningAgainRevivesARepluggedInputButAnotherDeviceAtItsAddressStaysApart)
{
    first.open();
    second.open();

    FakeSequencer::plugIn("Synth");
    // Just the second listener opens again, yet the first, which asked for the same device, must
    // hear it too.
    second.open();
    expectHeard("c0 01", {&first, &second});

    FakeSequencer::plugIn("Stranger");
    second.open();
    expectHeard("c0 02", {&second});
    // By the time this one has arrived, a stray "c0 02" would have reached the first listener as
    // well.
    expectHeard("c0 03", {&second});
    EXPECT_EQ(first.heard, Texts());
}

TEST_F(SystemPorts, ADeviceThatAnotherProgramHoldsFailsToOpen)
{
    FakeSequencer::setBusy(true);
    // A busy device is still listed; the refusal comes on opening.
    ASSERT_EQ(systemPorts.listOutputs(), juce::Array(juce::MidiDeviceInfo("Synth", FakeSequencer::identifier)));
    first.open();
    EXPECT_EQ(first.input, nullptr);
    EXPECT_EQ(systemPorts.openOutput(FakeSequencer::identifier), nullptr);

    FakeSequencer::setBusy(false);
    first.open();
    expectHeard("c0 01", {&first});

    const auto output = systemPorts.openOutput(FakeSequencer::identifier);
    ASSERT_NE(output, nullptr);
    output->send(midi("f0 01 f7"));
    EXPECT_EQ(FakeSequencer::takeReceived(), Texts{"f0 01 f7"});
}
