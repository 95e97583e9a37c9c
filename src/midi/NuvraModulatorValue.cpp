#include "midi/NuvraModulatorValue.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace
{
/** Cells are handed out in creation order from blocks that are never given back, and reused once returned. So the
    cells of a panel lie close together, and a thread that touches one a moment too late still touches a cell.
*/
class CellPool
{
public:
    NuvraValueCell& take()
    {
        const std::scoped_lock lock(mutex);
        NuvraValueCell* cell = nullptr;

        if (!returned.empty())
        {
            cell = returned.back();
            returned.pop_back();
        }
        else
        {
            if (blocks.empty() || usedInLastBlock == cellsPerBlock)
            {
                blocks.push_back(std::make_unique<Block>());
                usedInLastBlock = 0;
            }
            cell = &(*blocks.back())[usedInLastBlock++];
        }
        return *new (cell) NuvraValueCell();
    }

    void giveBack(NuvraValueCell& cell)
    {
        const std::scoped_lock lock(mutex);
        returned.push_back(&cell);
    }

private:
    static constexpr size_t cellsPerBlock = 1024;
    using Block = std::array<NuvraValueCell, cellsPerBlock>;

    std::mutex mutex;
    std::vector<std::unique_ptr<Block>> blocks;
    size_t usedInLastBlock = 0;
    std::vector<NuvraValueCell*> returned;
};

CellPool& pool()
{
    // Never destroyed: a modulator that some static owner destroys at exit still returns its cell.
    static auto* const instance = new CellPool();
    return *instance;
}
} // namespace

NuvraValueCell::Owned::Owned() : cell(pool().take()) {}

NuvraValueCell::Owned::~Owned()
{
    pool().giveBack(cell);
}
