/*
 * Copies game state into the crash reporter's annotations as it changes. OnEnable subscribes to
 * the scene controller, the focus and the world's scene loads, and OnDisable undoes all three.
 * Both scene sources end in OnSceneLoaded, so a scene announced by both just has the same
 * annotations set again.
 */
#include "game/services/CrashReportMetadata.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/SceneController.h"
#include "game/progress/SaveManager.h"
#include "game/services/crash/CrashReporter.h"

namespace rivulet::game {
namespace {

const char* TrueOrFalse(bool value) {
    return value ? "True" : "False";
}

} // namespace

void CrashReportMetadata::OnEnable() {
    if (SceneController* controller = SceneController::Instance()) {
        // Remembered so that OnDisable unsubscribes from this same controller, whatever Instance()
        // returns by then.
        controller_ = controller;
        controller->AfterSceneLoad.Subscribe(this, &CrashReportMetadata::OnSceneLoaded);
    }
    focusSubscription_ =
        engine::Application::FocusChanged().Subscribe([this](bool focused) { OnApplicationFocus(focused); });
    loadSubscription_ = gameObject->GetWorld().scenes.Loaded.Subscribe([this](engine::Scene* scene) {
        // Its own scene is the long-lived one, loaded before anything happened in it.
        if (scene && scene != gameObject->GetScene()) OnSceneLoaded(scene->Name());
    });
}

void CrashReportMetadata::OnDisable() {
    if (SceneController* controller = controller_.get())
        controller->AfterSceneLoad.Unsubscribe(this, &CrashReportMetadata::OnSceneLoaded);
    controller_.Reset();
    engine::Application::FocusChanged().Unsubscribe(focusSubscription_);
    gameObject->GetWorld().scenes.Loaded.Unsubscribe(loadSubscription_);
}

void CrashReportMetadata::Start() {
    // The subscription reports only changes, so the present focus is written once here.
    OnApplicationFocus(engine::Application::IsFocused());
    SetCustomMetadata();
}

// Level and chapter are read from their managers at the time of the call, not taken from the
// scene. A missing loader or progress gives "0", so the annotation is still overwritten and no
// earlier scene's number remains.
void CrashReportMetadata::OnSceneLoaded(const std::string& scene) {
    CrashReporter::SetAnnotation(kScene, scene);
    const LevelLoader* loader = LevelLoader::Instance();
    CrashReporter::SetAnnotation(kLevel, std::to_string(loader ? loader->LevelNumber() : 0));
    const SaveManager* progress = SaveManager::Instance();
    CrashReporter::SetAnnotation(kChapter, std::to_string(progress ? progress->CurrentChapterNum() : 0));
}

void CrashReportMetadata::OnApplicationFocus(bool hasFocus) {
    CrashReporter::SetAnnotation(kFocus, TrueOrFalse(hasFocus));
}

void CrashReportMetadata::SetCustomMetadata() {
    // The cloud saves are a folder on this machine: always there to use.
    CrashReporter::SetAnnotation(kCloudSaves, TrueOrFalse(true));
}

} // namespace rivulet::game
