#include "engine/render/VisualChanges.h"

#include "engine/render/ResourceId.h"

#include <atomic>

namespace rivulet::engine::VisualChanges {
namespace {

// Atomic because resources may be prepared on a loading thread.
std::atomic<uint64_t>& Counter() {
    static std::atomic<uint64_t> counter{1};
    return counter;
}

} // namespace

void Mark() {
    Counter().fetch_add(1, std::memory_order_relaxed);
}
uint64_t Version() {
    return Counter().load(std::memory_order_relaxed);
}

} // namespace rivulet::engine::VisualChanges

namespace rivulet::engine {

uint64_t NextResourceId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

} // namespace rivulet::engine
