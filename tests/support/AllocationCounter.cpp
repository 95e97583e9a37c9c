#include "support/TestSupport.h"

namespace
{
thread_local int allocations = 0;
}

// JUCE's containers call malloc directly, so replacing operator new would miss most of them. Sanitizers bring their
// own.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C"
{
    void* __libc_malloc(size_t);
    void* __libc_calloc(size_t, size_t);
    void* __libc_realloc(void*, size_t);
    void __libc_free(void*);

    [[gnu::visibility("default")]] void* malloc(size_t size)
    {
        ++allocations;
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
