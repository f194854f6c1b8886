#include "engine/app/FreedMemory.h"

// Any C library header defines __GLIBC__ where it applies; without one before the test
// below, the test fails everywhere and the calls silently do nothing.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rivulet::engine {

void ReturnLargeBlocksAtOnce() {
#if defined(__GLIBC__)
    constexpr int LargeBlock = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, LargeBlock);
#endif
}

void ReleaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace rivulet::engine
