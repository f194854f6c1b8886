/*
 * Numbers backends from 1 with a process-wide atomic counter, so a source's initial backendId_ of
 * 0 matches none of them.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/AudioClip.h"

#include <atomic>

namespace rivulet::engine {
namespace {

std::atomic<uint64_t> nextBackendId{1};

} // namespace

AudioBackend::AudioBackend() : id_(nextBackendId++) {}

bool AudioBackend::Owns(const AudioClip& clip) const {
    return clip.Sample() && clip.Sample()->OwnerId() == id_;
}

} // namespace rivulet::engine
