#pragma once
// The clips a device has made, by name, so that asking twice decodes once. Engine-internal
// to the audio folder: AudioDevice owns one, background requests add to it.

#include "engine/audio/AudioClip.h"

#include <map>
#include <string>
#include <string_view>

namespace rivulet::engine {

class AudioClipCache {
public:
    // Null when the name was never loaded.
    AudioClipPtr Find(std::string_view name) const {
        const auto found = clips_.find(name);
        return found != clips_.end() ? found->second : nullptr;
    }
    // Keeps the first clip made under a name: a clip already handed out stays the one.
    AudioClipPtr Add(AudioClipPtr clip) {
        auto [entry, added] = clips_.try_emplace(clip->Name(), clip);
        return entry->second;
    }

private:
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
};

} // namespace rivulet::engine
