#pragma once
// The game's sound manager as the start-up scene builds it, playing into a recording
// output that a test world advances: what was started (with the game time it started at)
// and what plays now. Every clip is made for the recorder, so no sound file is read and
// clip lengths are the test's to choose.

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/World.h"
#include "game/audio/SoundManager.h"
#include "game/scenes/SoundTemplates.h"

#include <memory>
#include <string>
#include <vector>

namespace rivulet::testing {

class SoundKit {
public:
    struct Started {
        std::string clip;
        std::string source;
        float volume;
        bool loop;
        double time;
    };

    explicit SoundKit(engine::World& world) : world_(world) {
        world_.AddSystem(&device);
        device.SetStartListener([this](const engine::SoundStarted& sound) {
            started.push_back({std::string(sound.clip), std::string(sound.source), sound.volume, sound.loop,
                               world_.time.time});
        });
    }
    ~SoundKit() { world_.RemoveSystem(&device); }
    SoundKit(const SoundKit&) = delete;
    SoundKit& operator=(const SoundKit&) = delete;

    engine::AudioClipPtr Clip(const std::string& name, float seconds = 1.0f) const {
        return std::make_shared<engine::AudioClip>(
            name, std::make_shared<engine::AudioSample>(recorder->Id(), seconds));
    }

    // The manager with every clip of the set made for the recorder, the music included (as
    // if its background load had finished); the load itself is put off out of reach.
    game::SoundManager* BuildManager() {
        namespace names = game::SoundTemplates;
        game::SoundManager* manager = names::BuildSoundManager();
        manager->ArcwayTapClips.clear();
        for (const char* tap : names::kTapClips)
            manager->ArcwayTapClips.push_back(Clip(tap, 0.2f));
        manager->StarClips.clear();
        for (const char* star : names::kStarClips)
            manager->StarClips.push_back(Clip(star, 1.5f));
        manager->WaterStreamClip = Clip(names::kWaterStreamClip, 8.0f);
        manager->WaterFallClip = Clip(names::kWaterFallClip, 6.0f);
        manager->WinGameClip = Clip(names::kWinClip, 2.5f);
        manager->WindShrtClip = Clip(names::kWindClip, 2.5f);
        manager->MenuMusic = Clip(names::kMenuMusic, 64.0f);
        manager->GameMusic = Clip(names::kGameMusic, 64.0f);
        manager->musicLoadDelay = 1e6f;
        return manager;
    }

    // The voice a source plays now (its clip, not its one-shots); null when silent.
    const engine::RecordingAudioBackend::Voice* PlayingOn(const engine::AudioSource* source) const {
        for (const auto& voice : recorder->Voices())
            if (source && source->IsPlaying() && source->Clip() && voice.clip == source->Clip()->Name() &&
                voice.loop == source->Loop())
                return &voice;
        return nullptr;
    }

    std::vector<std::string> StartedClips() const {
        std::vector<std::string> clips;
        for (const Started& sound : started)
            clips.push_back(sound.clip);
        return clips;
    }

    engine::RecordingAudioBackend* recorder = new engine::RecordingAudioBackend;
    engine::AudioDevice device{std::unique_ptr<engine::AudioBackend>(recorder)};
    std::vector<Started> started;

private:
    engine::World& world_;
};

} // namespace rivulet::testing
