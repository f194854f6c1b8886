#include "engine/app/FreedMemory.h"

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
