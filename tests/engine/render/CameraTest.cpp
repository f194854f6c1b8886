/*
 * Checks how a camera turns world points into pixels and pixels back into rays and points, in
 * perspective and orthographic views. A screen point carries the pixel in x and y and the depth in
 * z, and that depth is what lets it be turned back into the same world point. The expected numbers
 * rest on a screen of 1280 by 720.
 */
#include "RenderTestWorld.h"

namespace rivulet::engine::testing {
namespace {

using CameraTest = RenderTestWorld;

TEST_F(CameraTest, ScreenPointsAndRaysAgreeBothWays) {
    for (const bool orthographic : {false, true}) {
        Camera* camera = AddCamera({1, 6, -8}, {0, 0, 0});
        camera->SetOrthographic(orthographic);
        camera->SetOrthographicSize(4);
        const glm::vec3 points[] = {{0, 0, 0}, {2, 1, -1}, {-3, 0.5f, 2}};
        for (const glm::vec3 point : points) {
            const glm::vec3 screen = camera->WorldToScreenPoint(point);
            const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
            // The ray through the point's pixel passes through the point.
            const float along = glm::dot(point - ray.origin, ray.direction);
            // The dot product gives the distance along the ray to the spot nearest the point. That
            // holds only for a direction of length 1, which the next check confirms.
            EXPECT_LT(glm::distance(ray.GetPoint(along), point), 1e-3f)
                << (orthographic ? "ortho" : "perspective");
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_LT(glm::distance(camera->ScreenToWorldPoint(screen), point), 1e-3f);
        }
        // Each turn of the loop adds a camera of its own, so this one is switched off before the
        // next is made.
        camera->gameObject->SetActive(false);
    }
}

TEST_F(CameraTest, PixelsCountFromTheTopLeftInLeftHandedAxes) {
    Camera* camera = AddCamera({0, 0, -10}, {0, 0, 0});
    const glm::vec3 center = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(center.x, 640.0f, 1e-3f);
    EXPECT_NEAR(center.y, 360.0f, 1e-3f);
    // Depth is measured from the camera along its view: 10 for the origin, and negative for a
    // point at z = -20, behind it.
    EXPECT_NEAR(center.z, 10.0f, 1e-4f);
    const glm::vec3 rightAndUp = camera->WorldToScreenPoint({1, 1, 0});
    EXPECT_GT(rightAndUp.x, center.x) << "+x is to the right when looking down +z";
    EXPECT_LT(rightAndUp.y, center.y) << "up in the world is up on the screen";
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -20}).z, 0.0f) << "behind the camera";

    const Ray ray = camera->ScreenPointToRay({640, 360});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
}

// A size of 5 shows 10 units from top to bottom, so y = 5 lands on row 0 and y = -5 on row 720.
// The width follows from the aspect ratio: half of it is 5 x 1280 / 720, about 8.9 units.
TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    Camera* camera = AddCamera({0, 0, -10}, {0, 0, 0});
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 5, 0}).y, 0.0f, 1e-3f);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, -5, 0}).y, 720.0f, 1e-3f);
    EXPECT_NEAR(camera->WorldToScreenPoint({5 * 1280.0f / 720.0f, 0, 0}).x, 1280.0f, 1e-2f);
}

} // namespace
} // namespace rivulet::engine::testing
