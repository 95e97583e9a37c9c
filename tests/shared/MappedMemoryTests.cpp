/*
 * Checks the allocator that maps large blocks and takes small ones from the heap. The tests ask
 * the kernel through mincore which pages are present, and the C library through mallinfo2 how much
 * heap is in use. Blocks are released with the size they were allocated with, and isMapped tells
 * for a size which of the two ways applies. While a Keeping object lives, released mappings are
 * held for reuse up to a limit.
 */
#include "shared/NuvraMappedMemory.h"
#include "support/TestSupport.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
const size_t pageSize = (size_t) sysconf(_SC_PAGESIZE);

/** How many of the pages that the block covers are in memory; -1 when some of its range is not mapped. */
int numPresentPages(const void* block, size_t bytes)
{
    // mincore accepts only an address at the start of a page, so the block's address is rounded
    // down.
    auto* start = reinterpret_cast<unsigned char*>(reinterpret_cast<uintptr_t>(block) / pageSize * pageSize);
    // Rounding down lengthens the range: 100 bytes that begin 16 bytes into a page give a length
    // of 116.
    const auto length = (size_t) (static_cast<const unsigned char*>(block) + bytes - start);
    std::vector<unsigned char> present((length + pageSize - 1) / pageSize);
    // The call fails when part of the range is unmapped, which is how a released block shows.
    if (mincore(start, length, present.data()) != 0)
        return -1;
    // Only the lowest bit of each entry has a defined meaning.
    return (int) std::count_if(present.begin(), present.end(), [](unsigned char page) { return (page & 1) != 0; });
}

// With pages of 4096 bytes, 1 and 4096 both give 4096, and 4097 gives 8192.
size_t rounded(size_t bytes)
{
    return (bytes + pageSize - 1) / pageSize * pageSize;
}

size_t heapInUse()
{
    const auto info = mallinfo2();
    // Blocks that malloc maps by itself are counted in hblkhd and not in uordblks, so the sum is
    // needed to see a large heap block.
    return info.uordblks + info.hblkhd;
}
} // namespace

TEST(MappedMemory, BlocksOfEverySizeHoldEveryByteAndLargeOnesArePresentAtOnceAndGoneWhenReleased)
{
    constexpr size_t threshold = NuvraMappedMemory::smallestMapped;
    // The sizes lie on both sides of the threshold, and several end inside a page: 1 MiB and 3
    // bytes takes 257 pages of 4096 bytes.
    for (const size_t bytes : {size_t(1), size_t(4095), threshold - 1, threshold, threshold + 1, 3 * threshold + 5,
                               size_t(512 * 1024), size_t(1024 * 1024 + 3)})
    {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<unsigned char*>(NuvraMappedMemory::allocate(bytes));
        const auto numPages = (int) ((bytes + pageSize - 1) / pageSize);

        // Present before anything writes, so that a writer on the audio thread takes no page fault.
        if (NuvraMappedMemory::isMapped(bytes))
        {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % pageSize, 0u);
            EXPECT_EQ(numPresentPages(block, bytes), numPages);
        }

        // The pattern depends on the size as well as the index, so contents left from a block of
        // another size do not generally pass for it.
        for (size_t i = 0; i < bytes; ++i)
            block[i] = (unsigned char) (i * 7 + bytes);
        // Counting the wrong bytes gives one failure for a block instead of possibly a million.
        size_t numWrong = 0;
        for (size_t i = 0; i < bytes; ++i)
            numWrong += block[i] != (unsigned char) (i * 7 + bytes);
        EXPECT_EQ(numWrong, 0u);

        NuvraMappedMemory::release(block, bytes);
        if (NuvraMappedMemory::isMapped(bytes))
        {
            // The last page may hold just a few bytes of the block, so it is the one that a length
            // not rounded up would leave behind. No Keeping object lives here, so the mapping must
            // go at once.
            EXPECT_EQ(numPresentPages(block + (size_t) (numPages - 1) * pageSize, 1), -1) << "the last page is left";
        }
    }
    // Null is accepted, even with a size that would be mapped.
    NuvraMappedMemory::release(nullptr, 1024 * 1024);
}

TEST(MappedMemory, LargeBlocksLeaveTheHeapAloneAndSmallOnesComeFromIt)
{
    if (!NuvraMappedMemory::isMapped(1024 * 1024))
        GTEST_SKIP() << "this build keeps every block on the heap";
    if (underThreadSanitizer)
        GTEST_SKIP() << "the sanitizer's heap is not the one the statistics count";

    for (const auto& [bytes, fromHeap] : {std::pair{size_t(512 * 1024), false}, std::pair{size_t(8192), true}})
    {
        SCOPED_TRACE(bytes);
        const auto before = heapInUse();
        auto* block = NuvraMappedMemory::allocate(bytes);
        // Read before the release and before any expectation, so that the difference is due to the
        // block.
        const auto during = heapInUse();
        NuvraMappedMemory::release(block, bytes);

        // Other threads may allocate meanwhile, but not a block of that size.
        EXPECT_EQ(during >= before + bytes, fromHeap);
    }
}

TEST(MappedMemory, AVectorKeepsItsElementsAsItGrowsPastTheMappedSizeAndShrinksBack)
{
    // Growing and shrinking crosses between mapping and heap both ways: each block goes back where it came from.
    std::vector<int, NuvraMappedAllocator<int>> values;
    for (int i = 0; i < 100'000; ++i)
        values.push_back(i * 3);
    // Resizing alone keeps the capacity. Shrinking moves the ten values to a small block, and the
    // next push_back has to grow again.
    values.resize(10);
    values.shrink_to_fit();
    values.push_back(-1);

    const std::vector<int> expected{0, 3, 6, 9, 12, 15, 18, 21, 24, 27, -1};
    EXPECT_TRUE(std::equal(values.begin(), values.end(), expected.begin(), expected.end()));
}

TEST(MappedMemory, WhileKeptAReleasedMappingServesTheNextBlockOfItsSizeUpToTheLimitAndGoesWithTheLastKeeper)
{
    constexpr size_t bytes = 1024 * 1024 + 5;
    if (!NuvraMappedMemory::isMapped(bytes))
        GTEST_SKIP() << "this build keeps every block on the heap";

    std::vector<void*> blocks;
    {
        // Both objects live to the end of the scope, and the mappings must stay until the second
        // one is destroyed.
        const NuvraMappedMemory::Keeping keeping, alsoKeeping;

        auto* first = NuvraMappedMemory::allocate(bytes);
        std::memset(first, 0x5a, bytes);
        NuvraMappedMemory::release(first, bytes);
        auto* again = NuvraMappedMemory::allocate(bytes);
        EXPECT_EQ(again, first);
        EXPECT_EQ(numPresentPages(again, bytes), (int) (rounded(bytes) / pageSize));

        // A block of another size is mapped anew.
        auto* other = NuvraMappedMemory::allocate(2 * bytes);
        EXPECT_NE(other, first);
        NuvraMappedMemory::release(other, 2 * bytes);
        NuvraMappedMemory::release(again, bytes);

        // Two more blocks than the limit could hold, so that some releases must unmap.
        const int numBlocks = (int) (NuvraMappedMemory::mostKeptBytes / bytes) + 2;
        // All blocks are held at the same time before the first is released, so their addresses
        // differ.
        for (int i = 0; i < numBlocks; ++i)
            blocks.push_back(NuvraMappedMemory::allocate(bytes));
        for (auto* block : blocks)
            NuvraMappedMemory::release(block, bytes);

        // Whole pages count against the limit. With pages of 4 KiB, a limit of 16 MiB would leave
        // 14,675,968 bytes beside the other block, which is room for 13 blocks of 1,052,672.
        const auto numLeft =
            std::count_if(blocks.begin(), blocks.end(), [](void* block) { return numPresentPages(block, bytes) > 0; });
        // The other size is kept too.
        EXPECT_EQ(numLeft, (long) ((NuvraMappedMemory::mostKeptBytes - rounded(2 * bytes)) / rounded(bytes)));
    }

    EXPECT_TRUE(std::all_of(blocks.begin(), blocks.end(), [](void* block) { return numPresentPages(block, 1) == -1; }));
}
