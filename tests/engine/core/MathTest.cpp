// Curves and Euler angles carry the game's tuning numbers; both are checked against
// values worked out by hand.
#include "engine/core/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace rivulet::engine;

namespace {

TEST(CurveTest, HermiteValuesAndClamping) {
    // Keys (0, 0, out 1) and (2, 1, in 0): at t = 1, s = 0.5: h00 0.5, h10 0.125, h01 0.5,
    // h11 -0.125; value = 0.125 * 2 * 1 + 0.5 * 1 = 0.75.
    Curve curve({{0, 0, 0, 1}, {2, 1, 0, 0}});
    EXPECT_NEAR(curve.Evaluate(1.0f), 0.75f, 1e-6f);
    // Outside the keys the end values hold: the slope of 1 at the first key is not carried on to
    // give -1 here.
    EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(5.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.LastKeyTime(), 2.0f);

    const Curve ease = Curve::EaseInOut(0, 0, 1, 1);
    // With flat tangents at both ends the Hermite form reduces to 3t² - 2t³; at t = 0.25 that is
    // 0.1875 - 0.03125 = 0.15625.
    for (float t : {0.1f, 0.25f, 0.5f, 0.8f})
        EXPECT_NEAR(ease.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6f);
    EXPECT_NEAR(Curve::Linear(0, 0, 1, 90).Evaluate(1.0f / 3.0f), 30.0f, 1e-4f);
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(Curve().Evaluate(0.5f), 0.0f);
}

TEST(TransformTest, EulerReadsAreNormalisedAndRoundTrip) {
    World world;
    Transform& t = GameObject::Create("o")->transform;
    struct Case {
        glm::vec3 set, read;
    };
    // Angles read back within one positive turn: 450 - 360 = 90, -90 + 360 = 270, -30 + 360 = 330.
    // Components are compared one by one, so an equal rotation written as another triple would not
    // pass.
    for (const Case& c : {Case{{0, 450, 0}, {0, 90, 0}}, Case{{0, -90, 0}, {0, 270, 0}},
                          Case{{30, 200, 10}, {30, 200, 10}}, Case{{-30, 0, 0}, {330, 0, 0}}}) {
        t.SetLocalEulerAngles(c.set);
        const glm::vec3 read = t.LocalEulerAngles();
        EXPECT_NEAR(read.x, c.read.x, 1e-3f);
        EXPECT_NEAR(read.y, c.read.y, 1e-3f);
        EXPECT_NEAR(read.z, c.read.z, 1e-3f);
    }
}

TEST(TransformTest, PositiveYTurnsForwardTowardsRightAndParentingKeepsWorldPlacement) {
    World world;
    GameObject* holder = GameObject::Create("holder");
    GameObject* piece = GameObject::Create("piece");
    holder->transform.SetPosition({2, 0, 1});
    holder->transform.SetLocalEulerAngles({0, 90, 0});
    const glm::vec3 forward = holder->transform.Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-6f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-6f);

    piece->transform.SetPosition({3, 0, 1});
    // Keeps the world placement by default. The piece is (1, 0, 0) from the holder, whose forward
    // is +x, so its local offset lies along z.
    piece->transform.SetParent(&holder->transform);
    EXPECT_NEAR(glm::distance(piece->transform.Position(), glm::vec3(3, 0, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(piece->transform.LocalPosition().z, 1.0f, 1e-5f); // the holder's forward is world +x
    GameObject* second = GameObject::Create("second");
    // False chooses the other mode, but only sibling order is checked here: piece has index 0,
    // second index 1.
    second->transform.SetParent(&holder->transform, false);
    EXPECT_EQ(holder->transform.GetChild(1), &second->transform); // a new child is the last child
}

} // namespace
