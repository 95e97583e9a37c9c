#include "midi/NuvraModulatorValue.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace
{
/** Cells are handed out in creation order from blocks that are kept while the program (or the plug-in's module)
    runs, and reused once returned. So the cells of a panel lie close together, and a thread that touches one a
    moment too late still touches a cell.
*/
class CellPool
{
public:
    /** The module is going: its memory goes back unless some cell is still held (a static owner destroyed later
        then returns its cell into what stays).
    */
    ~CellPool()
    {
        std::unique_lock lock(state->mutex);
        if (state->held > 0)
            return;
        lock.unlock();
        delete state;
        state = nullptr;
    }

    NuvraValueCell& take()
    {
        if (state == nullptr) // only after the module's statics were destroyed
            state = new State();

        const std::scoped_lock lock(state->mutex);
        NuvraValueCell* cell = nullptr;
        ++state->held;

        if (!state->returned.empty())
        {
            cell = state->returned.back();
            state->returned.pop_back();
        }
        else
        {
            if (state->blocks.empty() || state->usedInLastBlock == cellsPerBlock)
            {
                state->blocks.push_back(std::make_unique<Block>());
                state->usedInLastBlock = 0;
            }
            cell = &(*state->blocks.back())[state->usedInLastBlock++];
        }
        return *new (cell) NuvraValueCell();
    }

    void giveBack(NuvraValueCell& cell)
    {
        const std::scoped_lock lock(state->mutex);
        --state->held;
        state->returned.push_back(&cell);
    }

private:
    static constexpr size_t cellsPerBlock = 1024;
    using Block = std::array<NuvraValueCell, cellsPerBlock>;

    struct State
    {
        std::mutex mutex;
        std::vector<std::unique_ptr<Block>> blocks;
        size_t usedInLastBlock = 0;
        std::vector<NuvraValueCell*> returned;
        size_t held = 0;
    };

    // On the heap, so that what the destructor keeps stays usable after it ran.
    State* state = new State();
};

CellPool& pool()
{
    static CellPool instance;
    return instance;
}
} // namespace

NuvraValueCell::Owned::Owned() : cell(pool().take()) {}

NuvraValueCell::Owned::~Owned()
{
    pool().giveBack(cell);
}
