#pragma once

#include <cstddef>

/** Large blocks as anonymous mappings of their own, every page present from the start: a panel's real-time queues,
    taken from the heap, had the audio thread fault their pages in one at a time as it first filled them.
*/
namespace NuvraMappedMemory
{
/** Blocks from this size on are mapped; smaller ones are left to the heap, for which they cost less. */
inline constexpr size_t smallestMapped = 64 * 1024;

/** Any size. Every page of a mapped block is present before it returns, as a heap block's would be, so that a writer
    on the audio thread never waits for the kernel to fault one in. Throws std::bad_alloc when there is no room.
*/
void* allocate(size_t bytes);

/** Takes back a block of allocate, of the size it was asked for. While a Keeping lives, up to mostKeptBytes of mappings
    are kept for the next blocks of their sizes; the rest go back to the system at once.
*/
void release(void* block, size_t bytes) noexcept;

/** Room that release keeps: a few panels' queues. */
inline constexpr size_t mostKeptBytes = 4 * 1024 * 1024;

/** Lets release keep mappings for as long as any of these lives: the panel that opens next takes the room of the one
    that closed, its pages present already, where a new mapping has the kernel clear every page again. The last one
    to go gives all kept back, before a host unloads the plug-in.
*/
class Keeping
{
public:
    Keeping();
    ~Keeping();

    Keeping(const Keeping&) = delete;
    Keeping& operator=(const Keeping&) = delete;
};

/** True when a block of the size is a mapping: never in an address-sanitized build, which keeps all on the heap. */
bool isMapped(size_t bytes);
} // namespace NuvraMappedMemory

/** For containers whose storage can reach the mapped sizes. Stateless: all of them share everything they take. */
template <typename T>
struct NuvraMappedAllocator
{
    using value_type = T;

    NuvraMappedAllocator() = default;
    template <typename U>
    NuvraMappedAllocator(const NuvraMappedAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count) { return static_cast<T*>(NuvraMappedMemory::allocate(count * sizeof(T))); }
    void deallocate(T* block, size_t count) noexcept { NuvraMappedMemory::release(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const NuvraMappedAllocator<U>&) const noexcept
    {
        return true;
    }
    template <typename U>
    bool operator!=(const NuvraMappedAllocator<U>&) const noexcept
    {
        return false;
    }
};
