// The guided chapter on a headless board: who gets the tutorial, when the hand points and
// at what, that one pointing routine runs however often the sky clears, the designated
// piece's pulse, the hint on demand and the menu's hint.

#include "game/board/BoardKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/PersistentKeys.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Animation.h"
#include "engine/render/DrawItem.h"
#include "engine/render/FrameAssembler.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BoardManager.h"
#include "game/board/Shape.h"
#include "game/core/MaterialLibrary.h"
#include "game/core/RecordNames.h"
#include "game/core/Style.h"
#include "game/flow/LevelLoader.h"
#include "game/hud/HintControl.h"
#include "game/progress/SaveManager.h"
#include "game/progress/Tags.h"
#include "game/rules/GameManager.h"
#include "game/scenery/SceneryRest.h"
#include "game/scenes/BoardMaterials.h"
#include "game/tutorial/ShapeTutorialAnimator.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMenu.h"
#include "game/tutorial/TutorialPointer.h"
#include "game/water/ConnectionManager.h"
#include "game/widgets/UserActivity.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace rivulet;
using game::LevelStateEnum;
using game::LinkTypeEnum;
using game::ShapeTypeEnum;
using game::TutorialManager;
using rivulet::testing::BlankLevel;
using rivulet::testing::EntryAt;
using rivulet::testing::Put;

// Runs the tutorial in a small headless level and steps time by hand to see when the hand taps,
// which piece it taps and what ends it. Most of the tests share one fixture, which builds a board
// with two pieces off their solution, writes that solution to disk and sets up progress, loader
// and tutorial around it. From there a test raises the events of play itself: the sky clearing,
// water joining, a restart, a win. The tables for who is guided and for the menu's hint need no
// board.
constexpr LevelStateEnum kOpen = LevelStateEnum::Open;
constexpr LevelStateEnum kLocked = LevelStateEnum::Locked;
constexpr LevelStateEnum kPassed = LevelStateEnum::ThreeStars;

// A board of three pieces in a row, two of them off their solution, with the progress model,
// the level loader and the tutorial of a level scene. The sky is cleared by hand.
struct GuidedLevel {
    GuidedLevel() {
        // Three inner cells in one row, with the way in on the border at x = -1 and the way out at
        // x = 3. The last number of a piece is its quarter turns: the corner starts at 0 and the
        // tee at 1.
        level = BlankLevel(3, 1, 0, 0);
        Put(level, -1, 0, ShapeTypeEnum::Straight, 1, LinkTypeEnum::In);
        Put(level, 0, 0, ShapeTypeEnum::Straight, 1);
        Put(level, 1, 0, ShapeTypeEnum::Corner, 0);
        Put(level, 2, 0, ShapeTypeEnum::Tee, 1);
        Put(level, 3, 0, ShapeTypeEnum::Straight, 3, LinkTypeEnum::Out);
        corner = EntryAt(level, 1, 0);
        tee = EntryAt(level, 2, 0);
        solution = level;
        // The border pieces are blanked in the solution, so it names shapes for the inner cells
        // alone.
        for (auto& entry : solution.LevelGrid)
            if (level.IsBorderCell(entry)) entry.ShapeType = ShapeTypeEnum::Empty;
        // The solution wants the corner at 90 degrees, one quarter turn, and the tee at 180, two.
        // Each is therefore a single quarter turn short, while the straight piece already matches.
        solution.LevelGrid[static_cast<std::size_t>(corner)].Rotation.y = 90.0f;
        solution.LevelGrid[static_cast<std::size_t>(tee)].Rotation.y = 180.0f;
    }
    // The resource root is global and Open points it at this test's folder, so it has to be put
    // back before the next test loads anything.
    ~GuidedLevel() { engine::Resources::SetRoot({}); }
    GuidedLevel(const GuidedLevel&) = delete;
    GuidedLevel& operator=(const GuidedLevel&) = delete;

    // Opens level `levelNumber` of `chapter` for a player with `chapters` of progress.
    void Open(int levelNumber = 0, int chapter = 0, std::optional<game::ChaptersList> chapters = std::nullopt,
              bool withSolution = true, std::vector<int> arcway = {}) {
        // Just the level number changes in the ids. The chapter argument goes to the stored key,
        // and the solution file below is named for chapter 0 whichever chapter is asked for.
        level.id.LevelNum = levelNumber;
        solution.id.LevelNum = levelNumber;
        engine::PersistentKeys::SetInt("chapter", chapter);
        engine::GameObject* flow = engine::GameObject::Create("Flow");
        progress = flow->AddComponent<game::SaveManager>();
        progress->SetChaptersData(std::move(chapters));
        // The kit's pieces carry no pulse; the designated one gets the game's.
        const auto pointer = game::TutorialPointer::Build();
        // The tutorial and its pointer exist before the level loads, so they are there when the
        // session builds the board. A failed assertion further down leaves Open alone; the test
        // that called it carries on.
        tutorial = engine::GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
        tutorial->tutorialPs = pointer.sparkles;
        tutorial->animation = pointer.tap;
        tutorial->arcwayIndex = std::move(arcway);
        ASSERT_TRUE(scene.Load(level));
        // After the session has built the board: with a loader there it would build the
        // loader's level instead.
        flow->AddComponent<game::LevelLoader>()->SetLevelNumber(levelNumber);
        // Just these two pieces get a renderer and a pulse, so PulseOf is meant to be asked about
        // them.
        for (const int entry : {corner, tee}) {
            ASSERT_NE(scene.PieceAt(entry), nullptr) << "entry " << entry;
            ASSERT_TRUE(scene.PieceAt(entry)->meshFilter) << "entry " << entry;
            engine::GameObject* model = scene.PieceAt(entry)->meshFilter->gameObject;
            model->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
                game::MaterialLibrary::Get("Arcway"));
            model->AddComponent<game::ShapeTutorialAnimator>();
        }
        const auto resources = scene.test.DataFolder() / "resources";
        // Solutions are read from disk through the resource root. Leaving the file out is how a
        // test gets a level that has no solution.
        engine::Resources::SetRoot(resources);
        if (withSolution) {
            const auto file = resources / (game::LevelSolutionName(0, levelNumber) + ".json");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << solution.ToJson().dump();
        }
        // Play must be running for hints and turns to work, so this comes last, when the board is
        // complete.
        scene.AllowTurns();
    }

    bool HandTapping() const { return tutorial->animation->IsPlaying(); }
    // Sets the angle directly, with no turning animation to wait for. The degrees come on top of
    // the rotation the record gave the piece: the corner starts at quarter 0, so 90 brings it to
    // quarter 1, which is its solution.
    void TurnPiece(int entry, float degrees) {
        scene.PieceAt(entry)->transform->SetLocalEulerAngles({0.0f, degrees, 0.0f});
    }
    game::ShapeTutorialAnimator* PulseOf(int entry) const {
        return scene.PieceAt(entry)->meshFilter->gameObject->GetComponent<game::ShapeTutorialAnimator>();
    }

    rivulet::testing::BoardScene scene;
    game::LevelAsset level;
    game::LevelAsset solution;
    // Places in LevelGrid, found once in the constructor; the scene finds pieces and cells by the
    // same numbers.
    int corner = 0;
    int tee = 0;
    // Both are borrowed from game objects in the scene's world and stay null until Open has run.
    game::SaveManager* progress = nullptr;
    TutorialManager* tutorial = nullptr;
};

// The fixture's tests run on one guided level.
class GuidedTutorial : public ::testing::Test, protected GuidedLevel {};

TEST(Tutorial, SetUpDecidesWhoIsGuided) {
    struct Case {
        const char* who;
        int chapter;
        std::optional<game::ChaptersList> chapters;
        int storedFlag; // -1: no key
        bool guided;
    };
    const game::ChaptersList oneChapter{{{kPassed, kOpen}, ""}};
    // An entry for a second chapter is what marks chapter 0 as finished.
    const game::ChaptersList twoChapters{{{kPassed, kPassed}, ""}, {{kOpen}, ""}};
    const Case cases[] = {
        {"a fresh player, even with the flag off", 0, std::nullopt, 0, true},
        {"partway through chapter 0", 0, oneChapter, -1, true},
        {"partway through chapter 0 with the flag off", 0, oneChapter, 0, false},
        {"replaying chapter 0 after finishing it", 0, twoChapters, 1, false},
        {"in chapter 1", 1, oneChapter, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        rivulet::testing::TestWorld world;
        // A missing key is not the same as a stored 0: the second and third rows differ in nothing
        // else, and one is guided while the other is not. The first row stores a 0, so the second
        // relies on a new TestWorld starting without it.
        if (c.storedFlag >= 0) engine::PersistentKeys::SetInt(game::Tags::TUTORIAL, c.storedFlag);
        engine::PersistentKeys::SetInt("chapter", c.chapter);
        engine::GameObject* flow = engine::GameObject::Create("Flow");
        flow->AddComponent<game::SaveManager>()->SetChaptersData(c.chapters);
        auto* manager = engine::GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
        // The manager gets one step to settle its decision before the static answer is read.
        world.Step();
        EXPECT_EQ(TutorialManager::Tutorial() && c.chapter == 0, c.guided);
        EXPECT_EQ(manager->HintsShown(), 0);
    }
}

TEST(Tutorial, TheHandAndItsSparklesDrawOverTheWaterAndTheWaterfallTheyPointAt) {
    // Blended items sort by their materials' queue before their sorting order: with the
    // built-in sprite look the water, nearer the camera or not, was blended over the hand.
    rivulet::testing::TestWorld world;
    const auto pointer = game::TutorialPointer::Build();
    const auto water = game::BoardMaterials::Water();
    const auto waterfall = game::BoardMaterials::Waterfall();
    // The items go in as hand, sparkles, water, waterfall and must come out with the water first.
    // Between the two waters the deeper one is drawn earlier, 1.0 before 0.5; between hand and
    // sparkles the sorting order decides, 40 before 41.
    std::vector<engine::DrawItem> items(4);
    items[0].material = pointer.hand->SharedMaterial().get();
    items[0].sortingOrder = 40;
    items[1].material = pointer.sparkles->SharedMaterial().get();
    items[1].sortingOrder = 41;
    items[2].material = water.get();
    items[2].viewDepth = 1.0f;
    items[3].material = waterfall.get();
    items[3].viewDepth = 0.5f;
    engine::FrameAssembler::SortBackToFront(items);
    ASSERT_EQ(items[0].material, water.get());
    EXPECT_EQ(items[1].material, waterfall.get());
    EXPECT_EQ(items[2].material, pointer.hand->SharedMaterial().get()) << "the hand after the water";
    EXPECT_EQ(items[3].material, pointer.sparkles->SharedMaterial().get()) << "and its sparkles over it";
}

TEST(Tutorial, TheHandPointsAfterADelayThatGrowsWithTheLevel) {
    // The wait is 6 seconds plus 4 for each level number: level 5 gives 6 + 4 * 5 = 26. Each row
    // needs a new fixture, since a fixture opens one level.
    for (const auto& [levelNumber, delay] : {std::pair{0, 6.0f}, {1, 10.0f}, {5, 26.0f}}) {
        SCOPED_TRACE("level " + std::to_string(levelNumber));
        GuidedLevel fixture;
        fixture.Open(levelNumber);
        EXPECT_FLOAT_EQ(TutorialManager::DelayFor(levelNumber), delay);
        fixture.tutorial->OnSkyBecomeClear();
        // Checked 0.1 s before the delay is up and again 0.1 s after it, so a wait that is off by
        // more than that fails on one side or the other.
        fixture.scene.test.StepSeconds(delay - 0.1f);
        EXPECT_FALSE(fixture.HandTapping());
        fixture.scene.test.StepSeconds(0.2f);
        EXPECT_TRUE(fixture.HandTapping());
    }
}

TEST_F(GuidedTutorial, TheHandTapsTheFirstPieceOffItsSolutionAndStopsOnceAllAreInPlace) {
    Open();
    tutorial->OnSkyBecomeClear();
    // Level 0 waits 6 seconds; the extra time takes the tap to the moment the finger touches, when
    // the sparkles are let out.
    scene.test.StepSeconds(6.0f + game::TutorialPointer::kFirstTouch);
    ASSERT_TRUE(HandTapping());
    const engine::Transform& pointer = *tutorial->tutorialPs->transform;
    const glm::vec3 piece = scene.CellObject(corner)->transform.Position();
    // One unit from the piece, along the pointer's own x.
    EXPECT_NEAR(glm::distance(pointer.Position() - pointer.Right(), piece), 0.0f, 1e-4f);
    EXPECT_GT(tutorial->tutorialPs->ParticleCount(), 0) << "sparkles where the finger lands";

    // With the corner in place the first piece still off is the tee, so the next round has to move
    // the hand there.
    TurnPiece(corner, 90.0f);
    scene.test.StepSeconds(6.0f);
    EXPECT_NEAR(
        glm::distance(pointer.Position() - pointer.Right(), scene.CellObject(tee)->transform.Position()),
        0.0f, 1e-4f);
    TurnPiece(tee, 90.0f); // 1 + 1 quarter turns: in place
    scene.test.StepSeconds(6.2f);
    EXPECT_FALSE(tutorial->Pointing()) << "every piece in place ends the routine";
}

TEST_F(GuidedTutorial, NothingPointsWithoutASolutionOrOnABoardAlreadySolved) {
    // Without a solution file there is nothing to compare the pieces with, so neither the routine
    // nor a hint on demand has a piece to point at.
    Open(0, 0, std::nullopt, false);
    tutorial->OnSkyBecomeClear();
    scene.test.StepSeconds(6.5f);
    EXPECT_FALSE(HandTapping());
    EXPECT_FALSE(tutorial->Pointing());
    EXPECT_FALSE(tutorial->ShowHint());
}

TEST_F(GuidedTutorial, AnAlreadySolvedBoardEndsTheRoutineWithoutPointing) {
    Open();
    // Both pieces are put right before the sky clears, so the routine starts, waits its 6 seconds
    // and then finds no piece to show.
    TurnPiece(corner, 90.0f);
    TurnPiece(tee, 90.0f);
    tutorial->OnSkyBecomeClear();
    scene.test.StepSeconds(6.5f);
    EXPECT_FALSE(HandTapping());
    // Tells a routine that has ended from one that is still waiting, since the hand is idle in
    // both cases.
    EXPECT_FALSE(tutorial->Pointing());
}

TEST_F(GuidedTutorial, OneRoutineRunsAfterThreeRestartsAndNoneAfterTheLevelEnds) {
    Open();
    // Level 0 waits 6 seconds and each pass is cut off after 3. The clearings fall at 0, 3, 6, 9
    // and 12 s, so routines left running would come due at 6, 9, 12 and 15 s. The hand is idle at
    // 16 s and taps at 18.1 s, which fits the last clearing alone, due at 18 s.
    for (int restart = 0; restart < 3; ++restart) {
        tutorial->OnSkyBecomeClear();
        scene.test.StepSeconds(3.0f);
        scene.session->RestartEvent.Raise();
        EXPECT_FALSE(tutorial->Pointing()) << "a restart stops the pointing";
    }
    tutorial->OnSkyBecomeClear();
    scene.test.StepSeconds(3.0f);
    tutorial->OnSkyBecomeClear(); // a second clearing replaces the routine rather than adding one
    scene.test.StepSeconds(4.0f); // 7 s after the first clearing, 4 s after the second
    EXPECT_FALSE(HandTapping());
    scene.test.StepSeconds(2.1f);
    EXPECT_TRUE(HandTapping());

    scene.session->GameWinEvent.Raise();
    EXPECT_FALSE(tutorial->Pointing());
    EXPECT_FALSE(HandTapping());
    auto* hand = tutorial->tutorialPs->gameObject->transform.Find(game::TutorialPointer::kHandName);
    ASSERT_NE(hand, nullptr);
    // Stopping the tap could leave the hand frozen in view, so its alpha has to be 0 as well.
    EXPECT_EQ(hand->gameObject->GetComponent<engine::SpriteRenderer>()->Color().w, 0.0f)
        << "the hand is put away";
}

TEST_F(GuidedTutorial, TheDesignatedPiecePulsesFromTheStartOfPlayUntilWaterJoinsANewPiece) {
    Open(0, 0, std::nullopt, true, {corner});
    tutorial->OnSkyBecomeClear();
    // The pulse starts with the clearing itself, before any time has passed; the hand is the one
    // that waits.
    EXPECT_TRUE(PulseOf(corner)->Pulsing());
    EXPECT_FALSE(PulseOf(tee)->Pulsing());
    scene.network->WaterConnected.Raise();
    EXPECT_FALSE(PulseOf(corner)->Pulsing());
    // The component is switched off along with the pulse.
    EXPECT_FALSE(PulseOf(corner)->IsEnabled());
    tutorial->OnSkyBecomeClear(); // after a restart it stays still
    EXPECT_FALSE(PulseOf(corner)->Pulsing());
}

// A player who has left the game alone is shown the move once, and the piece stops
// beckoning; a press brings both back, the hand after its usual wait.
TEST_F(GuidedTutorial, LeftAloneTheHandShowsTheMoveOnceAndThePieceStopsPulsingUntilAPress) {
    // The result is not used: the call puts the watch for an idle player in place before the level
    // opens.
    game::SceneryRest::Instance();
    Open(0, 0, std::nullopt, true, {corner});
    tutorial->OnSkyBecomeClear();
    // The pulse shows as a changing light value on the piece's material, so reading that value
    // tells whether the piece really moves in brightness and not just whether a flag is set.
    const auto brightness = [&] {
        return PulseOf(corner)->GetComponent<engine::MeshRenderer>()->GetMaterial()->FindFloat(
            "_LightAttenuation");
    };
    // Samples four times a second and compares with the first reading. The loop runs its full
    // length even after a change is seen, so the clock moves on by the same amount either way and
    // the times below add up.
    const auto pulsesOver = [&](float seconds) {
        const auto first = brightness();
        bool changed = false;
        for (float t = 0.0f; t < seconds; t += 0.25f) {
            scene.test.StepSeconds(0.25f);
            changed = changed || brightness() != first;
        }
        return changed;
    };
    scene.test.StepSeconds(6.0f + game::TutorialPointer::kFirstTouch);
    ASSERT_TRUE(game::SceneryRest::AtRest());
    EXPECT_TRUE(HandTapping()) << "the move is shown to the player left alone";
    // Taps come about 6 seconds apart; these 5.5 seconds and the next 0.5 reach the point where a
    // second tap would fall.
    EXPECT_FALSE(pulsesOver(5.5f)) << "the piece is still at rest";
    // Where the next two taps would be.
    scene.test.StepSeconds(0.5f);
    EXPECT_FALSE(HandTapping()) << "but only once";
    scene.test.StepSeconds(6.0f);
    EXPECT_FALSE(HandTapping());

    game::UserActivity::Report();
    // The reported press takes effect with the next step, so rest is checked after it.
    scene.test.Step();
    ASSERT_FALSE(game::SceneryRest::AtRest());
    EXPECT_TRUE(pulsesOver(3.0f)) << "the press sets the piece pulsing again";
    // The 3 seconds spent watching the pulse count towards the wait: 3 + 3 makes the usual 6 after
    // the press, and the rest takes the finger down to the piece.
    scene.test.StepSeconds(3.0f + game::TutorialPointer::kFirstTouch);
    EXPECT_TRUE(HandTapping()) << "a wait after the press, the hand again";
}

TEST(Tutorial, ADesignationThatNamesNoPieceIsIgnored) {
    // No designation, an index below the range, one far past this small grid, and 0. Both events
    // are raised so that starting a pulse and stopping it each meet the odd index.
    for (const std::vector<int>& arcway : {std::vector<int>{}, {-1}, {9999}, {0}}) {
        GuidedLevel fixture;
        fixture.Open(0, 0, std::nullopt, true, arcway);
        fixture.tutorial->OnSkyBecomeClear();
        fixture.scene.network->WaterConnected.Raise();
        EXPECT_FALSE(fixture.PulseOf(fixture.corner)->Pulsing());
    }
}

TEST_F(GuidedTutorial, StoppingAPulseGivesThePieceItsOwnLookForTheQualityLevel) {
    Open();
    game::Style::Instance()->ApplyQualityLevel(0); // low quality: 0.87
    auto* renderer = scene.PieceAt(corner)->meshFilter->gameObject->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Kept from before the pulse, so the test can tell that the same material object comes back
    // and not merely one with an equal value.
    const auto shared = renderer->SharedMaterial();
    shared->SetFloat("_LightAttenuation", 0.87f);
    game::ShapeTutorialAnimator* pulse = PulseOf(corner);
    pulse->StartPulseAnimation();
    // Long enough to be well into the pulse, where the light value has risen from 0.87 to above
    // 0.9.
    scene.test.StepSeconds(0.4f);
    EXPECT_GT(*renderer->SharedMaterial()->FindFloat("_LightAttenuation"), 0.9f) << "brighter mid-pulse";
    pulse->StopImmediatelyPulseAnimation();
    EXPECT_EQ(renderer->SharedMaterial(), shared);
    EXPECT_FLOAT_EQ(*renderer->SharedMaterial()->FindFloat("_LightAttenuation"), 0.87f);
}

TEST_F(GuidedTutorial, AHintOnDemandPointsAtOnceAndIsCountedUntilARestart) {
    Open(1, 1); // not guided: the hint works in every level
    // Open ends with play running, so it is halted here to see a hint refused.
    scene.session->SetGameRunning(false);
    EXPECT_FALSE(tutorial->ShowHint()) << "not before play runs";
    scene.AllowTurns();
    engine::InputSystem input(scene.test.world);
    engine::GameObject::Create("Hint control")->AddComponent<game::HintControl>();
    // The control gets a step to start before the key goes down; the key is then acted on in the
    // step after it.
    scene.test.Step();
    input.KeyDown({'h', false});
    scene.test.Step();
    EXPECT_EQ(tutorial->HintsShown(), 1) << "H asks for a hint";
    EXPECT_TRUE(HandTapping());
    // Asking again while the hand is still tapping counts as another hint.
    EXPECT_TRUE(tutorial->ShowHint());
    EXPECT_EQ(tutorial->HintsShown(), 2);
    scene.session->RestartEvent.Raise();
    EXPECT_EQ(tutorial->HintsShown(), 0);
    EXPECT_FALSE(HandTapping());
}

TEST(TutorialMenu, PlaysOnlyRightAfterTheGuidedChapter) {
    // The second chapter is there but its first level is still unplayed. In nextStarted that level
    // is passed, which is enough to end the menu's hint.
    const game::ChaptersList justFinished{{{kPassed, kPassed}, ""}, {{kOpen, kLocked}, ""}};
    const game::ChaptersList nextStarted{{{kPassed, kPassed}, ""}, {{kPassed, kOpen}, ""}};
    const game::ChaptersList oneChapter{{{kPassed, kOpen}, ""}};
    struct Case {
        const char* who;
        int sessions;
        int chapter;
        std::optional<game::ChaptersList> chapters;
        bool plays;
    };
    // Against the first row, the later ones change the session count, the chapter or the progress.
    // Zero or one session plays and two does not; chapters 0 and 1 play and 2 does not.
    const Case cases[] = {
        {"just finished chapter 0", 1, 1, justFinished, true},
        {"just finished, menu on chapter 0", 0, 0, justFinished, true},
        {"launched again", 2, 1, justFinished, false},
        {"in chapter 2", 1, 2, justFinished, false},
        {"played the next chapter's first level", 1, 1, nextStarted, false},
        {"still in chapter 0", 1, 0, oneChapter, false},
        {"no progress", 1, 0, std::nullopt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::TutorialMenu::ShouldAnimate(c.sessions, c.chapter, c.chapters), c.plays) << c.who;
    // A null argument is answered with no instead of being followed.
    EXPECT_FALSE(game::TutorialMenu::ShouldAnimate(nullptr));
}

} // namespace
