#pragma once
// Switches the content scene ("Menu" or "LevelScene") that sits beside the start-up
// scene, behind a full-screen fader, and decides what the game opens when it starts.
//
// A switch (FadeAndSwitchScenes): fade to opaque; BeforeSceneUnload with the leaving
// scene's name; unload it; the loading hook prepares the next scene's data; load the
// next scene beside the start-up scene and make it active; AfterSceneLoad with its name;
// fade back in. A request made while another switch is under way waits for it to load its
// scene and then runs (the latest one, if several came), so that Back is never lost; one for
// the scene the switch is already heading to is dropped. A request during a fade that is
// not a switch's (a restart's) takes the fader over at once.
//
// Start: the session count goes up by one and the fader turns opaque; the very first
// start of an install opens FirstStartSceneName (the first level) straight away, every
// later one StartingSceneName (the menu). Neither start-up load raises AfterSceneLoad.
// A start told what to open (the command line's --scene or --level, ChooseStart) opens
// that instead, and a level it names is opened as a tap on its menu button opens it.
//
// One instance lives for the whole run; a second one destroys its own object.
//
// Sections: instance and events, settings, scene changes, fades, start-up.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/flow/SceneLoadingHook.h"

#include <memory>
#include <optional>
#include <string>

namespace rivulet::engine {
class CanvasGroup;
class Scene;
class UiText;
} // namespace rivulet::engine

namespace rivulet::game {

class CameraMan;

class SceneController : public engine::Behaviour {
public:
    // ---- instance and events ----
    // Null until one is created and after it is destroyed.
    static SceneController* Instance();
    static void SetInstance(SceneController* controller);

    // Raised with the name of the scene about to be unloaded.
    engine::Event<const std::string&> BeforeSceneUnload;
    // Raised with the name of the scene that has just been loaded by a switch.
    engine::Event<const std::string&> AfterSceneLoad;
    // Run and awaited between the unload and the load of every switch, and before the
    // first-start load.
    SceneLoadingHook SceneLoadingInProgressEvent;

    // ---- settings (set by the scene builder) ----
    // The full-screen fader: alpha 0 clear, 1 opaque; it blocks pointers while it fades.
    engine::Ref<engine::CanvasGroup> FaderCanvasGroup;
    // Seconds for a full fade from 0 to 1 or back; a partial fade takes its share.
    float FadeDuration = 1.0f;
    std::string StartingSceneName = "Menu";
    std::string FirstStartSceneName = "LevelScene";
    engine::Ref<CameraMan> cameraMan;
    // The loading texts. Both are optional: without them a load shows no progress.
    // They show only during the first load after start and are switched off after it.
    engine::Ref<engine::UiText> progressText;
    engine::Ref<engine::UiText> loadingTitle;

    // True while a fade runs.
    bool isFading() const { return runningFades_ > 0; }
    // True from a switch's start until its new scene has loaded (the fade back in follows).
    bool Switching() const { return switching_; }
    // The scene the switch under way is heading to; empty when none is.
    const std::string& SwitchTarget() const { return target_; }

    // ---- scene changes ----
    // Starts FadeAndSwitchScenes, or, while another switch is under way, keeps the request
    // until that switch has loaded its scene; a request for the scene that switch is heading
    // to is dropped without a message.
    void FadeAndLoadScene(std::string sceneName);
    engine::Routine FadeAndSwitchScenes(std::string sceneName);
    // Loads `sceneName` beside the start-up scene, shows the progress, and makes it the
    // active scene when it is in.
    engine::Routine LoadSceneAndSetActive(std::string sceneName);
    // The scene-loaded notification while a load runs: activates the scene being loaded
    // and starts fading in. Other scenes loaded meanwhile are left as they are.
    void ActivateScene(engine::Scene* scene);
    // Called by the loading hook while it runs: the switch (or first-start load) that is
    // under way opens `sceneName` instead of the scene it was asked for.
    void RedirectLoad(std::string sceneName);

    // "Loading " and the whole percentage of a load's progress; the platform reports 0.9
    // once the data are in, so 0.9 and above read 100.
    static std::string LoadingText(float progress);

    // ---- fades ----
    // Moves the fader's alpha to `finalAlpha` at FadeDuration per full fade. A newer fade
    // takes the fader over: an older one still running ends at its next step without
    // moving it, so two fades never add up to double speed.
    engine::Routine Fade(float finalAlpha);
    // Waits `duration` seconds, then fades.
    engine::Routine FadingWithWaitRoutine(float finalAlpha, float duration);
    void FadingWithWait(float finalAlpha, float duration);

    // ---- start-up ----
    // The first start of an install: clouds in, the first level's data, the level scene,
    // then the camera's framing 0.2 s later.
    engine::Routine FirstStartLoading();

    // What a start opens instead of its own choice: a scene by name, or level `level` of
    // `chapter` through the level loader (StartLevel), with the switch and everything it
    // tells its listeners. An install's due first start stays due for the next start.
    struct StartChoice {
        std::string scene;
        int chapter = 0;
        int level = 0;
    };
    // Before the controller starts; a later call does nothing.
    void ChooseStart(StartChoice choice) { startChoice_ = std::move(choice); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine StartSequence();
    engine::Routine OpenChosenStart(StartChoice choice);
    std::string TakeRedirect(std::string sceneName);
    void ShowProgress(const std::string& text);
    void HideLoadingTexts();
    void SetFaderAlpha(float alpha);
    void SetFaderBlocking(bool blocking);
    float FaderAlpha() const;

    struct FadeCount;

    int runningFades_ = 0;
    uint64_t fadeGeneration_ = 0;
    std::optional<std::string> redirect_;
    std::string loading_; // the scene LoadSceneAndSetActive waits for
    bool switching_ = false;
    std::string target_;                 // where the switch under way goes
    std::optional<std::string> pending_; // asked for during that switch
    std::optional<StartChoice> startChoice_;
};

} // namespace rivulet::game
