#pragma once

#include <string>

/** The process's memory, read from the kernel: for tests of calls that must refuse a size before they allocate it.
    Linux hands out any size at once and kills the process only when the memory is touched, so such a test reads the
    address space rather than waiting for a crash, and bounds it so that a size that gets through fails at once.

    A program that uses these also has AddressSanitizer refuse any one allocation above 4 GiB with a report: under
    the sanitizer the address space cannot be bounded, its shadow memory takes terabytes of it. */
namespace MemoryBounds
{
/** Whether this build runs under AddressSanitizer. */
bool sanitized();

/** VmSize and VmRSS of /proc/self/status, in bytes, read from /proc/self/statm (the same two numbers, quicker). */
struct Use
{
    long long size = 0, resident = 0;
};
Use current();

/** While it lives, the process may take only the allowance more address space than when it was made: an allocation
    beyond fails (std::bad_alloc) instead of filling the machine. Does nothing under AddressSanitizer. */
class ScopedAddressSpaceBound
{
public:
    explicit ScopedAddressSpaceBound(long long allowance);
    ~ScopedAddressSpaceBound();

    /** Empty, or why the bound could not be set. */
    const std::string& getProblem() const noexcept { return problem; }

private:
    std::string problem;
    bool bounded = false;
    unsigned long long previous = 0;
};
} // namespace MemoryBounds
