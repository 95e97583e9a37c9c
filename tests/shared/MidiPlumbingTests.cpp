/*
 * Checks the path of MIDI data between its producers and readers: its description as text, its
 * insertion and merging into buffers, and its passage through NuvraMidiQueue. The inserter and the
 * merges are held to the exact bytes that juce::MidiBuffer::addEvent produces, so event order at
 * equal positions counts. The queue tests cover what is refused for lack of room, when storage
 * grows, and the order that several writing threads may rely on.
 */
#include "shared/MidiMessageText.h"
#include "shared/NuvraMidiInserter.h"
#include "shared/NuvraMidiQueue.h"
#include "support/TestSupport.h"

#include <thread>

TEST(MidiMessageText, DescribesEachKindOfMessage)
{
    // Channels are shown from 1, so status b0 is channel 1 and bf is channel 16. A note-on with
    // velocity 0 is described as a note-off, and controllers 120 and 123 have names of their own.
    // The pitch wheel joins two 7-bit halves, low one first: 00 40 is 64 * 128 = 8192.
    const std::pair<const char*, const char*> cases[] = {
        {"b0 07 64", " [Controller] Ch:[ 1] No:[   7] Val:[ 100]"},
        {"bf 7b 00", " [All notes off] Ch:[16] No:[ 123] Val:[   0]"},
        {"b0 78 00", " [All sound off] Ch:[ 1] No:[ 120] Val:[   0]"},
        {"90 3c 40", " [Note on] Ch:[ 1] No:[  60] Val:[  64]"},
        {"90 3c 00", " [Note off] Ch:[ 1] No:[  60] Val:[   0]"},
        {"a1 3c 05", " [Aftertouch] Ch:[ 2] No:[  60] Val:[   5]"},
        {"c3 05", " [Program change] Ch:[ 4] No:[   5] Val:[----]"},
        {"d0 21", " [Channel pressure] Ch:[ 1] No:[----] Val:[  33]"},
        {"e0 00 40", " [Pitch wheel] Ch:[ 1] No:[----] Val:[8192]"},
        {"f0 43 10 f7", " [System exclusive] Ch:[--] No:[----] Val:[----]"},
        {"f0 7f 7f 01 01 00 00 00 00 f7", " [Full frame] Ch:[--] No:[----] Val:[----]"},
        {"f1 23", " Quarter frame] Ch:[--] No:[----] Val:[----]"},
        {"f8", " [MIDI Clock] Ch:[--] No:[----] Val:[----]"},
        {"f7", " [Yet unknown] Ch:[--] No:[----] Val:[----]"}};

    // The first four switches are on and the last four off, which leaves the name, channel, number
    // and value.
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(formatMidiMessage(midi(bytes), 0, true, true, true, true, false, false, false, false), text);
}

TEST(MidiMessageText, TimeSizeAndRawBytes)
{
    const auto message = midi("b0 07 64").withTimeStamp(1.5);

    EXPECT_EQ(formatMidiMessage(message, 42, false, false, false, false, false, false, false, false), "");
    // The last switch adds the size, and the one before it turns the raw bytes from hexadecimal to
    // decimal.
    EXPECT_EQ(formatMidiMessage(message, 42, false, false, false, false, true, true, false, true),
              " Time(000042) Size:[     3] RAW:[b0 07 64]");
    // A position of -1 makes the time come from the message's own time stamp, here 1.5, instead of
    // the sample position.
    EXPECT_EQ(formatMidiMessage(message, -1, false, false, false, false, true, true, true, false),
              " Time(1.500000) RAW:[176 007 100]");
}

TEST(MidiInserter, BuildsTheSameBufferAsAddEvent)
{
    juce::MidiBuffer inserted, expected;

    // A short message, a system exclusive and a single byte differ in length, so a wrong step over
    // an event would show in the bytes.
    for (const auto& message : {midi("90 3c 64"), midi("f0 7d 01 02 f7"), midi("f8")})
    {
        // Each message gets a new inserter on the buffer that is already filled. From the second
        // message on, it starts before an event at 300 and has to insert among existing events.
        NuvraMidiInserter inserter(inserted);
        // Within one inserter the positions never go back: 0, 3, 5, 5, 300 for the three-byte
        // message. The repeated 5 checks that the later event goes after the earlier one.
        for (const int position : {0, message.getRawDataSize(), 5, 5, 300})
        {
            inserter.add(message.getRawData(), message.getRawDataSize(), position);
            expected.addEvent(message, position);
        }
    }

    // The raw storage is compared, so positions, sizes and order must all agree.
    EXPECT_TRUE(inserted.data == expected.data);
}

TEST(MidiInserter, MergingEqualsAddingTheSecondBuffersEventsAfterTheFirsts)
{
    using Events = std::vector<std::pair<const char*, int>>;
    // Positions may be listed out of order, as in the last case, because addEvent sorts them in.
    const auto bufferOf = [](const Events& events)
    {
        juce::MidiBuffer buffer;
        for (const auto& [bytes, position] : events)
            buffer.addEvent(midi(bytes), position);
        return buffer;
    };

    // The cases cover empty sides, buffers that lie wholly before or after each other, and shared
    // positions. In the fourth case position 5 must give f8, b0 07 01 and then the system
    // exclusive of the second buffer.
    const std::pair<Events, Events> cases[] = {
        {{}, {}},
        {{{"90 3c 64", 0}}, {}},
        {{}, {{"90 3c 64", 3}}},
        {{{"90 3c 64", 0}, {"f8", 5}, {"b0 07 01", 5}}, {{"91 3c 64", 0}, {"f0 7d 01 02 f7", 5}, {"fa", 9}}},
        {{{"f8", 7}, {"fa", 8}}, {{"b0 01 01", 1}, {"b0 01 02", 2}}},
        {{{"b0 01 01", 1}, {"b0 01 02", 2}}, {{"f8", 7}, {"fa", 8}}},
        {{{"f8", 2}, {"f8", 2}}, {{"fa", 2}, {"fc", 1}, {"fb", 3}}},
    };

    for (const auto& [firstEvents, secondEvents] : cases)
    {
        const auto first = bufferOf(firstEvents), second = bufferOf(secondEvents);
        // addEvent puts an event after those already at its position, which is the order the merge
        // has to reproduce.
        auto expected = first;
        for (const auto event : second)
            expected.addEvent(event.data, event.numBytes, event.samplePosition);

        juce::MidiBuffer merged;
        merged.addEvent(midi("fe"), 0); // left from before: the merge replaces it
        mergeMidiBuffers(first, second, merged);
        EXPECT_TRUE(merged.data == expected.data) << hex(merged).joinIntoString(", ");
    }
}

TEST(MidiInserter, MergingRunsEqualsAddingEachRunsEventsAfterThoseOfTheRunsBefore)
{
    using Run = std::vector<std::pair<const char*, int>>;
    // In the third case, f8 at 4, an empty run, and then fa at 1 and fb at 4 must give fa, f8, fb.
    const std::vector<std::vector<Run>> cases = {
        {},
        {{}, {}, {}},
        {{{"f8", 4}}, {}, {{"fa", 1}, {"fb", 4}}},
        {{{"90 3c 64", 0}, {"f8", 0}}, {{"91 3c 64", 0}}, {{"92 3c 64", 0}, {"fc", 0}}},
        {{{"b0 01 01", 1}, {"b0 01 02", 9}}, {{"b1 01 01", 2}, {"f0 7d 01 02 f7", 9}}, {{"fe", 5}}, {{"b3 01 01", 1}}},
    };

    for (const auto& runs : cases)
    {
        // The runs lie one after the other in one buffer's storage, as the panels leave them.
        juce::MidiBuffer storage, expected;
        // Offsets are kept rather than pointers, since the storage may move while it grows.
        std::vector<std::pair<int, int>> bounds;
        for (const auto& run : runs)
        {
            // Building the run in a buffer of its own sorts its events before the bytes are
            // appended.
            juce::MidiBuffer alone;
            for (const auto& [bytes, position] : run)
            {
                alone.addEvent(midi(bytes), position);
                expected.addEvent(midi(bytes), position);
            }
            bounds.emplace_back(storage.data.size(), storage.data.size() + alone.data.size());
            // Positions start afresh with each run, so the joined storage is not in order as a
            // whole and is used just as bytes.
            storage.data.addArray(alone.data);
        }

        std::vector<NuvraMidiRun> ranges;
        // Pointers are taken now that nothing is added to the storage any more.
        for (const auto& [start, end] : bounds)
            ranges.push_back({storage.data.begin() + start, storage.data.begin() + end});

        juce::MidiBuffer merged;
        merged.addEvent(midi("fe"), 0); // left from before: the merge replaces it
        // With no runs at all the count is 0, and the old event must still disappear.
        mergeMidiRuns(ranges.data(), (int) ranges.size(), merged);
        EXPECT_TRUE(merged.data == expected.data) << hex(merged).joinIntoString(", ");
    }
}

TEST(MidiQueue, TakesABlockAtOnceWithoutItsEventsBeforeTheStartOrBeyondTheRoom)
{
    // Room for exactly three events of three bytes, each with its header.
    NuvraMidiQueue queue(3 * (sizeof(NuvraMidiQueue::Event) + 3));
    juce::MidiBuffer block;
    block.addEvent(midi("b0 07 01"), -1);
    for (int i = 0; i < 5; ++i)
        block.addEvent(midi("b0 07 0" + juce::String(i + 2)), i);

    // The result counts the events left out for lack of room: five from the start on, less three
    // taken. The one at -1 is skipped without being counted.
    EXPECT_EQ(queue.pushBlock(block, 1.5), 2);

    juce::StringArray read;
    queue.drain(
        [&](const auto& event)
        {
            EXPECT_EQ(event.time, 1.5);
            read.add(hex(juce::MidiMessage(event.data, event.size)));
        });
    EXPECT_EQ(read, juce::StringArray({"b0 07 02", "b0 07 03", "b0 07 04"}));
}

TEST(MidiQueue, TakesABlocksStorageAsOneEventWhenItFitsAndItsEventsOtherwise)
{
    juce::MidiBuffer block;
    block.addEvent(midi("b0 07 01"), -1);
    for (int i = 0; i < 5; ++i)
        block.addEvent(midi("b0 07 0" + juce::String(i + 2)), i);

    // The storage takes 6 events of 9 bytes after one header; apart, two events fit where it does not.
    NuvraMidiQueue roomy(1024), tight(2 * (sizeof(NuvraMidiQueue::Event) + 3) + 10);
    EXPECT_EQ(roomy.pushStorage(block, 1.5, 7), 0);
    // The ten spare bytes are too few for a third event, so three of the five are left out.
    EXPECT_EQ(tight.pushStorage(block, 1.5, 7), 3);

    int numRead = 0;
    roomy.drain(
        [&](const auto& event)
        {
            ++numRead;
            // The tag given by the caller marks an event that holds a whole block's storage.
            // Events pushed one by one carry tag 0, by which a reader can tell them apart.
            EXPECT_EQ(event.tag, 7);
            EXPECT_EQ(event.time, 1.5);
            // The storage is taken as it is, so the event at -1 is still in it, unlike in the
            // tight queue.
            EXPECT_TRUE(std::equal(event.data, event.data + event.size, block.data.begin(), block.data.end()));
        });
    EXPECT_EQ(numRead, 1);

    juce::StringArray read;
    tight.drain(
        [&](const auto& event)
        {
            EXPECT_EQ(event.tag, 0);
            read.add(hex(juce::MidiMessage(event.data, event.size)));
        });
    EXPECT_EQ(read, juce::StringArray({"b0 07 02", "b0 07 03"}));
}

TEST(MidiQueue, RefusesWhatDoesNotFitUnlessAllowedToGrow)
{
    NuvraMidiQueue queue(64);
    const std::vector<juce::uint8> small(3, 1), dump(100000, 2);

    // The refused event must leave no trace, and growing must keep the small one: the drain yields
    // small and then one dump.
    EXPECT_TRUE(queue.push({small.data(), 3}));
    EXPECT_FALSE(queue.push({dump.data(), (int) dump.size()}));
    EXPECT_TRUE(queue.pushGrowing({dump.data(), (int) dump.size()}));

    std::vector<std::vector<juce::uint8>> read;
    queue.drain([&](const auto& event) { read.emplace_back(event.data, event.data + event.size); });
    EXPECT_TRUE(read == (std::vector{small, dump}));
}

TEST(MidiQueue, AQueueGivenRoomLaterKeepsItForTheWritersAcrossDrains)
{
    const std::vector<juce::uint8> event(100, 3);
    const size_t room = 4 * (sizeof(NuvraMidiQueue::Event) + event.size());
    NuvraMidiQueue queue(0);
    // push never makes room by itself, so a queue of size 0 refuses.
    EXPECT_FALSE(queue.push({event.data(), (int) event.size()}));

    queue.reserve(room);
    // Both of its buffers go to the writers in turn: each must hold the room.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        int pushed = 0;
        // Filling up to the refusal must not allocate in any round, or a drain would have cost the
        // writers their room.
        EXPECT_EQ(countAllocations(
                      [&]
                      {
                          while (queue.push({event.data(), (int) event.size(), (double) pushed}))
                              ++pushed;
                      }),
                  0);
        EXPECT_EQ(pushed, 4);

        int read = 0;
        // The count goes up only when the time equals the events counted so far, so a lost or
        // misplaced event leaves it short of 4.
        queue.drain([&](const auto& taken) { read += (int) taken.time == read && taken.size == 100 ? 1 : 0; });
        EXPECT_EQ(read, 4);
    }
}

TEST(MidiQueue, KeepsEachWritersOrderWhileItGrowsAndIsDrained)
{
    constexpr int numWriters = 3, numEvents = 20000;
    // The small start makes the queue grow while the writers run.
    NuvraMidiQueue queue(64);

    std::vector<std::thread> writers;
    for (int writer = 0; writer < numWriters; ++writer)
        writers.emplace_back(
            [&queue, writer]
            {
                // The byte lives on the writer's stack, so the queue has to copy it during the
                // push.
                const juce::uint8 clock = 0xf8;
                for (int i = 0; i < numEvents; ++i)
                    queue.pushGrowing({&clock, 1, (double) i, writer});
            });

    std::array<int, numWriters> next{};
    int outOfOrder = 0;
    EXPECT_TRUE(waitUntil(
        [&]
        {
            // The tag names the writer and the time its running number. Each writer's numbers must
            // arrive as 0, 1, 2 and so on, while the writers may interleave freely.
            queue.drain([&](const auto& event) { outOfOrder += (int) event.time != next[(size_t) event.tag]++; });
            return std::count(next.begin(), next.end(), numEvents) == numWriters;
        }));

    // The check above is an expectation and not an assertion, so the threads are joined even when
    // the wait fails. Leaving the test with a joinable thread would end the program.
    for (auto& writer : writers)
        writer.join();
    EXPECT_EQ(outOfOrder, 0);
}
