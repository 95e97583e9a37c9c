/*
 * Counts the heap calls that a function makes on its own thread. Sanitizer hooks, or replacements
 * of malloc, calloc, realloc and free, add to one thread-local counter, and countAllocations
 * returns how far it moved while the function ran. Frees of a real block count too, so allocating
 * one block and freeing it gives 2.
 */
#include "support/TestSupport.h"

namespace
{
thread_local int allocations = 0;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define NUVRA_SANITIZED 1
#endif
#elif defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NUVRA_SANITIZED 1
#endif

// JUCE's containers call malloc directly, so replacing operator new would miss most of them. Sanitizers bring their
// own malloc, and tell hooks about each call instead.
#ifdef NUVRA_SANITIZED
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));

namespace
{
// The variable exists for its initialiser, which installs the hooks during static initialisation.
[[maybe_unused]] const bool hooksInstalled = __sanitizer_install_malloc_and_free_hooks(
    [](const volatile void*, size_t) { ++allocations; },
    [](const volatile void* block) { allocations += block != nullptr ? 1 : 0; });
}
#else
extern "C"
{
    void* __libc_malloc(size_t);
    void* __libc_calloc(size_t, size_t);
    void* __libc_realloc(void*, size_t);
    void __libc_free(void*);

    [[gnu::visibility("default")]] void* malloc(size_t size)
    {
        ++allocations;
        // The allocator's internal entry point does the work; calling malloc here would recurse
        // without end.
        return __libc_malloc(size);
    }

    [[gnu::visibility("default")]] void* calloc(size_t count, size_t size)
    {
        ++allocations;
        return __libc_calloc(count, size);
    }

    [[gnu::visibility("default")]] void* realloc(void* block, size_t size)
    {
        ++allocations;
        return __libc_realloc(block, size);
    }

    [[gnu::visibility("default")]] void free(void* block)
    {
        // Freeing a null pointer gives nothing back, so it is not counted.
        allocations += block != nullptr ? 1 : 0;
        __libc_free(block);
    }
}
#endif

int countAllocations(const std::function<void()>& function)
{
    const int before = allocations;
    function();
    return allocations - before;
}
