#pragma once

#include <cstddef>

/** Large blocks as anonymous mappings of their own, so that neither taking nor freeing one passes through the heap.

    Glibc's malloc merges all its fast bins whenever a free leaves 64 KB or more in one piece, and the small allocations
    that follow then take its slow paths; a panel's real-time queues would set that off at every open and close.
*/
namespace NuvraMappedMemory
{
/** Blocks from this size on are mapped; smaller ones are left to the heap, for which they cost less. */
inline constexpr size_t smallestMapped = 64 * 1024;

/** Any size. Every page of a mapped block is present before it returns, as a heap block's would be, so that a writer
    on the audio thread never waits for the kernel to fault one in. Throws std::bad_alloc when there is no room.
*/
void* allocate(size_t bytes);

/** Takes back a block of allocate, of the size it was asked for. */
void release(void* block, size_t bytes) noexcept;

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
