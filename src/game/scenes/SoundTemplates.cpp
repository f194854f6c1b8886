/*
 * Sets up the game's sound objects from the clip names in the header. BuildSoundManager makes the
 * manager, gives it one child source per role, then fills in its clips through Load, which turns a
 * missing file into a warning and a null clip. Music is handed over by name only. BuildMusicButton
 * dresses an existing slot as the sound switch.
 */
#include "game/scenes/SoundTemplates.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/audio/MusicButton.h"
#include "game/audio/SoundManager.h"
#include "game/scenes/MenuButtonTemplates.h"
#include "game/widgets/SpriteLibrary.h"

namespace rivulet::game::SoundTemplates {
namespace {

// The result can be null, so whoever stores it must cope with an empty clip.
engine::AudioClipPtr Load(const char* name) {
    engine::AudioClipPtr clip = engine::AudioDevice::Current().LoadClip(name);
    if (!clip) engine::Log::Warning(std::string("audio: no clip \"") + name + "\"; its sound stays silent");
    return clip;
}

// A missing clip keeps its place (null, silent), so each star keeps its own chime.
template <size_t N> std::vector<engine::AudioClipPtr> LoadAll(const std::array<const char*, N>& names) {
    std::vector<engine::AudioClipPtr> clips;
    for (const char* name : names)
        clips.push_back(Load(name));
    return clips;
}

engine::AudioSource* AddSource(engine::GameObject& manager, const char* name) {
    return engine::GameObject::Create(name, &manager.transform)->AddComponent<engine::AudioSource>();
}

} // namespace

// Tap clips come first, then star clips, then the single effects and the music, 13 names in all.
// The last group is listed by hand, so a new constant in the header has to be added here too.
std::vector<std::string> AllClipNames() {
    std::vector<std::string> names(kTapClips.begin(), kTapClips.end());
    names.insert(names.end(), kStarClips.begin(), kStarClips.end());
    names.insert(names.end(),
                 {kWaterStreamClip, kWaterFallClip, kWinClip, kWindClip, kMenuMusic, kGameMusic});
    return names;
}

SoundManager* BuildSoundManager() {
    engine::GameObject* object = engine::GameObject::Create("SoundManager");
    auto* manager = object->AddComponent<SoundManager>();
    manager->EfxSource = AddSource(*object, "EfxSource");
    manager->MusicSource = AddSource(*object, "MusicSource");
    manager->ArcwaysSource = AddSource(*object, "ArcwaysSource");
    manager->WaterStreamSource = AddSource(*object, "WaterStreamSource");
    manager->WaterFallSource = AddSource(*object, "WaterFallSource");
    manager->WaterMillSource = AddSource(*object, "WaterMillSource");
    manager->OtherSource = AddSource(*object, "OtherSource");

    // If one of the four tap files is missing, this list shrinks to three. The star list below
    // keeps its length of three with a null in the gap, because there the position matters.
    manager->ArcwayTapClips = LoadAll(kTapClips);
    std::erase(manager->ArcwayTapClips, nullptr); // a tap picks among those there are
    manager->StarClips = LoadAll(kStarClips);
    manager->WaterStreamClip = Load(kWaterStreamClip);
    manager->WaterFallClip = Load(kWaterFallClip);
    manager->WinGameClip = Load(kWinClip);
    manager->WindShrtClip = Load(kWindClip);
    manager->menuMusicName = kMenuMusic;
    manager->gameMusicName = kGameMusic;
    return manager;
}

void BuildMusicButton(engine::GameObject& slot) {
    MenuButtonTemplates::BuildRoundButton(slot, "sound_on");
    auto* button = slot.AddComponent<MusicButton>();
    // The order is on, on pressed, off, off pressed. The round button is built first with the "on"
    // face.
    button->sprites = {SpriteLibrary::Get("sound_on"), SpriteLibrary::Get("sound_on_pressed"),
                       SpriteLibrary::Get("sound_off"), SpriteLibrary::Get("sound_off_pressed")};
}

} // namespace rivulet::game::SoundTemplates
