#include "engine/app/FreedMemory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RIVULET_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RIVULET_UNDER_ASAN 1
#endif

namespace rivulet::engine {
namespace {

// The sanitizer build skips the one test that reads it.
[[maybe_unused]] long ResidentKiB() {
    long pages = 0;
    long resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return -1;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(statm);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Small blocks freed under a block still in use stay with the C library, resident, until
// they are handed back: what a scene's building leaves behind.
TEST(FreedMemory, FreedSmallBlocksUnderOneStillInUseGoBackToTheSystem) {
#if !defined(__GLIBC__) || defined(RIVULET_UNDER_ASAN)
    GTEST_SKIP() << "only the GNU C library's own allocator can hand freed pages back";
#else
    constexpr size_t Block = 4096;
    constexpr size_t Count = 16 * 1024; // 64 MiB
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(Count);
    // Written and read back through volatile, so the compiler cannot leave the blocks out.
    for (size_t i = 0; i < Count; ++i) {
        blocks.emplace_back(new char[Block]);
        volatile char* bytes = blocks.back().get();
        for (size_t at = 0; at < Block; at += 512)
            bytes[at] = static_cast<char>(i);
    }
    // The last block, above all the others, stays in use.
    const std::unique_ptr<char[]> pin = std::move(blocks.back());
    blocks.clear();

    const long before = ResidentKiB();
    ReleaseFreedMemory();
    const long after = ResidentKiB();
    EXPECT_GT(before - after, 32 * 1024) << "resident " << before << " KiB before, " << after << " after";
#endif
}

} // namespace
} // namespace rivulet::engine
