#pragma once

#include <array>
#include <atomic>
#include <cstdint>

/** Why a modulator's value changed. Scripts see the names and the numbers. */
enum NuvraValueChangeSource : int
{
    initialValue,
    changedByHost,
    changedByMidiIn,
    changedByMidiController,
    changedByGUI,
    changedByLua,
    changedByProgram,
    changedByLink,
    changeByUnknown
};

/** A value and the source of its last change; small enough for one lock-free atomic. */
struct alignas(8) NuvraModulatorValue
{
    int value = -1;
    NuvraValueChangeSource source = initialValue;
};

/** A modulator's value, with all else that a match reads and writes when a message sets it straight.

    The cells of all modulators lie side by side in one pool, two to a cache line: a panel of thousands of modulators
    is matched in a few hundred kilobytes, where a line inside each modulator's own memory would spread over as many
    pages. The processor that owns a cell is the only one that uses its fields.
*/
struct alignas(32) NuvraValueCell
{
    std::atomic<NuvraModulatorValue> value{NuvraModulatorValue{}};
    std::atomic<int> maxValue{127}, minValue{0};

    /** For the main and the controller message: up to three bytes that a match left to merge, the size above them;
        0 for none. Newer bytes replace older ones, which the same merge would overwrite.
    */
    std::array<std::atomic<std::uint32_t>, 2> waitingBytes{};

    /** The host parameter to tell of changes, or -1. */
    std::atomic<int> hostIndex{-1};
    std::atomic<bool> usesValueMap{false};

    /** A reverse expression, a value map or a from-MIDI hook is set: what a match does takes the long road. */
    std::atomic<bool> takesDetours{false};

    /** Raised before a match posts the asynchronous update, lowered when the update starts. */
    std::atomic<bool> updatePosted{false};

    /** A fresh cell from the pool, held for as long as this lives. Taking and returning one takes a short lock. */
    class Owned
    {
    public:
        Owned();
        ~Owned();

        NuvraValueCell& get() const { return cell; }

    private:
        NuvraValueCell& cell;

        Owned(const Owned&) = delete;
        Owned& operator=(const Owned&) = delete;
    };
};

static_assert(sizeof(NuvraValueCell) == 32);
static_assert(std::atomic<NuvraModulatorValue>::is_always_lock_free);
