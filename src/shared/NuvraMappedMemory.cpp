#include "shared/NuvraMappedMemory.h"

#include <array>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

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

/** Mappings released but kept for the next block of their size, while anybody keeps them. */
class KeptMappings
{
public:
    void addKeeper()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ++numKeepers;
    }

    void removeKeeper()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (--numKeepers > 0)
                return;
        }
        releaseAll();
    }

    void* take(size_t bytes)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (size_t i = 0; i < numKept; ++i)
            if (kept[i].bytes == bytes)
            {
                auto* block = kept[i].block;
                keptBytes -= bytes;
                kept[i] = kept[--numKept];
                return block;
            }
        return nullptr;
    }

    bool keep(void* block, size_t bytes)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (numKeepers == 0 || numKept == kept.size() || keptBytes + bytes > NuvraMappedMemory::mostKeptBytes)
            return false;

        kept[numKept++] = {block, bytes};
        keptBytes += bytes;
        return true;
    }

private:
    void releaseAll()
    {
        std::array<Mapping, maxKept> released;
        size_t numReleased;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            released = kept;
            numReleased = std::exchange(numKept, 0);
            keptBytes = 0;
        }

        for (size_t i = 0; i < numReleased; ++i)
            munmap(released[i].block, released[i].bytes);
    }

    struct Mapping
    {
        void* block;
        size_t bytes;
    };
    static constexpr size_t maxKept = 8;

    std::mutex mutex;
    std::array<Mapping, maxKept> kept{};
    size_t numKept = 0, keptBytes = 0;
    int numKeepers = 0;
};

KeptMappings& keptMappings()
{
    // Never destroyed: a queue of a static may come back after the statics' destructors. Not on the heap either: a
    // host that unloads the plug-in would leave the block behind with nothing pointing at it.
    alignas(KeptMappings) static unsigned char storage[sizeof(KeptMappings)];
    static auto& mappings = *new (storage) KeptMappings();
    return mappings;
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

    const auto mappedBytes = pageRounded(bytes);
    if (auto* block = keptMappings().take(mappedBytes))
        return block;

    // Populated at once: the kernel fills the pages in one call, where touching each would fault.
    auto* block = mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    return block;
}

void release(void* block, size_t bytes) noexcept
{
    if (block == nullptr)
        return;

    if (!isMapped(bytes))
    {
        // Unsized: clang declares the sized form only with sized deallocation turned on.
        ::operator delete(block);
        return;
    }

    const auto mappedBytes = pageRounded(bytes);
    if (!keptMappings().keep(block, mappedBytes))
        munmap(block, mappedBytes);
}

Keeping::Keeping()
{
    keptMappings().addKeeper();
}

Keeping::~Keeping()
{
    keptMappings().removeKeeper();
}
} // namespace NuvraMappedMemory
