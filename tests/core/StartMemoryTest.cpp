#include "core/StartMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Resident kilobytes of the mapping that holds `address`, from /proc/self/smaps.
long residentKbAround(const void *address)
{
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            inside = wanted >= from && wanted < to;
            continue;
        }
        if (inside && line.rfind("Rss:", 0) == 0)
            return std::stol(line.substr(4));
    }
    return -1;
}

constexpr std::size_t kHeap = 4 * 1024 * 1024;

} // namespace

// The heap is grown and its pages are in memory before the start touches
// them, and blocks of a few megabytes (a window's picture buffer) come from
// those pages rather than a mapping of their own.
TEST(StartMemory, TheStartHeapIsGrownAndFilledAhead)
{
    void *before = std::malloc(64);
    const long residentBefore = residentKbAround(before);
    {
        std::jthread filling = pellor::prepareStartHeap(kHeap);
        ASSERT_TRUE(filling.joinable());
    }
    EXPECT_GE(residentKbAround(before) - residentBefore, long(kHeap / 1024) - 64);

    void *picture = std::malloc(2 * 1024 * 1024);
    EXPECT_EQ(residentKbAround(picture), residentKbAround(before)) << "served from the heap";
    std::free(picture);
    std::free(before);
}

TEST(StartMemory, AHelperThreadFillsItsOwnHeapAhead)
{
    pellor::prepareStartHeap(kHeap); // sets the thresholds a helper's heap follows
    long resident = -1;
    std::thread([&resident] {
        pellor::fillThreadHeapAhead(kHeap / 4);
        void *block = std::malloc(64);
        resident = residentKbAround(block);
        std::free(block);
    }).join();
    EXPECT_GE(resident, long(kHeap / 4 / 1024) - 64);
}
