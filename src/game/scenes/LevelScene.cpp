#include "game/scenes/LevelScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/SoundManager.h"
#include "game/board/AfterRotateDust.h"
#include "game/board/BoardBatching.h"
#include "game/board/BoardManager.h"
#include "game/flow/LevelLoader.h"
#include "game/hud/ModePanel.h"
#include "game/keyboard/BoardFocus.h"
#include "game/rules/GameManager.h"
#include "game/scenery/SeasonalSun.h"
#include "game/scenery/SeasonsManager.h"
#include "game/scenes/BoardCamera.h"
#include "game/scenes/BoardMaterials.h"
#include "game/scenes/BoardPlinth.h"
#include "game/scenes/BoardTemplates.h"
#include "game/scenes/LevelEnvironments.h"
#include "game/scenes/LevelFrame.h"
#include "game/scenes/LevelOverlay.h"
#include "game/scenes/LevelSceneRules.h"
#include "game/scenes/LevelStandIn.h"
#include "game/scenes/ModelsDecor.h"
#include "game/scenes/Palette.h"
#include "game/scenes/PlainGround.h"
#include "game/scenes/SceneryMaterials.h"
#include "game/scenes/SnowLook.h"
#include "game/scenes/SoundTemplates.h"
#include "game/scenes/SprayLook.h"
#include "game/tutorial/TutorialAsset.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPointer.h"
#include "game/water/ConnectionManager.h"

namespace rivulet::game::LevelScene {
namespace {

using engine::GameObject;

constexpr float kGroundSize = 80.0f;
constexpr glm::vec2 kSnowArea{30.0f, 20.0f};
constexpr float kSnowHeight = 4.5f;

// Called only while there is no main camera. The camera gets no position here; BoardCamera is
// handed the board to work from.
void AddCamera(BoardManager& board) {
    GameObject* object = GameObject::Create("Main Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetClipPlanes(0.3f, 120.0f);
    camera->SetBackgroundColor(Palette::kSky);
    object->AddComponent<BoardCamera>()->board = &board;
}

void AddSunAndGround() {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform.SetEulerAngles(kSunAngles);
    auto* light = sun->AddComponent<engine::Light>();
    light->SetShadowStrength(0.6f);
    sun->AddComponent<SeasonalSun>();

    GameObject* ground = GameObject::Create("Ground");
    // The ground lies the plinth's depth below zero, and the snow below is given the same height.
    // Move both together, or the snow no longer matches the ground.
    ground->transform.SetPosition({0.0f, -BoardPlinth::kDepth, 0.0f});
    ground->AddComponent<engine::MeshFilter>()->SetSharedMesh(
        ModelsDecor::Ground({kGroundSize, kGroundSize}));
    auto* renderer = ground->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(SceneryMaterials::Ground());
    renderer->SetCastShadows(false);
    ground->AddComponent<PlainGround>();
    // The snow of the snowy seasons, over everything the level's view takes in.
    SnowLook::Build(glm::vec3(0.0f, -BoardPlinth::kDepth, 0.0f), kSnowArea, kSnowHeight);
}

// The plinth is an object of its own, not a child of the board, and knows the board only through
// its pointer. The cell templates are set here, before anything loads a level into the board.
BoardManager* AddBoard() {
    GameObject* object = GameObject::Create("Board");
    auto* board = object->AddComponent<BoardManager>();
    board->cellTemplate = BoardTemplates::InnerCell();
    board->borderCellTemplate = BoardTemplates::BorderCell();
    object->AddComponent<BoardBatching>()->boardManager = board;
    GameObject* plinth = GameObject::Create("Plinth");
    plinth->AddComponent<BoardPlinth>()->board = board;
    return board;
}

// A rate of zero means no steady stream: the dust comes as a burst of 16 particles. Without
// gravity the puff spreads from its sphere instead of falling. AfterRotateDust holds the particle
// system, and the caller hands the effect to the water network.
AfterRotateDust* AddDust() {
    SprayLook dust;
    dust.lifetime = {0.35f, 0.6f};
    dust.speed = {0.3f, 0.7f};
    dust.size = {0.06f, 0.12f};
    dust.gravity = 0.0f;
    dust.color = {0.93f, 0.86f, 0.72f, 0.7f};
    dust.shape = engine::ParticleShape::Sphere;
    dust.radius = 0.45f;
    dust.rate = 0.0f;
    dust.burst = 16;
    GameObject* object = GameObject::Create("Dust");
    engine::ParticleSystem* puff = AddSpray(*object, dust);
    auto* effect = object->AddComponent<AfterRotateDust>();
    effect->ps = puff;
    return effect;
}

// The tutorial with its pointer; the guided chapter's levels designate a piece to pulse.
void AddTutorial() {
    const TutorialPointer::Parts pointer = TutorialPointer::Build();
    auto* tutorial = GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
    tutorial->tutorialPs = pointer.sparkles;
    tutorial->animation = pointer.tap;
    // There is no loader when the scene is opened on its own. In that case, and in chapters other
    // than 0, arcwayIndex keeps its default.
    const LevelLoader* loader = LevelLoader::Instance();
    if (loader && loader->CurrentChapterNum() == 0)
        tutorial->arcwayIndex = TutorialAsset::Load().ArcwayIndexOf(loader->LevelNumber());
}

// The order follows what each step needs. The overlay takes the session from the playfield, and
// the frame takes the finished overlay together with the mode panel, which BuildPlayfield has made
// through AddRulesToLevelScene. Looking the panel up before the playfield exists would not find
// this scene's panel.
void Build(engine::Scene&) {
    const Playfield playfield = BuildPlayfield();
    AddTutorial();
    // The back, undo and hint buttons and the end-of-level dialog, which becomes the session's.
    const LevelOverlay::Parts overlay = LevelOverlay::Build(playfield.session);
    GameObject::Create("Keyboard focus")->AddComponent<BoardFocus>()->board = playfield.board;
    // What the start-up scene's camera keeps in view.
    LevelFrame::Build(*playfield.board, overlay, engine::World::Current().FindObjectOfType<ModePanel>(true));
}

} // namespace

Playfield BuildPlayfield(bool designRoom) {
    // Register does this too, but a caller can build a playfield without it, so registering the
    // templates more than once has to stay harmless. AddBoard below asks for the cell templates.
    BoardTemplates::RegisterAll();
    // The season's looks apply before anything of the level is drawn.
    SeasonsManager::Instance();
    BoardManager* board = AddBoard();
    // A start-up scene already holds the camera and moves it between its poses; it holds
    // the sound manager too.
    if (!engine::Camera::Main()) AddCamera(*board);
    if (!SoundManager::Instance()) SoundTemplates::BuildSoundManager();
    AddSunAndGround();

    // The network gets its dust effect as it is created, and is fetched again from its object for
    // the returned Playfield.
    GameObject* network = GameObject::Create("ConnectionManager");
    network->AddComponent<ConnectionManager>()->dust = AddDust();

    GameObject* session = GameObject::Create("GameManager");
    auto* manager = session->AddComponent<GameManager>();
    // The session receives its board and its design room mark before the rules are added, so
    // whatever the rules set up finds both in place.
    manager->BoardScript = board;
    manager->SetIsGenerationRoom(designRoom);
    AddRulesToLevelScene(*manager);

    GameObject* standIn = GameObject::Create("LevelStandIn");
    standIn->AddComponent<LevelStandIn>()->board = board;
    return {board, network->GetComponent<ConnectionManager>(), manager};
}

void Register(engine::SceneManager& scenes) {
    BoardTemplates::RegisterAll();
    LevelEnvironments::RegisterAll();
    scenes.Register(kName, Build);
}

} // namespace rivulet::game::LevelScene
