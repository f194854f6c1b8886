/*
 * Leads the player through the first chapter by pointing a hand at the next piece to turn, and
 * gives the same pointing as a hint in any level. Start settles the persistent flag, hides the
 * hand and subscribes; the clearing of the sky then starts a pulse and a routine that waits,
 * points and waits again. The routine and the hint share PointAtNextSection, which asks the board
 * for the piece and moves the one pointer there. The end of the level or a restart stops the
 * routine and hides the hand.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/PersistentKeys.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "game/board/AbstractCell.h"
#include "game/board/AbstractShape.h"
#include "game/board/BoardManager.h"
#include "game/board/Shape.h"
#include "game/core/ManagerInstance.h"
#include "game/core/PlayerSettings.h"
#include "game/flow/LevelLoader.h"
#include "game/lookups/Lookups.h"
#include "game/progress/SaveManager.h"
#include "game/progress/Tags.h"
#include "game/rules/GameManager.h"
#include "game/scenery/CloudsParticles.h"
#include "game/scenery/SceneryRest.h"
#include "game/tutorial/ShapeTutorialAnimator.h"
#include "game/tutorial/TutorialPointer.h"
#include "game/water/ConnectionManager.h"

namespace rivulet::game {
namespace {

ManagerInstance<TutorialManager> instance;

// Answers 0 without a save manager as well, which is also the guided chapter's number, so
// InGuidedChapter tests for the manager separately.
int CurrentChapter() {
    const SaveManager* progress = SaveManager::Instance();
    return progress ? progress->CurrentChapterNum() : 0;
}

} // namespace

TutorialManager* TutorialManager::Instance() {
    return instance.get();
}

// ---- the tutorial flag ----

bool TutorialManager::Tutorial() {
    return engine::PersistentKeys::GetInt(Tags::TUTORIAL, 1) == 1;
}

void TutorialManager::SetTutorial(bool on) {
    engine::PersistentKeys::SetInt(Tags::TUTORIAL, on ? 1 : 0);
}

bool TutorialManager::InGuidedChapter() const {
    return SaveManager::Instance() && CurrentChapter() == 0 && Tutorial();
}

int TutorialManager::LevelNumber() const {
    const LevelLoader* loader = LevelLoader::Instance();
    return loader ? loader->LevelNumber() : 0;
}

// ---- lifecycle ----

void TutorialManager::Awake() {
    instance.Claim(this);
}

void TutorialManager::OnDestroy() {
    instance.Release(this);
}

// The rules come first because Subscribe reads the flag they set, through InGuidedChapter.
void TutorialManager::Start() {
    ApplySetUpRules();
    HidePointer();
    Subscribe();
}

// No chapter data turns the flag on; a current chapter of 1 or more, or data for a second chapter,
// turns it off. With exactly one chapter and the player in chapter 0 the stored flag stays as it
// is.
void TutorialManager::ApplySetUpRules() const {
    const SaveManager* progress = SaveManager::Instance();
    if (!progress) return;
    const auto& chapters = progress->ChaptersData();
    if (!chapters || chapters->empty())
        SetTutorial(true); // a fresh player
    else if (progress->CurrentChapterNum() >= 1 || chapters->size() > 1)
        SetTutorial(false);
}

void TutorialManager::Subscribe() {
    // The level's end and restart put the hand away in every level, guided or not.
    if ((session_ = Session())) {
        session_->GameWinEvent.Subscribe(this, &TutorialManager::OnLevelEnded);
        session_->GameLoseEvent.Subscribe(this, &TutorialManager::OnLevelEnded);
        session_->RestartEvent.Subscribe(this, &TutorialManager::OnRestart);
    }
    // Outside the guided chapter sky_ and network_ stay empty, so neither the pulse nor the
    // pointing routine is started by the sky.
    if (!InGuidedChapter()) return;
    if ((sky_ = LevelSky())) sky_->SkyBecomeClear.Subscribe(this, &TutorialManager::OnSkyBecomeClear);
    if ((network_ = Network())) {
        network_->FinishRotateEvent.Subscribe(this, &TutorialManager::OnFinishRotateEvent);
        network_->WaterConnected.Subscribe(this, &TutorialManager::OnWaterConnected);
    }
}

void TutorialManager::Unsubscribe() {
    // Each reference is tested by itself, since Subscribe may have filled just some of them.
    if (GameManager* session = session_.get()) {
        session->GameWinEvent.Unsubscribe(this, &TutorialManager::OnLevelEnded);
        session->GameLoseEvent.Unsubscribe(this, &TutorialManager::OnLevelEnded);
        session->RestartEvent.Unsubscribe(this, &TutorialManager::OnRestart);
    }
    if (CloudsParticles* sky = sky_.get())
        sky->SkyBecomeClear.Unsubscribe(this, &TutorialManager::OnSkyBecomeClear);
    if (ConnectionManager* network = network_.get()) {
        network->FinishRotateEvent.Unsubscribe(this, &TutorialManager::OnFinishRotateEvent);
        network->WaterConnected.Unsubscribe(this, &TutorialManager::OnWaterConnected);
    }
    session_.Reset();
    sky_.Reset();
    network_.Reset();
}

void TutorialManager::OnDisable() {
    Unsubscribe();
    StopAllRoutines();
}

// ---- handlers ----

void TutorialManager::OnSkyBecomeClear() {
    // Asked again here, because the flag or the chapter may have changed since Start subscribed.
    if (!InGuidedChapter()) return;
    StartDesignatedPulse();
    ReplaceRoutine(pointing_, StartTutorialAnimation());
}

engine::Routine TutorialManager::StartTutorialAnimation() {
    // On level 2 the delay is 2 * 4 + 6 = 14 seconds, and it is fixed for the whole run of the
    // routine.
    const float delay = DelayFor(LevelNumber());
    // 1. Give the player a while to find the move on their own.
    co_await engine::Seconds{delay};
    // 2. A turn that has just ended may still be settling: ask twice before giving up.
    bool pointed = PointAtNextSection() || PointAtNextSection();
    // 3. Point again after every wait while a piece stands wrong. A game left alone is
    //    shown the move once; the next input brings the pointing back, after a wait.
    bool shownAtRest = SceneryRest::AtRest();
    // The first call that finds no section to point at ends the loop, and with it the routine.
    while (pointed) {
        co_await engine::Seconds{delay};
        // shownAtRest tells whether the game was already at rest at the previous pointing. If it
        // came to rest only after that, the hand points once more, the flag turns true, and the
        // next round waits here for input and then for a full delay.
        if (shownAtRest && SceneryRest::AtRest()) {
            co_await engine::WaitUntil{[] { return !SceneryRest::AtRest(); }};
            co_await engine::Seconds{delay};
        }
        shownAtRest = SceneryRest::AtRest();
        pointed = PointAtNextSection();
    }
    // 4. Every piece is in place.
    co_await engine::NextFrame{};
}

void TutorialManager::OnWaterConnected() {
    if (!InGuidedChapter()) return;
    // Stopping ends the pulse under way; disabling keeps StartDesignatedPulse from starting
    // another, as it asks IsEnabled.
    if (ShapeTutorialAnimator* pulse = DesignatedPulse()) {
        pulse->StopImmediatelyPulseAnimation();
        pulse->SetEnabled(false); // it does not pulse again in this level
    }
}

void TutorialManager::OnFinishRotateEvent(Shape*, RotationType) {}

void TutorialManager::OnLevelEnded() {
    StopPointing();
}

// The count is announced even if it was already 0, so listeners hear of each restart.
void TutorialManager::OnRestart() {
    StopPointing();
    hintsShown_ = 0;
    HintsShownChanged.Raise(hintsShown_);
}

void TutorialManager::StopPointing() {
    StopRoutine(pointing_);
    HidePointer();
}

// Follows the first designated index to its cell, the piece the cell holds, the piece's model and
// the animator on the model's object. Any missing link, or an index outside the board's list,
// gives null, and callers then do nothing.
ShapeTutorialAnimator* TutorialManager::DesignatedPulse() const {
    const BoardManager* board = BoardManager::Instance();
    if (!board || arcwayIndex.empty()) return nullptr;
    const int index = arcwayIndex.front();
    if (index < 0 || index >= static_cast<int>(board->boardCellList.size())) return nullptr;
    const engine::GameObject* cell = board->boardCellList[static_cast<std::size_t>(index)].get();
    const AbstractCell* holder = cell ? cell->GetComponent<AbstractCell>() : nullptr;
    const auto* piece = holder ? dynamic_cast<const Shape*>(holder->Piece()) : nullptr;
    const engine::MeshFilter* model = piece ? piece->meshFilter.get() : nullptr;
    return model ? model->gameObject->GetComponent<ShapeTutorialAnimator>() : nullptr;
}

void TutorialManager::StartDesignatedPulse() {
    ShapeTutorialAnimator* pulse = DesignatedPulse();
    if (pulse && pulse->IsEnabled() && !pulse->Pulsing()) pulse->StartPulseAnimation();
}

// ---- the hint on demand ----

bool TutorialManager::ShowHint() {
    const GameManager* session = Session();
    // Tested before pointing, so that a request made while play is not running neither moves the
    // hand nor counts.
    if (!session || !session->gameRunning()) return false;
    if (!PointAtNextSection()) return false;
    ++hintsShown_;
    HintsShownChanged.Raise(hintsShown_);
    return true;
}

bool TutorialManager::PointAtNextSection() {
    BoardManager* board = BoardManager::Instance();
    const engine::Transform* section = board ? board->GetNextSectionForHint() : nullptr;
    if (!section) return false;
    PointAt(*section);
    return true;
}

// The animation is rewound before it plays, so a hint given in the middle of a tap starts the tap
// over. The particle object is placed even under reduced motion, because the hand rides on it.
void TutorialManager::PointAt(const engine::Transform& section) {
    if (animation) {
        animation->Rewind();
        animation->Play();
    }
    if (engine::ParticleSystem* ps = tutorialPs.get()) {
        TutorialPointer::Place(*ps->transform, section.Position(), engine::Camera::Main());
        // The hand still taps; reduced motion bursts no sparkles.
        if (!PlayerSettings::ReducedMotion()) ps->Play();
    }
}

void TutorialManager::HidePointer() {
    if (animation) {
        // Sample applies the rewound pose while the clip can still be sampled; in the tap clip of
        // TutorialPointer the hand is fully clear at time 0. Stopping without it could leave the
        // hand visible in mid-tap.
        animation->Rewind();
        animation->Sample();
        animation->Stop();
    }
    // Clearing also removes sparkles already in the air, which would otherwise live out their
    // time.
    if (tutorialPs) tutorialPs->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
}

} // namespace rivulet::game
