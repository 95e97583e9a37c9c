#include "shared/NuvraCoalescedUpdate.h"

#include "shared/Threading.h"

namespace
{
/** Idle rounds before the dispatcher stops its timer: a stream with short pauses keeps it running. */
constexpr int idleRoundsBeforeSleep = 60;

NuvraUpdateDispatcher* existing = nullptr;
std::uint64_t groupsMade = 0;

/** The deadline of the round being run, or 0 between rounds. */
double roundDeadline = 0.0;

double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}
} // namespace

// --- Group ---

NuvraCoalescedUpdate::Group::Group() : serial(++groupsMade)
{
    dispatcher->add(*this);
}

NuvraCoalescedUpdate::Group::~Group()
{
    jassert(std::all_of(updates.begin(), updates.end(), [](auto* update) { return update == nullptr; }));
    dispatcher->remove(*this);
}

int NuvraCoalescedUpdate::Group::takeSlot(NuvraCoalescedUpdate& update)
{
    if (!freeSlots.empty())
    {
        const int slot = freeSlots.back();
        freeSlots.pop_back();
        updates[(size_t) slot] = &update;
        return slot;
    }

    const int slot = (int) updates.size();
    const int chunk = slot / slotsPerChunk;
    if (chunk >= maxChunks)
        throw std::length_error("too many coalesced updates in one group");

    if (chunks[(size_t) chunk].load() == nullptr)
    {
        ownedChunks.emplace_back(new std::atomic<std::uint64_t>[wordsPerChunk]);
        for (int i = 0; i < wordsPerChunk; ++i)
            ownedChunks.back()[(size_t) i].store(0, std::memory_order_relaxed);
        chunks[(size_t) chunk].store(ownedChunks.back().get(), std::memory_order_release);
    }

    updates.push_back(&update);
    return slot;
}

void NuvraCoalescedUpdate::Group::releaseSlot(int slot)
{
    // A bit left set finds the next holder's own flag low, and delivers nothing.
    updates[(size_t) slot] = nullptr;
    freeSlots.push_back(slot);
}

std::atomic<std::uint64_t>& NuvraCoalescedUpdate::Group::wordOf(int slot) const
{
    return chunks[(size_t) (slot / slotsPerChunk)].load(std::memory_order_acquire)[(slot % slotsPerChunk) / 64];
}

void NuvraCoalescedUpdate::Group::markPending(int slot)
{
    auto& word = wordOf(slot);
    const auto bit = std::uint64_t{1} << (slot % 64);
    if ((word.load(std::memory_order_relaxed) & bit) == 0)
        word.fetch_or(bit);

    if (!pending.load(std::memory_order_relaxed) && !pending.exchange(true))
        dispatcher->wake();
}

// --- NuvraCoalescedUpdate ---

NuvraCoalescedUpdate::NuvraCoalescedUpdate(Group& owner, std::atomic<bool>& pendingFlag)
    : group(owner), pending(pendingFlag), slot(owner.takeSlot(*this))
{
}

NuvraCoalescedUpdate::~NuvraCoalescedUpdate()
{
    pending.store(false);
    group.releaseSlot(slot);
}

void NuvraCoalescedUpdate::triggerAsyncUpdate()
{
    // The flag before the bit: whoever finds the bit finds the flag raised.
    if (!pending.load(std::memory_order_relaxed) && !pending.exchange(true))
        group.markPending(slot);
}

void NuvraCoalescedUpdate::handleUpdateNowIfNeeded()
{
    if (pending.exchange(false))
        handleAsyncUpdate();
}

// --- NuvraUpdateDispatcher ---

NuvraUpdateDispatcher::NuvraUpdateDispatcher()
{
    existing = this;
}

NuvraUpdateDispatcher::~NuvraUpdateDispatcher()
{
    existing = nullptr;
    stopTimer();
    cancelPendingUpdate();
}

void NuvraUpdateDispatcher::add(NuvraCoalescedUpdate::Group& group)
{
    groups.emplace_back(&group, group.serial);
}

void NuvraUpdateDispatcher::remove(NuvraCoalescedUpdate::Group& group)
{
    groups.erase(std::remove(groups.begin(), groups.end(), std::pair(&group, group.serial)), groups.end());
}

bool NuvraUpdateDispatcher::holds(const NuvraCoalescedUpdate::Group* group, std::uint64_t serial) const
{
    // A handful of panels: cheaper than any flag, and right however deep a modal loop inside a callback nests rounds.
    return std::find(groups.begin(), groups.end(),
                     std::pair(const_cast<NuvraCoalescedUpdate::Group*>(group), serial)) != groups.end();
}

void NuvraUpdateDispatcher::wake()
{
    // The group's flag was raised before: a dispatcher falling asleep meanwhile looks at it after lowering this.
    if (asleep.load() && asleep.exchange(false))
        triggerAsyncUpdate();
}

void NuvraUpdateDispatcher::handleAsyncUpdate()
{
    // The first round at once, so that a single change shows without waiting for a frame.
    if (!isTimerRunning())
        startTimer(framePeriodMs);
    runRound();
}

void NuvraUpdateDispatcher::timerCallback()
{
    runRound();
}

double NuvraUpdateDispatcher::getRoundDeadline()
{
    return roundDeadline > 0.0 ? roundDeadline : now() + roundBudgetMs;
}

void NuvraUpdateDispatcher::deliverAllPending()
{
    // Only while some group holds one: a dispatcher made here would have nothing to deliver. Bounded, as an update
    // may post itself again each time.
    if (existing == nullptr)
        return;

    const juce::SharedResourcePointer<NuvraUpdateDispatcher> dispatcher;
    for (int round = 0; round < 1000 && dispatcher->runRound(); ++round)
    {
    }
}

bool NuvraUpdateDispatcher::runRound()
{
    // An update may close the last group, which would delete this: that waits for the end of the round.
    const juce::SharedResourcePointer<NuvraUpdateDispatcher> keepAlive;
    const double deadline = now() + roundBudgetMs;
    const juce::ScopedValueSetter<double> inRound(roundDeadline, deadline);
    ++roundsRun;

    bool anyPending = false, cut = false;
    const size_t count = groups.size();
    for (size_t visited = 0; visited < count && !groups.empty(); ++visited)
    {
        const size_t index = (firstGroup + visited) % groups.size();
        const auto [group, serial] = groups[index];
        if (!group->pending.load() || !group->pending.exchange(false))
            continue;

        anyPending = true;
        const bool finished = deliver(*group, deadline);

        if (!finished && holds(group, serial))
        {
            // The next round starts with this group, where it stopped.
            group->pending.store(true);
            firstGroup = index;
            cut = true;
            break;
        }
    }

    if (cut)
        ++roundsCut;
    else if (!groups.empty())
        firstGroup = (firstGroup + 1) % groups.size();

    idleRounds = anyPending ? 0 : idleRounds + 1;
    if (idleRounds >= idleRoundsBeforeSleep)
        sleepIfIdle();
    return anyPending;
}

bool NuvraUpdateDispatcher::deliver(NuvraCoalescedUpdate::Group& group, double deadline)
{
    const auto serial = group.serial;
    const int numWords = ((int) group.updates.size() + 63) / 64;
    for (int visited = 0; visited < numWords; ++visited)
    {
        const int wordIndex = (group.nextWord + visited) % numWords;
        auto& word = group.wordOf(wordIndex * 64);
        if (word.load(std::memory_order_relaxed) == 0)
            continue;

        auto bits = word.exchange(0);
        while (bits != 0)
        {
            const int bit = __builtin_ctzll(bits);
            bits &= bits - 1;

            const int slot = wordIndex * 64 + bit;
            auto* update = slot < (int) group.updates.size() ? group.updates[(size_t) slot] : nullptr;
            if (update != nullptr && update->pending.exchange(false))
            {
                update->handleAsyncUpdate();
                if (!holds(&group, serial))
                    return true; // the callback closed the group's owner
            }

            if (bits != 0 && now() >= deadline)
            {
                word.fetch_or(bits);
                group.nextWord = wordIndex;
                return false;
            }
        }

        if (now() >= deadline)
        {
            group.nextWord = (wordIndex + 1) % numWords;
            return visited + 1 == numWords;
        }
    }

    group.nextWord = 0;
    return true;
}

void NuvraUpdateDispatcher::sleepIfIdle()
{
    // Lowered before the groups are looked at: a post that raised a group's flag meanwhile sees this and wakes it.
    asleep.store(true);
    if (std::any_of(groups.begin(), groups.end(), [](const auto& entry) { return entry.first->pending.load(); }))
    {
        asleep.store(false);
        return;
    }

    stopTimer();
    idleRounds = 0;
}
