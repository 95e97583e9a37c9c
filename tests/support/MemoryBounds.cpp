/*
 * Reads the process's memory use from the kernel and lowers the soft address-space limit while a
 * ScopedAddressSpaceBound lives. The constructor adds the allowance to the size that current()
 * reports, and the destructor restores the former soft limit.
 */
#include "support/MemoryBounds.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace MemoryBounds
{
#if defined(__SANITIZE_ADDRESS__)
#define NUVRA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NUVRA_ADDRESS_SANITIZER 1
#endif
#endif

bool sanitized()
{
#ifdef NUVRA_ADDRESS_SANITIZER
    return true;
#else
    return false;
#endif
}

Use current()
{
    // Opened once and kept; pread at offset 0 reads fresh numbers on each call without moving a
    // file position.
    static const int file = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    static const long long pageSize = sysconf(_SC_PAGESIZE);
    char text[128];
    const auto length = file >= 0 ? pread(file, text, sizeof(text) - 1, 0) : -1;
    if (length <= 0)
        return {};
    text[length] = 0;
    long long pages = 0, resident = 0;
    if (std::sscanf(text, "%lld %lld", &pages, &resident) != 2)
        return {};
    // The kernel counts in pages: with pages of 4096 bytes, 1000 pages become 4096000 bytes.
    return {pages * pageSize, resident * pageSize};
}

ScopedAddressSpaceBound::ScopedAddressSpaceBound(long long allowance)
{
    if (sanitized())
        return;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
    {
        problem = "the address space could not be read";
        return;
    }
    previous = limit.rlim_cur;
    // A soft limit above the hard one would be refused, so the hard one caps it.
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, static_cast<rlim_t>(current().size + allowance));
    bounded = setrlimit(RLIMIT_AS, &limit) == 0;
    if (!bounded)
        problem = "the address space could not be bounded";
}

ScopedAddressSpaceBound::~ScopedAddressSpaceBound()
{
    rlimit limit{};
    // Under the sanitizer, or when setting the bound failed, the limit was not changed and is left
    // alone.
    if (bounded && getrlimit(RLIMIT_AS, &limit) == 0)
    {
        limit.rlim_cur = static_cast<rlim_t>(previous);
        setrlimit(RLIMIT_AS, &limit);
    }
}
} // namespace MemoryBounds

// The AddressSanitizer runtime looks this function up by name at start-up.
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=4096";
}
