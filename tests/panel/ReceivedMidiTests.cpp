/*
 * Checks that a store for incoming MIDI hands its messages on unchanged and in order. Messages go
 * in as batches, as events or in a juce::MidiBuffer, and come out when deliver calls back once for
 * each; discard drops those not yet handed on. The tests cover a writer and a reader on two
 * threads, deliver and discard called from inside a callback, and messages of many lengths.
 */
#include "panel/NuvraReceivedMidi.h"
#include "support/TestSupport.h"

#include <thread>

namespace
{
using Texts = juce::StringArray;

/** SysEx of 3 to 40 bytes whose length and body tell which one it is. */
juce::MidiMessage numbered(int index)
{
    // The index goes into two 7-bit bytes and the rest is filler. For 130 that is f0 02 01, then
    // fifteen bytes of 1e (130 % 100) and f7, 19 bytes in all (3 + 130 % 38). At the shortest
    // length f7 takes the place of the second index byte: 38 gives f0 26 f7.
    std::vector<juce::uint8> bytes{0xf0, (juce::uint8)(index & 0x7f), (juce::uint8)(index >> 7 & 0x7f)};
    bytes.resize((size_t) (3 + index % 38), (juce::uint8)(index % 100));
    bytes.back() = 0xf7;
    return {bytes.data(), (int) bytes.size()};
}

NuvraMidiQueue::Event eventOf(const juce::MidiMessage& message)
{
    return {message.getRawData(), message.getRawDataSize()};
}

void add(NuvraReceivedMidi& received, const std::vector<juce::MidiMessage>& messages)
{
    std::vector<NuvraMidiQueue::Event> events;
    for (const auto& message : messages)
        events.push_back(eventOf(message));
    received.add(events.data(), events.size());
}

Texts texts(const std::vector<juce::MidiMessage>& messages)
{
    Texts all;
    for (const auto& message : messages)
        all.add(hex(message));
    return all;
}
} // namespace

TEST(ReceivedMidi, BurstsFarLargerThanTheStartingStorageArriveWholeAndInOrderWhileTheReaderRuns)
{
    NuvraReceivedMidi received;
    std::vector<juce::MidiMessage> sent;
    for (int i = 0; i < 6000; ++i)
        sent.push_back(numbered(i));

    // Batches of every size up to far more than the storage holds at first, from both entry points.
    std::thread writer(
        [&]
        {
            size_t batch = 0;
            // The sizes are 1, 3, 9 and so on up to 2187, then 6561 % 4001 = 2560, and 160 for
            // what is left. first moves on by the old size before size changes.
            for (size_t first = 0, size = 1; first < sent.size(); first += size, size = size * 3 % 4001, ++batch)
            {
                const auto last = std::min(sent.size(), first + size);
                if (batch % 2 == 0)
                {
                    add(received, {sent.begin() + (std::ptrdiff_t) first, sent.begin() + (std::ptrdiff_t) last});
                    continue;
                }
                juce::MidiBuffer buffer;
                // A MidiBuffer sorts by sample position, so the rising index as position keeps the
                // order of sent.
                for (auto i = first; i < last; ++i)
                    buffer.addEvent(sent[i], (int) i);
                received.add(buffer);
            }
        });

    Texts got;
    spinUntil(
        [&]
        {
            received.deliver([&](const juce::MidiMessage& message) { got.add(hex(message)); });
            return got.size() >= (int) sent.size();
        });
    // A std::thread that is still joinable when destroyed ends the program, so the join comes
    // before anything that could leave the test.
    writer.join();

    EXPECT_EQ(got, texts(sent));
}

// The outer batch is 1 to 4. Message 2 adds 5 and 6 and delivers; that call goes on with 3, which
// adds 7 and delivers again, giving 4 before 5, 6 and 7. Taking new messages first would put 5
// before 3.
TEST(ReceivedMidi, ANestedDeliveryFinishesTheOuterBatchBeforeTakingMore)
{
    NuvraReceivedMidi received;
    const std::vector<juce::MidiMessage> first{numbered(1), numbered(2), numbered(3), numbered(4)};
    const std::vector<juce::MidiMessage> later{numbered(5), numbered(6)};
    add(received, first);

    Texts got;
    // Declared before it is assigned, so that the lambda can capture it by reference and pass
    // itself to the nested delivery.
    std::function<void(const juce::MidiMessage&)> deliverTo;
    deliverTo = [&](const juce::MidiMessage& message)
    {
        got.add(hex(message));
        // As a script's message loop does: more arrives, and the update comes back here, twice deep.
        if (got.size() == 2 || got.size() == 3)
        {
            add(received, got.size() == 2 ? later : std::vector<juce::MidiMessage>{numbered(7)});
            received.deliver(deliverTo);
        }
    };
    received.deliver(deliverTo);

    auto all = texts(first);
    all.addArray(texts(later));
    all.add(hex(numbered(7)));
    EXPECT_EQ(got, all);
}

// In the callback for 1, messages 2 and 3 have been taken and 4 still waits; discard drops all
// three, so the second delivery brings nothing. The store stays usable, as 5 shows.
TEST(ReceivedMidi, DiscardDropsWhatWaitsAndWhatWasTakenButNotHandedOn)
{
    NuvraReceivedMidi received;
    add(received, {numbered(1), numbered(2), numbered(3)});

    Texts got;
    received.deliver(
        [&](const juce::MidiMessage& message)
        {
            got.add(hex(message));
            add(received, {numbered(4)});
            received.discard();
        });
    received.deliver([&](const juce::MidiMessage& message) { got.add(hex(message)); });

    add(received, {numbered(5)});
    received.deliver([&](const juce::MidiMessage& message) { got.add(hex(message)); });

    EXPECT_EQ(got, Texts(hex(numbered(1)), hex(numbered(5))));
}

TEST(ReceivedMidi, MessagesOfEveryLengthInOneBatchArriveByteForByte)
{
    // Each byte tells its message and its place, so that a copy cut short, too long or overlapping shows.
    std::vector<juce::MidiMessage> sent;
    for (int size = 1; size <= 40; ++size)
    {
        std::vector<juce::uint8> bytes;
        // Message 12 starts with f0 05 06, since (12 * 11 + 1) & 0x7f is 5. System exclusive has
        // no fixed length, so one status byte serves all forty sizes.
        for (int i = 0; i < size; ++i)
            bytes.push_back((juce::uint8)(i == 0 ? 0xf0 : (size * 11 + i) & 0x7f));
        sent.emplace_back(bytes.data(), size);
    }

    NuvraReceivedMidi received;
    add(received, sent);
    Texts got;
    received.deliver([&](const juce::MidiMessage& message) { got.add(hex(message)); });
    EXPECT_EQ(got, texts(sent));
}
