#include "core/StartMemory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14; an older kernel refuses it
#endif

namespace pellor {

namespace {

constexpr std::uintptr_t kPage = 4096;
// Filled a slice at a time, so that the main thread's own calls that change
// the address space (loading a library, mapping a file) never wait long.
constexpr std::size_t kSlice = 64 * 1024;

struct Range
{
    char *from = nullptr;
    char *to = nullptr;
};

// Takes `bytes` of the calling thread's heap and gives them back at once:
// the heap then reaches past them, and the pages of the range are those its
// next allocations are served from.
Range growHeap(std::size_t bytes)
{
    void *block = std::malloc(bytes);
    if (!block)
        return {};
    // The compiler may drop an allocation that is freed unused; this one is
    // made for what it does to the heap.
    asm volatile("" : : "r"(block) : "memory");
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    Range range{reinterpret_cast<char *>((start + kPage - 1) & ~(kPage - 1)),
                reinterpret_cast<char *>((start + bytes) & ~(kPage - 1))};
    std::free(block);
    return range;
}

// Asks the kernel for every page of the range as if each had been written.
// Contents do not change, so the owner may use the range meanwhile.
void fill(Range range)
{
    for (char *slice = range.from; slice < range.to; slice += kSlice) {
        if (madvise(slice, std::min(kSlice, std::size_t(range.to - slice)), MADV_POPULATE_WRITE) != 0)
            return; // not offered here: the pages come one touch at a time
    }
}

} // namespace

std::jthread prepareStartHeap(std::size_t bytes)
{
    // Blocks up to twice the start's heap come from the heap rather than a
    // mapping of their own, and the top of the heap is given back only beyond
    // twice that again, so the grown range stays the heap's. Setting these
    // also fixes the allocator's thresholds, which it would otherwise raise by
    // itself as large blocks are freed.
    mallopt(M_MMAP_THRESHOLD, int(2 * bytes));
    mallopt(M_TRIM_THRESHOLD, int(4 * bytes));
    const Range range = growHeap(bytes);
    if (range.to <= range.from)
        return {};
    return std::jthread([range] { fill(range); });
}

void fillThreadHeapAhead(std::size_t bytes)
{
    const Range range = growHeap(bytes);
    if (range.to > range.from)
        fill(range);
}

} // namespace pellor
