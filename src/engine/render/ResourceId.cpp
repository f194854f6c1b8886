/*
 * Collects the ids of destroyed resources until a backend takes them. All access goes through one
 * shared record under its mutex, and the number of living watches decides whether ids are kept at
 * all.
 */
#include "engine/render/ResourceId.h"

#include <mutex>
#include <utility>

namespace rivulet::engine {
namespace {

// Resources may be made and let go on a loading thread.
struct Retired {
    std::mutex mutex;
    int watchers = 0;
    std::vector<uint64_t> ids;
};

Retired& TheRetired() {
    static Retired retired;
    return retired;
}

} // namespace

void RetireResource(uint64_t id) {
    Retired& retired = TheRetired();
    const std::lock_guard lock(retired.mutex);
    // With nobody to take them the ids would pile up for the whole run.
    if (retired.watchers > 0) retired.ids.push_back(id);
}

std::vector<uint64_t> TakeRetiredResources() {
    Retired& retired = TheRetired();
    const std::lock_guard lock(retired.mutex);
    return std::exchange(retired.ids, {});
}

RetiredResourcesWatch::RetiredResourcesWatch() {
    Retired& retired = TheRetired();
    const std::lock_guard lock(retired.mutex);
    ++retired.watchers;
}

RetiredResourcesWatch::~RetiredResourcesWatch() {
    Retired& retired = TheRetired();
    const std::lock_guard lock(retired.mutex);
    // The last watch to go drops what was not taken; with two watches, the first one leaving
    // clears nothing.
    if (--retired.watchers == 0) retired.ids.clear();
}

} // namespace rivulet::engine
