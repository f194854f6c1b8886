// The board drawn as one merged mesh: each model's vertex range, a turn that moves exactly its
// model's vertices by the tuning curves and ends where the piece itself ends, the merge again
// after a restart and after a second load, pieces kept out of the merge, and batching off.

#include "game/board/BoardBatching.h"

#include "engine/core/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/BoardKit.h"
#include "game/board/BoardManager.h"
#include "game/board/Shape.h"
#include "game/board/ShapeMesh.h"
#include "game/core/Style.h"
#include "game/tutorial/ShapeTutorialAnimator.h"

#include <gtest/gtest.h>

namespace {

using namespace rivulet;
using namespace rivulet::game;
using rivulet::testing::BlankLevel;
using rivulet::testing::BuildPieceFrame;
using rivulet::testing::CellTemplate;
using rivulet::testing::EntryAt;
using rivulet::testing::Put;

// A third of the 0.15 s turn set in BatchedBoard, so a turn takes three steps and its state
// part-way can be worked out by hand. Changing either value changes the step counts and angles
// expected below.
constexpr float kFrame = 0.05f;

// The static keeps one material for the whole test program. Pieces are merged when they share this
// very object, and tests compare against its pointer.
std::shared_ptr<engine::Material> SharedLook() {
    static auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, "Channels");
    return material;
}

// `count` vertices at distinct places around the model's middle, in triangles.
std::shared_ptr<engine::Mesh> ModelOf(int count) {
    // Height grows with the vertex number, so no two vertices coincide and a mixed-up range or
    // order shows as a distance. Each index is used once, so `count` has to be a multiple of
    // three: 24 vertices make 8 triangles. The normals have a y of 1 before scaling, so they are
    // never zero-length.
    auto mesh = std::make_shared<engine::Mesh>("model " + std::to_string(count));
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<uint32_t> indices;
    for (int i = 0; i < count; ++i) {
        const float f = static_cast<float>(i);
        positions.push_back({0.4f * std::cos(f), 0.01f * f, 0.3f * std::sin(f * 1.7f)});
        normals.push_back(glm::normalize(glm::vec3(std::cos(f), 1.0f, std::sin(f))));
        indices.push_back(static_cast<uint32_t>(i));
    }
    mesh->SetVertices(positions);
    mesh->SetNormals(normals);
    mesh->SetIndices(indices);
    return mesh;
}

// A kit piece whose model has `count` vertices in the shared look (or its own material).
engine::ObjectTemplate ModelPiece(ShapeTypeEnum type, int count, bool ownLook = false) {
    const std::string name = std::string(rivulet::testing::TypeName(type)) + " model";
    // Captures by value because the function runs later, when a cell makes its piece, after the
    // arguments here are gone. Each run builds a new mesh, and for `ownLook` a new material too,
    // so pieces share nothing but the common look.
    return {name, [=](engine::Transform* parent) {
                rivulet::testing::PieceFrame frame = BuildPieceFrame(name, type, false, parent);
                engine::GameObject* model = frame.turnable->meshFilter->gameObject;
                model->GetComponent<engine::MeshFilter>()->SetSharedMesh(ModelOf(count));
                auto* renderer = model->AddComponent<engine::MeshRenderer>();
                renderer->SetSharedMaterial(
                    ownLook ? std::make_shared<engine::Material>(engine::ShaderKind::Lit, "Other")
                            : SharedLook());
                // The batcher identifies models by this component, as IndexOf shows; by now the
                // mesh and the material are in place.
                model->AddComponent<ShapeMesh>();
                return frame.root;
            }};
}

// Three pieces of 24, 36 and 24 vertices in a row, a batcher on the board.
struct BatchedBoard : rivulet::testing::BoardScene {
    // The batcher and its flag are set up before Load, since loading is what triggers the merge.
    // The style is shared by the whole program, so the tuning set here outlives the scene unless
    // the destructor resets it. With this rising lift curve a finished turn leaves its piece 0.3
    // higher.
    explicit BatchedBoard(bool batching = true) : BoardScene(kFrame, false) {
        StyleAsset& tuning = Style::Instance()->style;
        tuning.rotationDuration = 0.15f;
        tuning.rotationCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        tuning.liftHeight = 0.3f;
        tuning.liftCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        board->cellTemplate = CellTemplate(
            {ModelPiece(ShapeTypeEnum::Straight, 24), ModelPiece(ShapeTypeEnum::Corner, 36),
             ModelPiece(ShapeTypeEnum::Tee, 24), ModelPiece(ShapeTypeEnum::Screw, 12, /*ownLook=*/true)});
        batcher = board->gameObject->AddComponent<BoardBatching>();
        batcher->boardBatching = batching;
        level = BlankLevel(3, 1);
        Put(level, 0, 0, ShapeTypeEnum::Straight);
        Put(level, 1, 0, ShapeTypeEnum::Corner, 1);
        Put(level, 2, 0, ShapeTypeEnum::Tee);
        Load(level);
        AllowTurns();
    }
    // Loads the style's record again, dropping the curves and durations that this scene or its
    // test changed, so that they do not leak into the next test.
    ~BatchedBoard() { Style::Instance()->LoadRecord(); }

    engine::GameObject* Model(int x) const { return PieceAt(EntryAt(level, x, 0))->meshFilter->gameObject; }
    // A merged model has its renderer switched off; left on, it would be drawn twice, once by
    // itself and once in the merged mesh.
    bool DrawsItself(int x) const { return Model(x)->GetComponent<engine::MeshRenderer>()->IsEnabled(); }
    // Needs a merged mesh, so it is not for scenes with batching off. The result is a live view of
    // the vertices: tests that compare with an earlier state copy it into a vector first.
    const std::vector<glm::vec3>& Merged() const { return batcher->MergedMesh()->Vertices(); }
    // Where the model's own vertices stand now, in the board holder's space.
    std::vector<glm::vec3> PlacedModel(int x) const {
        // Model space to world, then world to the holder's space, because the merged vertices are
        // stored relative to the holder. Without the second step the two sets could not be
        // compared.
        const glm::mat4 place =
            board->boardHolder()->WorldToLocalMatrix() * Model(x)->transform.LocalToWorldMatrix();
        std::vector<glm::vec3> placed;
        for (const glm::vec3& v : Model(x)->GetComponent<engine::MeshFilter>()->SharedMesh()->Vertices())
            placed.push_back(glm::vec3(place * glm::vec4(v, 1.0f)));
        return placed;
    }
    std::vector<glm::vec3> MergedRange(int index) const {
        // The groups hold one more entry than there are models, each range running from its own
        // entry up to the next. With {0, 24, 60, 84}, index 1 gives vertices 24 to 59, the 36 of
        // the corner piece.
        const auto& all = Merged();
        return {all.begin() + batcher->indicesGroups[static_cast<size_t>(index)],
                all.begin() + batcher->indicesGroups[static_cast<size_t>(index) + 1]};
    }

    BoardBatching* batcher = nullptr;
    LevelAsset level;
};

void ExpectNear(const std::vector<glm::vec3>& actual, const std::vector<glm::vec3>& expected,
                const std::string& what) {
    // Ends this helper before the loop can read past the shorter list; the calling test itself
    // goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(glm::distance(actual[i], expected[i]), 0.0f, 1e-4f) << what << ", vertex " << i;
}

TEST(BoardBatching, MergesEveryModelIntoOneMeshInBoardOrder) {
    BatchedBoard scene;
    // Running totals of the vertex counts in board order: 24, then 24 + 36 = 60, then 60 + 24 =
    // 84.
    EXPECT_EQ(scene.batcher->indicesGroups, (std::vector<int>{0, 24, 60, 84}));
    ASSERT_EQ(scene.Merged().size(), 84u);
    for (int x = 0; x < 3; ++x) {
        EXPECT_FALSE(scene.DrawsItself(x)) << "piece " << x;
        ExpectNear(scene.MergedRange(x), scene.PlacedModel(x), "piece " + std::to_string(x));
    }
    const auto* holder = scene.board->boardHolder()->gameObject->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->IsEnabled());
    // The pieces' own material, so that season colours and quality settings show on it.
    EXPECT_EQ(holder->SharedMaterial(), SharedLook());
}

TEST(BoardBatching, ATurnMovesExactlyItsModelsVerticesByTheCurvesAndEndsWithThePiece) {
    BatchedBoard scene;
    // A copy, not a reference, since the turn rewrites the merged vertices in place.
    const std::vector<glm::vec3> before = scene.Merged();
    const glm::vec3 centre = scene.Model(1)->transform.Position();
    scene.PieceAt(EntryAt(scene.level, 1, 0))->StartRotating();
    scene.test.Step();

    // Two steps of a third of the duration each (one at the tap, one in the frame): 60 degrees
    // and two thirds of the lift.
    const glm::quat twoThirds = engine::Transform::FromEuler({0.0f, 60.0f, 0.0f});
    const auto& now = scene.Merged();
    for (size_t i = 0; i < now.size(); ++i) {
        // The corner's range. Vertices outside it are expected exactly where they were, which
        // catches a turn that writes into its neighbours.
        const bool turning = i >= 24 && i < 60;
        // Rotated about the model's own position, then raised: two thirds of the 0.3 lift is 0.2.
        const glm::vec3 expected =
            turning ? twoThirds * (before[i] - centre) + centre + glm::vec3(0.0f, 0.2f, 0.0f) : before[i];
        EXPECT_NEAR(glm::distance(now[i], expected), 0.0f, 1e-4f) << "vertex " << i;
    }

    scene.test.Step(3); // the last step and the finish
    ASSERT_FALSE(scene.PieceAt(EntryAt(scene.level, 1, 0))->rotating);
    ExpectNear(scene.MergedRange(1), scene.PlacedModel(1), "the merged copy stands where the piece stands");
    for (int x : {0, 2})
        ExpectNear(scene.MergedRange(x), scene.PlacedModel(x), "untouched piece " + std::to_string(x));

    // An undo turns it back the other way.
    ASSERT_TRUE(scene.PieceAt(EntryAt(scene.level, 1, 0))->Undo());
    scene.test.Step(5);
    ExpectNear(scene.MergedRange(1), scene.PlacedModel(1), "after the undo");
}

TEST(BoardBatching, AMergeInTheMiddleOfATurnLetsTheTurnEndWhereThePieceEnds) {
    BatchedBoard scene;
    scene.PieceAt(EntryAt(scene.level, 1, 0))->StartRotating();
    scene.test.Step();
    // Taking out the first model merges the rest again, so the turning one moves from index 1 to 0
    // and its vertices from 24-59 to 0-35. A turn that kept its old index or range would now move
    // the wrong vertices.
    scene.batcher->KeepOutOfBatch(scene.Model(0)); // the tutorial's pulse starts meanwhile
    scene.test.Step(3);
    const int k = scene.batcher->IndexOf(scene.Model(1)->GetComponent<ShapeMesh>());
    ASSERT_EQ(k, 0);
    ExpectNear(scene.MergedRange(k), scene.PlacedModel(1), "the turned piece");
}

TEST(BoardBatching, ARestartMergesEveryPieceInItsLoadedOrientation) {
    BatchedBoard scene;
    // Restart turns pieces back but leaves their height: these turns set them down again.
    Style::Instance()->style.liftCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    // Copied before the turns as the state that Restart has to bring back.
    const std::vector<glm::vec3> loaded = scene.Merged();
    for (int x : {0, 2})
        scene.PieceAt(EntryAt(scene.level, x, 0))->StartRotating();
    scene.test.Step(6);
    // Six steps are twice the length of a turn, so both turns are over by now. The checks follow
    // without a frame in between: Restart itself must have merged the board again.
    scene.board->Restart();
    ExpectNear(scene.Merged(), loaded, "the loaded board");
    for (int x = 0; x < 3; ++x)
        EXPECT_FALSE(scene.DrawsItself(x));
}

TEST(BoardBatching, ASecondLoadMergesTheNewBoardAlone) {
    BatchedBoard scene;
    // Two corners of 36 vertices give {0, 36, 72}. A piece of the old board caught in the merge
    // would add to these totals.
    LevelAsset second = BlankLevel(2, 2);
    Put(second, 0, 0, ShapeTypeEnum::Corner);
    Put(second, 1, 1, ShapeTypeEnum::Corner);
    // The old cells are still there until the end of the frame the new board is merged in.
    ASSERT_TRUE(scene.board->LoadFromLevelAsset(second));
    EXPECT_EQ(scene.batcher->indicesGroups, (std::vector<int>{0, 36, 72}));
    EXPECT_EQ(scene.Merged().size(), 72u);
    for (const auto& model : scene.batcher->shapeMeshes)
        for (const engine::GameObject* at = model->gameObject; at; at = at->ParentObject())
            EXPECT_FALSE(at->IsPendingDestroy()) << "a model of the old board was merged";
    // The old board is gone after this frame. A reference to one of its models would now test
    // false.
    scene.test.Step();
    for (const auto& model : scene.batcher->shapeMeshes)
        EXPECT_TRUE(model) << "no merged model died with the old board";
}

TEST(BoardBatching, APieceKeptOutDrawsAndTurnsItselfAndOneInItsOwnLookIsNeverMerged) {
    BatchedBoard scene;
    scene.batcher->KeepOutOfBatch(scene.Model(1)); // as the tutorial's pulse asks
    EXPECT_TRUE(scene.DrawsItself(1));
    // Without the corner the two remaining pieces close up: 24 + 24 = 48.
    EXPECT_EQ(scene.batcher->indicesGroups, (std::vector<int>{0, 24, 48}));
    const std::vector<glm::vec3> merged = scene.Merged();
    scene.PieceAt(EntryAt(scene.level, 1, 0))->StartRotating();
    scene.test.Step(5);
    // Exact equality rather than a tolerance, because the merged mesh must not be touched by this
    // turn.
    EXPECT_EQ(scene.Merged(), merged) << "its turn leaves the merged mesh alone";
    // The piece returns to its place in board order, index 1, instead of being added at the end,
    // and with the pose it reached while it was out.
    scene.batcher->ReturnToBatch(scene.Model(1));
    EXPECT_FALSE(scene.DrawsItself(1));
    ExpectNear(scene.MergedRange(1), scene.PlacedModel(1), "merged again in its turned pose");

    LevelAsset withOwnLook = scene.level;
    Put(withOwnLook, 2, 0, ShapeTypeEnum::Screw);
    scene.Load(withOwnLook);
    // The screw's 12 vertices are absent from the totals, because its material differs from the
    // shared one.
    EXPECT_EQ(scene.batcher->indicesGroups, (std::vector<int>{0, 24, 60}));
    EXPECT_TRUE(scene.DrawsItself(2)) << "a model in another material keeps its own renderer";
}

TEST(BoardBatching, TheTutorialsPulsingPieceDrawsItselfUntilThePulseStops) {
    BatchedBoard scene;
    // Set before the pulse starts. Three steps later, at 0.15 s, the pulse is still within the
    // curve's 0.5 s.
    Style::Instance()->style.tutorialPulseCurve = engine::Curve::Linear(0.0f, 1.0f, 0.5f, 1.2f);
    auto* pulse = scene.Model(2)->AddComponent<ShapeTutorialAnimator>();
    pulse->StartPulseAnimation();
    scene.test.Step(3);
    EXPECT_TRUE(scene.DrawsItself(2)) << "its own material pulses, which the merged mesh cannot show";
    EXPECT_EQ(scene.batcher->indicesGroups, (std::vector<int>{0, 24, 60}));
    // No frame passes before the checks, so stopping has to put the shared material back and merge
    // the piece again within the call. The material matters because a piece in another one stays
    // out of the merge.
    pulse->StopImmediatelyPulseAnimation();
    EXPECT_FALSE(scene.DrawsItself(2));
    EXPECT_EQ(scene.batcher->indicesGroups, (std::vector<int>{0, 24, 60, 84}));
    EXPECT_EQ(scene.Model(2)->GetComponent<engine::MeshRenderer>()->SharedMaterial(), SharedLook());
}

// With the flag off before loading, not even an empty mesh or a holder renderer is made, and a
// turn has to cope with there being no merged mesh.
TEST(BoardBatching, WithBatchingOffPiecesDrawThemselvesAndTurnsTouchNoMergedMesh) {
    BatchedBoard scene(/*batching=*/false);
    for (int x = 0; x < 3; ++x)
        EXPECT_TRUE(scene.DrawsItself(x));
    EXPECT_EQ(scene.batcher->MergedMesh(), nullptr);
    EXPECT_EQ(scene.board->boardHolder()->gameObject->GetComponent<engine::MeshRenderer>(), nullptr);
    scene.PieceAt(EntryAt(scene.level, 1, 0))->StartRotating();
    scene.test.Step(5);
    EXPECT_EQ(scene.batcher->MergedMesh(), nullptr);
}

TEST(BoardBatching, ABatcherThatGoesAwayGivesThePiecesBackTheirRenderers) {
    BatchedBoard scene;
    scene.batcher->SetEnabled(false);
    for (int x = 0; x < 3; ++x)
        EXPECT_TRUE(scene.DrawsItself(x));
    // Here the holder's renderer exists but must be off, or the board would be drawn twice: once
    // merged and once by the pieces.
    EXPECT_FALSE(scene.board->boardHolder()->gameObject->GetComponent<engine::MeshRenderer>()->IsEnabled());
}

} // namespace
