// Ray casts against boxes and spheres placed by their transforms.
#include "engine/input/Physics.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/SphereCollider.h"

#include <gtest/gtest.h>
#include <optional>

using namespace rivulet::engine;

namespace {

// GameObject::Create() is given no world, and the casts below find its objects in this one, so
// this member has to exist before a test creates anything.
class PhysicsTest : public ::testing::Test {
protected:
    World world;
};

// The turned box covers x -2 to 2, y -1 to 1 and z 9 to 11, so a ray from the origin along +z
// meets its face at 9 and one from x = -10 meets its end at 8. The ball's local centre is moved by
// its transform to (0, 11, 10), and with radius 2 its near side lies at z = 8.
TEST_F(PhysicsTest, RaysHitShapesWhereTheirTransformsPutThem) {
    GameObject* box = GameObject::Create("box");
    box->AddComponent<BoxCollider>()->size = {2.0f, 2.0f, 4.0f};
    box->transform.SetPosition({0.0f, 0.0f, 10.0f});
    box->transform.SetEulerAngles({0.0f, 90.0f, 0.0f}); // the long side now runs along x

    GameObject* ball = GameObject::Create("ball");
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->center = {0.0f, 1.0f, 0.0f};
    ball->transform.SetPosition({0.0f, 10.0f, 10.0f});
    ball->transform.SetLocalScale({1.0f, 1.0f, 4.0f}); // radius 0.5 x the largest axis = 2

    const struct {
        const char* what;
        Ray ray;
        float maxDistance;
        // Distances are in world units whatever the length of the ray's direction: the row with
        // direction (0, 0, 5) expects 8, not 1.6.
        std::optional<float> distance; // none: no hit
    } cases[] = {
        {"box face across its short side", {{0, 0, 0}, {0, 0, 1}}, 100, 9.0f},
        {"box along its turned long side", {{-10, 0, 10}, {1, 0, 0}}, 100, 8.0f},
        {"beside the turned box", {{2.5f, 0, 0}, {0, 0, 1}}, 100, std::nullopt},
        {"box behind the origin", {{0, 0, 20}, {0, 0, 1}}, 100, std::nullopt},
        {"origin inside the box", {{0, 0, 10}, {0, 0, 1}}, 100, std::nullopt},
        {"box beyond the max distance", {{0, 0, 0}, {0, 0, 1}}, 8.5f, std::nullopt},
        {"sphere, scaled, off its local centre", {{0, 11, 0}, {0, 0, 1}}, 100, 8.0f},
        {"unnormalised direction", {{0, 11, 0}, {0, 0, 5}}, 100, 8.0f},
        {"zero direction", {{0, 0, 0}, {0, 0, 0}}, 100, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto hit = Physics::Raycast(world, c.ray, c.maxDistance);
        // This has to be fatal: past it, a hit guarantees that c.distance holds a value, so it can
        // be dereferenced.
        ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.what;
        if (hit) {
            EXPECT_NEAR(hit->distance, *c.distance, 1e-4f) << c.what;
        }
    }
}

TEST_F(PhysicsTest, OnlyCollidersOfActiveObjectsThatAreSwitchedOnAreHit) {
    GameObject* box = GameObject::Create("box");
    auto* collider = box->AddComponent<BoxCollider>();
    const Ray ray{{0, 0, -5}, {0, 0, 1}};
    // Proves that the ray does hit while everything is switched on; otherwise the misses below
    // would prove nothing.
    ASSERT_TRUE(Physics::Raycast(world, ray));
    EXPECT_EQ(Physics::Raycast(world, ray)->collider, collider);

    collider->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(world, ray));
    // The collider goes back on before its object is switched off, so that each miss has a single
    // cause.
    collider->SetEnabled(true);
    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(world, ray));
    box->SetActive(true);
    // No world step follows, so the object must stop taking hits at the call itself.
    Destroy(box);
    EXPECT_FALSE(Physics::Raycast(world, ray)) << "an object on its way out takes no more hits";

    World other;
    EXPECT_FALSE(Physics::Raycast(other, ray)) << "each world sees its own colliders";
}

} // namespace
