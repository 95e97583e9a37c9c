#include "shared/NuvraMappedMemory.h"

#include <new>
#include <sys/mman.h>
#include <unistd.h>

// An address-sanitized build keeps every block on the heap, where the sanitizer watches its edges.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NUVRA_MAPS_NOTHING 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NUVRA_MAPS_NOTHING 1
#endif

namespace
{
size_t pageRounded(size_t bytes)
{
    static const auto pageSize = (size_t) sysconf(_SC_PAGESIZE);
    return (bytes + pageSize - 1) / pageSize * pageSize;
}
} // namespace

namespace NuvraMappedMemory
{
bool isMapped([[maybe_unused]] size_t bytes)
{
#ifdef NUVRA_MAPS_NOTHING
    return false;
#else
    return bytes >= smallestMapped;
#endif
}

void* allocate(size_t bytes)
{
    if (!isMapped(bytes))
        return ::operator new(bytes);

    // Populated at once: the kernel fills the pages in one call, where touching each would fault.
    auto* block =
        mmap(nullptr, pageRounded(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    return block;
}

void release(void* block, size_t bytes) noexcept
{
    if (block == nullptr)
        return;

    if (!isMapped(bytes))
        return ::operator delete(block, bytes);

    munmap(block, pageRounded(bytes));
}
} // namespace NuvraMappedMemory
