/*
 * Tries the mixer on SDL's own choice of driver, then on SDL's "dummy" driver, and last falls back
 * to a RecordingAudioBackend, so the caller never gets null.
 */
#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"

namespace rivulet::engine {

std::unique_ptr<AudioBackend> OpenSoundOutput() {
    auto sound = MixerAudioBackend::Open();
    if (sound) return std::move(sound).value();
    Log::Warning("audio: no sound output (" + sound.error().message + "); the game runs silent");
    if (auto silent = MixerAudioBackend::Open({"dummy"})) return std::move(silent).value();
    return std::make_unique<RecordingAudioBackend>();
}

} // namespace rivulet::engine
