#pragma once
// Identities of render resources (meshes, materials, textures): unique for the run, so
// the backend can key its GPU copies by them without holding the resources.
//
// A backend's copies may outlive their resources; so that they go with them, meshes and
// textures retire their ids when destroyed, and a backend that keeps copies takes the
// retired ids every frame. Ids are recorded only while such a backend watches.

#include <cstdint>
#include <vector>

namespace rivulet::engine {

uint64_t NextResourceId();

void RetireResource(uint64_t id);
// The ids retired since the last call.
std::vector<uint64_t> TakeRetiredResources();

// Held by a backend that keeps copies, for as long as it does.
class RetiredResourcesWatch {
public:
    RetiredResourcesWatch();
    ~RetiredResourcesWatch();
    RetiredResourcesWatch(const RetiredResourcesWatch&) = delete;
    RetiredResourcesWatch& operator=(const RetiredResourcesWatch&) = delete;
};

} // namespace rivulet::engine
