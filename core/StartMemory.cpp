#include "core/StartMemory.h"

#include <dlfcn.h>
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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

// Writes to every page of the range without changing a byte. Where the host
// of a virtual machine keeps page tables of its own, a page the kernel has
// filled still traps to the host at its first touch (8 microseconds a page
// on the machines measured, against 15 for a page the kernel has not
// filled); a touch from any thread settles that for the whole process. An
// atomic "or" of zero cannot lose a store the owner makes to the same byte
// meanwhile. Elsewhere the touch is skipped.
void touch(char *from, char *to)
{
#if defined(__x86_64__) || defined(__i386__)
    for (char *page = from; page < to; page += kPage)
        asm volatile("lock orb $0, %0" : "+m"(*page));
#else
    (void)from;
    (void)to;
#endif
}

// Asks the kernel for every page of the range as if each had been written,
// and touches each. Contents do not change, so the owner may use the range
// meanwhile, as long as the range stays mapped.
void fill(Range range)
{
    for (char *slice = range.from; slice < range.to; slice += kSlice) {
        const std::size_t length = std::min(kSlice, std::size_t(range.to - slice));
        if (madvise(slice, length, MADV_POPULATE_WRITE) != 0)
            return; // not offered here: the pages come one touch at a time
        touch(slice, slice + length);
    }
}

} // namespace

std::jthread prepareStartHeap(std::size_t bytes)
{
    // Blocks up to twice the start's heap come from the heap rather than a
    // mapping of their own, and the top of the heap is given back only beyond
    // twice that again, so the grown range stays the heap's. Setting these
    // also fixes the allocator's thresholds, which it would otherwise raise by
    // itself as large blocks are freed. While the helper fills the range the
    // heap gives nothing back, or a range taken away under it would end the
    // program.
    const int trimThreshold = int(4 * bytes);
    mallopt(M_MMAP_THRESHOLD, int(2 * bytes));
    mallopt(M_TRIM_THRESHOLD, -1);
    const Range range = growHeap(bytes);
    if (range.to <= range.from) {
        mallopt(M_TRIM_THRESHOLD, trimThreshold);
        return {};
    }
    return std::jthread([range, trimThreshold] {
        fill(range);
        mallopt(M_TRIM_THRESHOLD, trimThreshold);
    });
}

std::jthread readCodeAhead(std::initializer_list<std::string_view> names)
{
    struct Object
    {
        std::string file;
        std::vector<Range> code;
    };
    struct Search
    {
        std::initializer_list<std::string_view> names;
        std::vector<std::pair<std::size_t, Object>> found; // rank in `names`, object
    } search{names, {}};
    dl_iterate_phdr(
        [](dl_phdr_info *info, std::size_t, void *data) -> int {
            auto *search = static_cast<Search *>(data);
            const std::string_view file = info->dlpi_name ? info->dlpi_name : "";
            const std::string_view base = file.substr(file.rfind('/') + 1);
            std::size_t rank = 0;
            for (const std::string_view name : search->names) {
                if (name.empty() ? file.empty() : base.find(name) != std::string_view::npos)
                    break;
                ++rank;
            }
            if (rank == search->names.size())
                return 0;
            Object object{std::string(file), {}};
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr) &segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X))
                    continue;
                const std::uintptr_t from = info->dlpi_addr + segment.p_vaddr;
                object.code.push_back({reinterpret_cast<char *>((from + kPage - 1) & ~(kPage - 1)),
                                       reinterpret_cast<char *>(from + segment.p_memsz)});
            }
            search->found.emplace_back(rank, std::move(object));
            return 0;
        },
        &search);
    std::stable_sort(search.found.begin(), search.found.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // A library read ahead stays loaded, so its code cannot go away under the
    // reading thread.
    std::vector<Range> code;
    for (const auto &[rank, object] : search.found) {
        if (!object.file.empty() && !dlopen(object.file.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
            continue;
        code.insert(code.end(), object.code.begin(), object.code.end());
    }
    if (code.empty())
        return {};
    return std::jthread([code = std::move(code)] {
        unsigned char sum = 0;
        for (const Range &range : code)
            for (const char *page = range.from; page < range.to; page += kPage)
                sum ^= *reinterpret_cast<const volatile unsigned char *>(page);
        asm volatile("" : : "r"(sum));
    });
}

void fillThreadHeapAhead(std::size_t bytes)
{
    const Range range = growHeap(bytes);
    if (range.to > range.from)
        fill(range);
}

} // namespace pellor
