/*
 * Sorts exits into unit squares of the horizontal plane, so that they can be found by position
 * without a scan of the list. Build numbers the exits by their place in the list and files each
 * under its square. Loosen takes an exit out of the squares into a separate list, and Settle files
 * it again by its current position.
 */
#include "game/water/ExitIndex.h"

#include "engine/core/GameObject.h"
#include "game/board/ModuleConnector.h"

#include <algorithm>
#include <cmath>

namespace rivulet::game {

void ExitIndex::Build(const std::vector<engine::Ref<ModuleConnector>>& exits) {
    Clear();
    exits_ = exits;
    bucketOf_.assign(exits_.size(), 0);
    isLoose_.assign(exits_.size(), false);
    indexOf_.reserve(exits_.size());
    for (int candidate = 0; candidate < static_cast<int>(exits_.size()); ++candidate) {
        const ModuleConnector* exit = exits_[static_cast<std::size_t>(candidate)].get();
        // A null exit is skipped but keeps its number, so numbers still match places in the list.
        if (!exit) continue;
        // For a repeated exit, emplace keeps the first place.
        indexOf_.emplace(exit, candidate);
        Insert(candidate);
    }
}

void ExitIndex::Clear() {
    exits_.clear();
    indexOf_.clear();
    buckets_.clear();
    bucketOf_.clear();
    isLoose_.clear();
    loose_.clear();
}

int ExitIndex::IndexOf(const ModuleConnector* exit) const {
    auto found = indexOf_.find(exit);
    return found == indexOf_.end() ? -1 : found->second;
}

void ExitIndex::Loosen(const ModuleConnector* exit) {
    const int candidate = IndexOf(exit);
    if (candidate < 0 || isLoose_[static_cast<std::size_t>(candidate)]) return;
    Remove(candidate);
    isLoose_[static_cast<std::size_t>(candidate)] = true;
    loose_.push_back(candidate);
}

void ExitIndex::Settle(const ModuleConnector* exit) {
    const int candidate = IndexOf(exit);
    if (candidate < 0) return;
    if (isLoose_[static_cast<std::size_t>(candidate)]) {
        std::erase(loose_, candidate);
        isLoose_[static_cast<std::size_t>(candidate)] = false;
    } else {
        // Must precede Insert, which overwrites the remembered bucket.
        Remove(candidate);
    }
    Insert(candidate);
}

ExitIndex::BucketKey ExitIndex::KeyOf(glm::vec3 position) {
    // Floor keeps squares even across zero: -0.2 goes to -1, where a bare cast would give 0.
    return {static_cast<int>(std::floor(position.x)), static_cast<int>(std::floor(position.z))};
}

std::uint64_t ExitIndex::Pack(BucketKey key) {
    // Going through 32 bits stops a negative z from spreading its sign over x.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.x)) << 32) |
           static_cast<std::uint32_t>(key.z);
}

void ExitIndex::Insert(int candidate) {
    const ModuleConnector* exit = exits_[static_cast<std::size_t>(candidate)].get();
    if (!exit) return;
    const std::uint64_t bucket = Pack(KeyOf(exit->transform->Position()));
    buckets_[bucket].push_back(candidate);
    bucketOf_[static_cast<std::size_t>(candidate)] = bucket;
}

void ExitIndex::Remove(int candidate) {
    // Uses the remembered bucket, since the exit may have moved since it was filed.
    auto found = buckets_.find(bucketOf_[static_cast<std::size_t>(candidate)]);
    if (found == buckets_.end()) return;
    std::vector<int>& bucket = found->second;
    auto entry = std::find(bucket.begin(), bucket.end(), candidate);
    if (entry == bucket.end()) return;
    *entry = bucket.back();
    // The last entry has filled the gap, so a bucket's order is not kept.
    bucket.pop_back();
}

} // namespace rivulet::game
