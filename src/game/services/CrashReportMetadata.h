#pragma once
// Keeps the crash reporter's annotations current: after every scene load the scene's name
// ("scene"), the level number ("level") and the current chapter ("chapter"); whenever the
// window gains or loses the focus, "application_has_focus" ("True" or "False"). The start
// sets the focus and SetCustomMetadata notes whether the cloud-save service is supported
// ("google_play_games_supported"). The scene controller announces only the scenes it
// switches to, so the scene the game opens with is taken from the scene loads themselves.
//
// Lives in the start-up scene, made after the scene controller whose loads it follows.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <string>

namespace rivulet::game {

class SceneController;

class CrashReportMetadata : public engine::Behaviour {
public:
    static constexpr const char* kScene = "scene";
    static constexpr const char* kLevel = "level";
    static constexpr const char* kChapter = "chapter";
    static constexpr const char* kFocus = "application_has_focus";
    static constexpr const char* kCloudSaves = "google_play_games_supported";

    void OnSceneLoaded(const std::string& scene);
    void OnApplicationFocus(bool hasFocus);
    void SetCustomMetadata();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Ref<SceneController> controller_;
    uint64_t focusSubscription_ = 0;
    uint64_t loadSubscription_ = 0;
};

} // namespace rivulet::game
