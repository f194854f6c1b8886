#pragma once
// Where the exits of the board stand, for partner lookups that do not scan every exit.
//
// Exits are kept in a grid of one-unit buckets by their horizontal position; a lookup visits
// the 3 x 3 buckets around a point, which hold every exit that can lie within the partner
// distance (about 0.32) of it. Exits move only while their piece turns: those are taken out
// of the grid for the turn, checked at their current position on every lookup, and put back
// where the turn left them.
//
// The index never decides a lookup: it names the candidates by their place in the list it was
// built from, and the caller keeps the first match in that list's order.

#include "engine/core/Object.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace rivulet::game {

class ModuleConnector;

class ExitIndex {
public:
    // Indexes `exits` at their current positions; entry i of the list is candidate i.
    void Build(const std::vector<engine::Ref<ModuleConnector>>& exits);
    void Clear();

    // Candidate number of `exit`, or -1 when it was not in the list.
    int IndexOf(const ModuleConnector* exit) const;

    // The exit's position may change until Settle: it is checked where it stands at each lookup.
    void Loosen(const ModuleConnector* exit);
    // The exit has stopped moving: it is indexed where it stands now.
    void Settle(const ModuleConnector* exit);

    // Calls visit(i) for every candidate that may lie within the partner distance of
    // `position`, each once, in no particular order. Candidates whose exit has been
    // destroyed are still named; the caller skips them.
    template <class Visit> void ForEachCandidate(glm::vec3 position, Visit&& visit) const {
        const BucketKey centre = KeyOf(position);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                auto found = buckets_.find(Pack({centre.x + dx, centre.z + dz}));
                if (found == buckets_.end()) continue;
                for (int candidate : found->second)
                    visit(candidate);
            }
        for (int candidate : loose_)
            visit(candidate);
    }

private:
    struct BucketKey {
        int x;
        int z;
    };
    static BucketKey KeyOf(glm::vec3 position);
    static std::uint64_t Pack(BucketKey key);
    void Insert(int candidate);
    void Remove(int candidate);

    std::vector<engine::Ref<ModuleConnector>> exits_;
    std::unordered_map<const ModuleConnector*, int> indexOf_;
    std::unordered_map<std::uint64_t, std::vector<int>> buckets_;
    std::vector<std::uint64_t> bucketOf_; // by candidate: where it is filed while settled
    std::vector<bool> isLoose_;
    std::vector<int> loose_;
};

} // namespace rivulet::game
