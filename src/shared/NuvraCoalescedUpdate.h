#pragma once

#include "shared/Juce.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class NuvraUpdateDispatcher;

/** An update that any thread posts and the message thread delivers once, later, with whatever is current then.

    Unlike juce::AsyncUpdater, posting sends no message of its own: a panel of thousands of controls fed a stream of
    MIDI would otherwise fill the framework's queue, which is drained until empty (every post a memmove of it) without
    the host's loop getting control back. Here a post sets a flag and a bit, taking no lock and allocating nothing,
    and one dispatcher for the process delivers what is pending once per frame, in slices of bounded time.

    Construction, destruction, cancelling and handleUpdateNowIfNeeded belong to the message thread (or a thread that
    holds the message manager's lock).
*/
class NuvraCoalescedUpdate
{
public:
    /** The group of the updates of one owner (a panel), which the dispatcher visits in turn. Message thread. */
    class Group
    {
    public:
        Group();
        ~Group();

    private:
        friend class NuvraCoalescedUpdate;
        friend class NuvraUpdateDispatcher;

        static constexpr int slotsPerChunk = 4096, wordsPerChunk = slotsPerChunk / 64, maxChunks = 1024;

        int takeSlot(NuvraCoalescedUpdate& update);
        void releaseSlot(int slot);
        std::atomic<std::uint64_t>& wordOf(int slot) const;
        void markPending(int slot);

        // The words of the chunks never move: posting threads reach them while more are made.
        std::array<std::atomic<std::atomic<std::uint64_t>*>, maxChunks> chunks{};
        std::vector<std::unique_ptr<std::atomic<std::uint64_t>[]>> ownedChunks;
        std::vector<NuvraCoalescedUpdate*> updates;
        std::vector<int> freeSlots;
        int nextWord = 0;

        /** Tells this group from one made later at the same address. */
        const std::uint64_t serial;

        /** Raised by a post that found it low; the dispatcher lowers it before it looks. */
        std::atomic<bool> pending{false};

        const juce::SharedResourcePointer<NuvraUpdateDispatcher> dispatcher;

        JUCE_DECLARE_NON_COPYABLE(Group)
    };

    /** The flag is the update's own pending state; a holder may keep it where its posting threads have it at hand. */
    NuvraCoalescedUpdate(Group& group, std::atomic<bool>& pendingFlag);
    virtual ~NuvraCoalescedUpdate();

    /** Any thread; lock-free and allocation-free. Posting while one is pending does nothing more. */
    void triggerAsyncUpdate();

    void cancelPendingUpdate() { pending.store(false); }
    bool isUpdatePending() const { return pending.load(); }

    /** Delivers a pending update now, on this thread. */
    void handleUpdateNowIfNeeded();

    virtual void handleAsyncUpdate() = 0;

private:
    friend class NuvraUpdateDispatcher;

    Group& group;
    std::atomic<bool>& pending;
    const int slot;

    JUCE_DECLARE_NON_COPYABLE(NuvraCoalescedUpdate)
};

/** Delivers the groups' pending updates on the message thread: once per frame while there are any, each round bounded
    in time, so that the host's own loop runs between rounds however much arrives. It sleeps when nothing is posted.
*/
class NuvraUpdateDispatcher : private juce::Timer, private juce::AsyncUpdater
{
public:
    NuvraUpdateDispatcher();
    ~NuvraUpdateDispatcher() override;

    /** The most that one round spends delivering, and the time between rounds. */
    static constexpr double roundBudgetMs = 6.0;
    static constexpr int framePeriodMs = 16;

    /** Delivers everything pending now, in as many rounds as it takes, if a dispatcher exists. For tests, which
        deliver what was posted before they look. Message thread.
    */
    static void deliverAllPending();

    /** When the round being run must end (on the counter of juce::Time::getMillisecondCounterHiRes), for an update
        that delivers a backlog of its own in slices; outside a round, a round's budget from now. Message thread.
    */
    static double getRoundDeadline();

    /** Rounds run so far, and how many of them stopped at the budget with updates left (for tests and benchmarks). */
    std::uint64_t getRoundsRun() const { return roundsRun.load(); }
    std::uint64_t getRoundsCut() const { return roundsCut.load(); }

private:
    friend class NuvraCoalescedUpdate;

    void add(NuvraCoalescedUpdate::Group& group);
    void remove(NuvraCoalescedUpdate::Group& group);

    /** A group has something pending: wakes the dispatcher if it sleeps. Any thread. */
    void wake();

    void timerCallback() override;
    void handleAsyncUpdate() override;
    /** False when nothing was pending. */
    bool runRound();

    /** Delivers the group's pending updates from where its last slice stopped, until the deadline (ms counter). True
        when it got through them all.
    */
    bool deliver(NuvraCoalescedUpdate::Group& group, double deadline);
    void sleepIfIdle();

    /** Whether the group still lives, without looking at it: an update's callback may have closed its owner. */
    bool holds(const NuvraCoalescedUpdate::Group* group, std::uint64_t serial) const;

    std::vector<std::pair<NuvraCoalescedUpdate::Group*, std::uint64_t>> groups;
    size_t firstGroup = 0;
    int idleRounds = 0;
    std::atomic<bool> asleep{true};
    std::atomic<std::uint64_t> roundsRun{0}, roundsCut{0};

    JUCE_DECLARE_NON_COPYABLE(NuvraUpdateDispatcher)
};
