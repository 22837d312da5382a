#include "core/StartMemory.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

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

// Kilobytes in all and resident of the code mappings of the files whose
// path contains `file`, from /proc/self/smaps.
std::pair<long, long> codeKb(const std::string &file)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    long size = 0, resident = 0;
    while (std::getline(smaps, line)) {
        std::istringstream head(line);
        std::string range, permissions, offset, device, inode, path;
        if (line.find('-') < line.find(' ') && head >> range >> permissions >> offset >> device >> inode) {
            head >> path;
            inside = permissions.find('x') != std::string::npos && path.find(file) != std::string::npos;
            continue;
        }
        if (inside && line.rfind("Size:", 0) == 0)
            size += std::stol(line.substr(5));
        if (inside && line.rfind("Rss:", 0) == 0)
            resident += std::stol(line.substr(4));
    }
    return {size, resident};
}

std::string programFile()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

constexpr std::size_t kHeap = 4 * 1024 * 1024;

} // namespace

// The heap is grown and its pages are in memory before the start touches
// them, and blocks of a few megabytes (a window's picture buffer) come from
// those pages rather than a mapping of their own.
TEST(StartMemory, TheStartHeapIsGrownAndFilledAhead)
{
    if (!pellor::test::aloneInProcess())
        return; // the heap must be as a start finds it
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

// Freeing enough at the top of the heap for it to give memory back, while
// the helper still fills the range, must not take the range away under it;
// once it is filled the heap gives memory back as before.
TEST(StartMemory, TheRangeStaysWhileItIsFilled)
{
    for (int round = 0; round < 4; ++round) {
        std::jthread filling = pellor::prepareStartHeap(kHeap);
        ASSERT_TRUE(filling.joinable());
        std::this_thread::sleep_for(std::chrono::milliseconds(round)); // at several points of the filling
        std::vector<void *> blocks;
        for (int i = 0; i < 6; ++i)
            blocks.push_back(std::malloc(kHeap * 3 / 2)); // under the mapping threshold: heap blocks
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
            std::free(*it);
    }
    // Filled, the heap gives its top back again.
    std::vector<void *> blocks;
    for (int i = 0; i < 6; ++i)
        blocks.push_back(std::malloc(kHeap * 3 / 2));
    const void *grown = sbrk(0);
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        std::free(*it);
    EXPECT_LT(sbrk(0), grown);
}

// Every page of the named libraries' code is in the process's page tables
// once the reading is done; the program itself is named by "".
TEST(StartMemory, TheCodeOfNamedLibrariesIsReadAhead)
{
    const struct
    {
        std::string_view name;
        std::string file;
    } cases[] = {{"libQt6Widgets", "/libQt6Widgets.so"}, {"", programFile()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name));
        std::jthread reading = pellor::readCodeAhead({"no-such-library", c.name});
        ASSERT_TRUE(reading.joinable());
        reading.join();
        const auto [size, resident] = codeKb(c.file);
        ASSERT_GT(size, 0);
        EXPECT_GE(resident, size - 4);
    }
    EXPECT_FALSE(pellor::readCodeAhead({"no-such-library"}).joinable());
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
